// Reading the variants file. The JSON parser's events come with no place
// in the text, so the parser reads through an iterator that records how far
// it has read, and each key's and value's start is found from there: every
// fault names its line and column.

#include "variants_file.h"

#include "fields.h"
#include "input_text.h"
#include "utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <set>

namespace {

using Json = nlohmann::json;

// Reads `text` for the parser and keeps, in `reached`, the offset just past
// the last byte it handed out.
class RecordingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    RecordingIterator(const char* at, const char* begin, std::size_t* reached)
        : at_(at)
        , begin_(begin)
        , reached_(reached)
    {
    }
    reference operator*() const { return *at_; }
    RecordingIterator& operator++()
    {
        ++at_;
        *reached_ = static_cast<std::size_t>(at_ - begin_);
        return *this;
    }
    RecordingIterator operator++(int)
    {
        RecordingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const RecordingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const RecordingIterator& other) const { return at_ != other.at_; }

private:
    const char* at_;
    const char* begin_;
    std::size_t* reached_;
};

// The 1-based line and column, in characters, of the byte at `offset`.
void SetPosition(VariantsReading& reading, std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    int line = 1;
    int column = 1;
    for (std::size_t at = 0; at < offset; ++at) {
        if (text[at] == '\n') {
            ++line;
            column = 1;
        } else if (!IsContinuationByte(text[at])) {
            ++column;
        }
    }
    // A continuation byte belongs to the character before it.
    if (offset < text.size() && IsContinuationByte(text[offset]) && column > 1)
        --column;
    reading.Line = line;
    reading.Column = column;
}

// The first byte that is not part of well-formed UTF-8, or npos.
std::size_t FirstBadByte(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = WellFormedLength(text, at);
        if (length == 0)
            return at;
        at += length;
    }
    return std::string_view::npos;
}

bool IsNumberByte(char byte)
{
    return (byte >= '0' && byte <= '9') || byte == '-' || byte == '+' || byte == '.' || byte == 'e'
        || byte == 'E';
}

// nlohmann-json's error number of a number too large for a double.
constexpr int kNumberOverflow = 406;

// The first control character of `text` (C0, DEL or C1) that a name may
// not hold, as a code point. A name is any text, and its tabs and line
// breaks are shown as such (the table makes a line break a space, the CSV
// quotes it); every other control character reaches the table, the CSV and
// the window as it is: a NUL cuts the name short, an ESC starts a
// terminal's command.
std::optional<unsigned> FirstControlCharacter(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const bool shown = byte == '\t' || byte == '\n' || byte == '\r';
        if ((byte < 0x20 && !shown) || byte == 0x7F)
            return byte;
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        const bool c1 = byte == 0xC2 && at + 1 < text.size()
            && static_cast<unsigned char>(text[at + 1]) <= 0x9F
            && static_cast<unsigned char>(text[at + 1]) >= 0x80;
        if (c1)
            return static_cast<unsigned char>(text[at + 1]);
    }
    return std::nullopt;
}

// "U+0000".
std::string CodePointName(unsigned code)
{
    char name[8];
    std::snprintf(name, sizeof name, "U+%04X", code);
    return name;
}

enum class ValueKind { Literal, Number, String, Container };

// Follows the parser's events through the levels of the file: the top
// object, its "variants" list, each variant, its "inputs" and its "routes".
// Anything
// else is a fault, so the parser never goes deeper than these.
class VariantsHandler : public nlohmann::json_sax<Json> {
public:
    VariantsHandler(std::string_view text, VariantsReading& reading)
        : text_(text)
        , reading_(reading)
    {
    }
    std::size_t reached = 0;

