// libFuzzer target: arbitrary bytes as a variants file. A file read whole
// is written back and must read as the same variants; a refused one must
// name a place inside the text and give one line of well-formed UTF-8.

#include "fields.h"
#include "utf8.h"
#include "variants_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

bool SameVariant(const Variant& a, const Variant& b)
{
    if (a.Name != b.Name || a.BusCountGiven != b.BusCountGiven || a.MileageGiven != b.MileageGiven
        || a.RouteBuses != b.RouteBuses)
        return false;
    for (const InputField& field : InputFields())
        if (a.Inputs.*field.Member != b.Inputs.*field.Member)
            return false;
    for (const CheckField& box : CheckFields())
        if (a.Inputs.*box.Member != b.Inputs.*box.Member)
            return false;
    return true;
}

bool WellFormed(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = WellFormedLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

void CheckFault(std::string_view text, const VariantsReading& reading)
{
    Require(reading.Variants.empty());
    // Only a file too large as a whole has no place; every other fault of
    // a text is at a line and column inside it (or just past its end).
    if (reading.Line == 0) {
        Require(reading.Fault == VariantsFileFault::TooLarge && reading.Column == 0);
    } else {
        const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
        Require(reading.Line <= lines && reading.Column >= 1);
        Require(reading.Column <= static_cast<int>(text.size()) + 1);
    }
    const std::string line = VariantsFaultLine("plan.json", reading);
    Require(line.find('\n') == std::string::npos && WellFormed(line));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const VariantsReading reading = ReadVariantsText(text);
    if (!reading.Ok()) {
        CheckFault(text, reading);
        return 0;
    }
    const VariantsReading again = ReadVariantsText(VariantsText(reading.Variants));
    Require(again.Ok() && again.Variants.size() == reading.Variants.size());
    for (std::size_t k = 0; k < reading.Variants.size(); ++k)
        Require(SameVariant(again.Variants[k], reading.Variants[k]));
    return 0;
}
