// Writing the variants file, and the English line of a reading's fault.

#include "variants_file.h"

#include "fields.h"

#include <nlohmann/json.hpp>

namespace {

using OrderedJson = nlohmann::ordered_json;

// A text as a JSON string, UTF-8 kept as it is.
std::string Quoted(std::string_view text)
{
    // The dump uses no indent and keeps non-ASCII bytes as they are; with the replace handler,
    // bytes that are not valid UTF-8 become U+FFFD instead of throwing.
    return OrderedJson(std::string(text))
        .dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// One fault's wording: what is wrong, from the reading's key.
struct FaultWording {
    VariantsFileFault Fault;
    std::string (*What)(const VariantsReading& reading);
};

// VariantsFaultLine searches this table in order and takes the wording of the entry whose Fault
// matches the reading's.
const FaultWording kFaultWordings[] = {
    {VariantsFileFault::None, [](const VariantsReading&) { return std::string("no fault"); }},
    {VariantsFileFault::Unreadable,
        [](const VariantsReading& r) { return "cannot be read: " + r.Key; }},
    {VariantsFileFault::NotUtf8,
        [](const VariantsReading& r) { return "not UTF-8: byte " + r.Key; }},
    {VariantsFileFault::NotJson,
        [](const VariantsReading& r) {
            // An empty key means the parser's fault lay past the last byte, so the text ended too
            // soon.
            return r.Key.empty() ? std::string("not JSON: unexpected end of file")
                                 : "not JSON: unexpected " + Quoted(r.Key);
        }},
    {VariantsFileFault::NotAnObject,
        [](const VariantsReading& r) {
            return r.Key.empty() ? std::string("not an object")
                                 : Quoted(r.Key) + " is not an object";
        }},
    {VariantsFileFault::NoVariantsList,
        [](const VariantsReading& r) {
            // The key is empty when the top object closed with no "variants" key at all. Otherwise
            // it is the key whose value was not a list.
            return r.Key.empty() ? std::string("no \"variants\" list")
                                 : Quoted(r.Key) + " is not a list";
        }},
    {VariantsFileFault::UnknownKey,
        [](const VariantsReading& r) { return "unknown key " + Quoted(r.Key); }},
    {VariantsFileFault::DuplicateKey,
        [](const VariantsReading& r) { return "key " + Quoted(r.Key) + " given twice"; }},
    {VariantsFileFault::WrongType,
        [](const VariantsReading& r) {
            // The key is either a check box's option or an input field's option, and the box
            // lookup picks which type it needed.
            return Quoted(r.Key)
                + (CheckFieldByOption(r.Key) ? " must be true or false" : " must be a text");
        }},
    {VariantsFileFault::NoName,
        [](const VariantsReading&) { return std::string("a variant without a name"); }},
    {VariantsFileFault::ControlInName,
        [](const VariantsReading& r) { return "a name with the control character " + r.Key; }},
    {VariantsFileFault::OutOfRange,
        [](const VariantsReading& r) { return "number " + r.Key + " is out of range"; }},
    {VariantsFileFault::NotSixRoutes,
        [](const VariantsReading&) {
            return "\"routes\" must be a list of " + std::to_string(kVariantRouteLines)
                + " texts, a line of the route file each";
        }},
    {VariantsFileFault::LineInRoute,
        [](const VariantsReading&) { return std::string("a route with a line break"); }},
    {VariantsFileFault::RoutesAlone,
        [](const VariantsReading&) { return std::string("\"routes\" without \"route-buses\""); }},
    {VariantsFileFault::TooLarge,
        [](const VariantsReading& r) {
            // Line stays 0 only when no position was set, as in the size check before parsing. A
            // variant count past kMaxVariants is failed at a place in the text, so its Line is at
            // least 1.
            return r.Line == 0 ? "larger than " + std::to_string(kMaxVariantsFileBytes) + " bytes"
                               : "more than " + std::to_string(kMaxVariants) + " variants";
        }},
};

// Whether the mileage is written. When given, always (with routes as well,
// so that the pair is refused again on reading); when not given it is the
// default, unless the routes give it or a caller set the text alone, which
// is kept.
bool WritesMileage(const Variant& variant)
{
    if (variant.MileageGiven)
        return true;
    // With route buses and no mileage given, the mileage is left out.
    if (variant.RouteBuses)
        return false;
    // Otherwise the mileage is written only when its text differs from the field's default.
    return variant.Inputs.MileageAll != InputFieldOf(&CostInputs::MileageAll)->DefaultText;
}

}  // namespace

std::string VariantsText(const std::vector<Variant>& variants)
{
    OrderedJson list = OrderedJson::array();
    for (const Variant& variant : variants) {
        OrderedJson inputs = OrderedJson::object();
        for (const InputField& field : InputFields()) {
            // The bus count is written only when it was given, so reading the file back leaves
            // BusCountGiven false again.
            if (field.Member == &CostInputs::BusCount && !variant.BusCountGiven)
                continue;
            if (field.Member == &CostInputs::MileageAll && !WritesMileage(variant))
                continue;
            inputs[field.Option] = variant.Inputs.*field.Member;
        }
        // A switch is true when its box is cleared.
        for (const CheckField& box : CheckFields())
            inputs[box.Option] = !(variant.Inputs.*box.Member);
        OrderedJson entry = OrderedJson::object();
        entry["name"] = variant.Name;
        entry["inputs"] = std::move(inputs);
        // "route-buses" and "routes" appear only when set. "routes" without "route-buses" would be
        // refused on reading.
        if (variant.RouteBuses)
            entry["route-buses"] = *variant.RouteBuses;
        if (variant.Routes)
            entry["routes"] = *variant.Routes;
        list.push_back(std::move(entry));
    }
    OrderedJson file = OrderedJson::object();
    file["variants"] = std::move(list);
    // ordered_json keeps insertion order, so each entry reads name, inputs, route-buses, routes.
    // The file is indented by two spaces and ends with a newline.
    return file.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

std::string VariantsFaultLine(const std::string& path, const VariantsReading& reading)
{
    std::string what;
    // A fault with no entry in the table leaves the wording empty.
    for (const FaultWording& wording : kFaultWordings)
        if (wording.Fault == reading.Fault)
            what = wording.What(reading);
    // With no position the line is "path: what". With one it is "path:line:column: what", for
    // example "v.json:3:7: unknown key \"x\"".
    if (reading.Line == 0)
        return path + ": " + what;
    return path + ":" + std::to_string(reading.Line) + ":" + std::to_string(reading.Column) + ": "
        + what;
}

std::optional<OutputError> SaveVariantsFile(
    const std::string& path, const std::vector<Variant>& variants, std::vector<std::string> inputs)
{
    // The text goes through SaveFile, which refuses a path that leads to one of the inputs before
    // writing.
    return SaveFile(path, VariantsText(variants), std::move(inputs));
}