    bool null() override { return Value(ValueKind::Literal, Start(ValueKind::Literal, 4)); }
    bool boolean(bool value) override
    {
        return Value(
            ValueKind::Literal, Start(ValueKind::Literal, value ? 4 : 5), nullptr, value, true);
    }
    bool number_integer(number_integer_t) override { return Number(); }
    bool number_unsigned(number_unsigned_t) override { return Number(); }
    bool number_float(number_float_t, const string_t&) override { return Number(); }
    bool string(string_t& value) override
    {
        return Value(ValueKind::String, Start(ValueKind::String, 0), &value);
    }
    bool binary(binary_t&) override { return Fail(VariantsFileFault::NotJson, reached, ""); }
    bool start_object(std::size_t) override
    {
        return Value(ValueKind::Container, reached - 1, nullptr, false, false, true);
    }
    bool start_array(std::size_t) override { return Value(ValueKind::Container, reached - 1); }
    bool key(string_t& key) override;
    bool end_object() override;
    bool end_array() override
    {
        const Open& open = levels_.back();
        if (open.Kind == Level::Routes
            && reading_.Variants.back().Routes->size() != kVariantRouteLines)
            return Fail(VariantsFileFault::NotSixRoutes, open.Start, "routes");
        levels_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
        const nlohmann::detail::exception& exception) override
    {
        // JSON allows any number; one that no double holds is said as such.
        if (exception.id == kNumberOverflow) {
            const std::size_t start = Start(ValueKind::Number, 0);
            std::size_t end = start;
            while (end < text_.size() && IsNumberByte(text_[end]))
                ++end;
            return Fail(VariantsFileFault::OutOfRange, start,
                std::string(text_.substr(start, end - start)));
        }
        // The parser counts the bytes it has read, the last one the fault;
        // its own token text holds what went before a bracket, so the
        // character at the fault is named instead.
        const std::size_t at = position == 0 ? 0 : position - 1;
        if (at >= text_.size())
            return Fail(VariantsFileFault::NotJson, at, "");
        const std::size_t length = std::max<std::size_t>(1, WellFormedLength(text_, at));
        return Fail(VariantsFileFault::NotJson, at, std::string(text_.substr(at, length)));
    }

private:
    enum class Level { Top, List, Variant, Inputs, Routes };
    struct Open {
        Level Kind;
        std::size_t Start;
        std::set<std::string, std::less<>> Keys;
        std::size_t RoutesKey = 0;  // a variant's "routes" key, where given
    };

    bool Fail(VariantsFileFault fault, std::size_t offset, std::string key)
    {
        reading_.Fault = fault;
        reading_.Key = std::move(key);
        SetPosition(reading_, text_, offset);
        return false;
    }

    // Where the value just read starts: a string at its opening quote (the
    // closing one is the last byte read), a literal `length` bytes back; a
    // number may have been followed by one byte read ahead.
    std::size_t Start(ValueKind kind, std::size_t length) const
    {
        std::size_t at = reached;
        if (kind == ValueKind::Literal)
            return at - length;
        if (kind == ValueKind::Number) {
            if (at > 0 && !IsNumberByte(text_[at - 1]))
                --at;
            while (at > 0 && IsNumberByte(text_[at - 1]))
                --at;
            return at;
        }
        // The opening quote is the first one before the closing quote that
        // no odd run of backslashes escapes.
        at -= 1;
        while (at > 0) {
            --at;
            if (text_[at] != '"')
                continue;
            std::size_t slashes = 0;
            while (at > slashes && text_[at - 1 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 0)
                break;
        }
        return at;
    }

    bool Number() { return Value(ValueKind::Number, Start(ValueKind::Number, 0)); }

    bool Value(ValueKind kind, std::size_t start, const std::string* text = nullptr,
        bool flag = false, bool isBool = false, bool isObject = false);

    std::string_view text_;
    VariantsReading& reading_;
    std::vector<Open> levels_;
    std::string key_;  // the key whose value comes next
    std::size_t keyStart_ = 0;
    std::size_t variantCount_ = 0;
};

bool VariantsHandler::key(string_t& key)
{
    const std::size_t start = Start(ValueKind::String, 0);
    Open& open = levels_.back();
    const bool known = open.Kind == Level::Top ? key == "variants"
        : open.Kind == Level::Variant
        ? key == "name" || key == "inputs" || key == "route-buses" || key == "routes"
        : InputFieldByOption(key) != nullptr || CheckFieldByOption(key) != nullptr;
    if (!known)
        return Fail(VariantsFileFault::UnknownKey, start, key);
    if (!open.Keys.insert(key).second)
        return Fail(VariantsFileFault::DuplicateKey, start, key);
    if (open.Kind == Level::Variant && key == "routes")
        open.RoutesKey = start;
    key_ = key;
    keyStart_ = start;
    return true;
}

bool VariantsHandler::Value(ValueKind kind, std::size_t start, const std::string* text, bool flag,
    bool isBool, bool isObject)
{
    using F = VariantsFileFault;
    if (levels_.empty()) {
        if (!isObject)
            return Fail(F::NotAnObject, start, "");
        levels_.push_back({Level::Top, start, {}});
        return true;
    }
    switch (levels_.back().Kind) {
    case Level::Top:
        if (kind != ValueKind::Container || isObject)
            return Fail(F::NoVariantsList, start, key_);
        levels_.push_back({Level::List, start, {}});
        return true;
    case Level::List:
        if (++variantCount_ > kMaxVariants)
            return Fail(F::TooLarge, start, "");
        if (!isObject)
            return Fail(F::NotAnObject, start, "");
        levels_.push_back({Level::Variant, start, {}});
        reading_.Variants.emplace_back();
        return true;
    case Level::Variant: {
        Variant& variant = reading_.Variants.back();
        if (key_ == "inputs") {
            if (!isObject)
                return Fail(F::NotAnObject, start, key_);
            levels_.push_back({Level::Inputs, start, {}});
            return true;
        }
        if (key_ == "routes") {
            if (kind != ValueKind::Container || isObject)
                return Fail(F::NotSixRoutes, start, key_);
            levels_.push_back({Level::Routes, start, {}});
            variant.Routes.emplace();
            return true;
        }
        if (!text)
            return Fail(F::WrongType, start, key_);
        if (key_ == "name") {
            if (text->empty())
                return Fail(F::NoName, start, "");
            if (const std::optional<unsigned> control = FirstControlCharacter(*text))
                return Fail(F::ControlInName, start, CodePointName(*control));
            variant.Name = *text;
        } else {
            variant.RouteBuses = *text;
        }
        return true;
    }
    case Level::Routes: {
        std::vector<std::string>& routes = *reading_.Variants.back().Routes;
        if (!text || routes.size() == kVariantRouteLines)
            return Fail(F::NotSixRoutes, start, "routes");
        // Each text is one line of the route file, written between others.
        if (text->find_first_of("\r\n") != std::string::npos)
            return Fail(F::LineInRoute, start, "");
        routes.push_back(*text);
        return true;
    }
    case Level::Inputs: {
        Variant& variant = reading_.Variants.back();
        if (const CheckField* box = CheckFieldByOption(key_)) {
            if (!isBool)
                return Fail(F::WrongType, start, key_);
            // The switch given clears its box.
            variant.Inputs.*box->Member = !flag;
            return true;
        }
        const InputField* field = InputFieldByOption(key_);
        if (!text)
            return Fail(F::WrongType, start, key_);
        variant.Inputs.*field->Member = *text;
        if (field->Member == &CostInputs::BusCount)
            variant.BusCountGiven = true;
        if (field->Member == &CostInputs::MileageAll)
            variant.MileageGiven = true;
        return true;
    }
    }
    return false;
}

bool VariantsHandler::end_object()
{
    const Open& open = levels_.back();
    if (open.Kind == Level::Top && !open.Keys.count("variants"))
        return Fail(VariantsFileFault::NoVariantsList, open.Start, "");
    if (open.Kind == Level::Variant && !open.Keys.count("name"))
        return Fail(VariantsFileFault::NoName, open.Start, "");
    // Routes of its own are driven only by buses on them.
    if (open.Kind == Level::Variant && open.Keys.count("routes") && !open.Keys.count("route-buses"))
        return Fail(VariantsFileFault::RoutesAlone, open.RoutesKey, "");
    levels_.pop_back();
    return true;
}

}  // namespace

VariantsReading ReadVariantsText(std::string_view text)
{
    VariantsReading reading;
    if (static_cast<std::int64_t>(text.size()) > kMaxVariantsFileBytes) {
        reading.Fault = VariantsFileFault::TooLarge;
        return reading;
    }
    if (const std::size_t bad = FirstBadByte(text); bad != std::string_view::npos) {
        static const char digits[] = "0123456789ABCDEF";
        const unsigned char byte = static_cast<unsigned char>(text[bad]);
        reading.Fault = VariantsFileFault::NotUtf8;
        reading.Key = std::string("0x") + digits[byte >> 4] + digits[byte & 15];
        SetPosition(reading, text, bad);
        return reading;
    }
    VariantsHandler handler(text, reading);
    RecordingIterator first(text.data(), text.data(), &handler.reached);
    RecordingIterator last(text.data() + text.size(), text.data(), &handler.reached);
    Json::sax_parse(first, last, &handler);
    if (!reading.Ok())
        reading.Variants.clear();
    return reading;
}

VariantsReading ReadVariantsFile(const std::string& path)
{
    // A huge file, a device or a FIFO is refused without being held or
    // waited on.
    InputText input = ReadInputText(path, kMaxVariantsFileBytes);
    if (input.Ok())
        return ReadVariantsText(input.Text);
    VariantsReading reading;
    reading.Fault = input.Fault == InputFault::TooLarge ? VariantsFileFault::TooLarge
                                                        : VariantsFileFault::Unreadable;
    if (reading.Fault == VariantsFileFault::Unreadable)
        reading.Key = InputFaultReason(input, kMaxVariantsFileBytes);
    return reading;
}
