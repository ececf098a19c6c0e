#pragma once
// The variants file: a planner's variants between runs, as JSON,
//   {"variants": [{"name": "10 автобусов",
//                  "inputs": {"bus-count": "10", "no-conductor": true}}, ...]}
// Inputs are keyed by the batch options' names without dashes (the field
// table's rows). Fields are texts as typed in the form; the check boxes'
// switches are booleans (true: the switch is given, its box cleared); an
// input left out keeps its default, as on the command line. A variant may
// hold "route-buses": "2,2,2,1,1,1" instead of a mileage, and beside it
// "routes": six lines of mars.dat of its own ("3 0 2 8", a count, then the
// roads), so that two layouts can be compared side by side. The window and
// the batch both read and write it here; nothing else is stored. No Qt.

#include "cost_model.h"
#include "output_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One variant as the file holds it.
struct Variant {
    std::string Name;
    CostInputs Inputs;           // defaults where the file gives nothing
    bool BusCountGiven = false;  // "bus-count" given: no proposal
    bool MileageGiven = false;   // "mileage-all" given
    // The buses on routes 0-5 as typed, when the mileage and the bus count
    // are to come from the routes.
    std::optional<std::string> RouteBuses;
    // Routes 0-5 of its own, a line of the route file each as the planner
    // writes it, in place of the working folder's; only with RouteBuses.
    std::optional<std::vector<std::string>> Routes;
};

// The lines of a variant's "routes": one per route of the route file.
inline constexpr std::size_t kVariantRouteLines = 6;

// What keeps a file from being read: the first fault found.
enum class VariantsFileFault {
    None,
    Unreadable,      // cannot be opened or read, or not a regular file
    NotUtf8,         // a byte sequence that is not UTF-8
    NotJson,         // a syntax error
    NotAnObject,     // the top level, a variant or its inputs are not objects
    NoVariantsList,  // no "variants" array at the top
    UnknownKey,      // a key that is not ours: at the top, in a variant, in inputs
    DuplicateKey,    // a key given twice in one object
    WrongType,       // a field not a string, a switch not a boolean, a name not a string
    NoName,          // a variant without a non-empty "name"
    ControlInName,   // a name with a control character, not a tab or line break (Key: U+0000)
    OutOfRange,      // a number beyond a double's range, as 1e999999 (Key: the number)
    NotSixRoutes,    // "routes" not a list of kVariantRouteLines texts
    LineInRoute,     // a line break in a route: it would be two lines of the file
    RoutesAlone,     // "routes" without "route-buses" to drive them
    TooLarge,        // beyond kMaxVariantsFileBytes or kMaxVariants
};

// A file beyond these is refused rather than read into memory (a device
// or a FIFO is never read).
inline constexpr std::int64_t kMaxVariantsFileBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxVariants = 10'000;

struct VariantsReading {
    std::vector<Variant> Variants;  // in the file's order, when read
    VariantsFileFault Fault = VariantsFileFault::None;
    int Line = 0;     // 1-based, of the fault; 0 when none, unreadable or too many bytes
    int Column = 0;   // 1-based, in characters
    std::string Key;  // the key, value or byte the fault is about; why it is unreadable
    bool Ok() const { return Fault == VariantsFileFault::None; }
};

// Reads a file's bytes; `text` is the whole file.
VariantsReading ReadVariantsText(std::string_view text);
// Reads the named file (a fault of Unreadable when it cannot be read or is
// not a regular file).
VariantsReading ReadVariantsFile(const std::string& path);

// The file's text for `variants`: every field's text, each check box's
// switch as a boolean, "bus-count" only when given, "mileage-all" left out
// when the routes give it. Reading it back gives the same variants.
std::string VariantsText(const std::vector<Variant>& variants);

// Saves `variants` as the file `path` through the project's one output
// file, never onto one of `inputs` (the town's files a variant of routes
// reads); nullopt once the whole file is in place.
std::optional<OutputError> SaveVariantsFile(
    const std::string& path, const std::vector<Variant>& variants, std::vector<std::string> inputs);

// The one English line of a reading's fault, naming the file, line and
// column ("plan.json:3:14: unknown key \"bus-cout\""), for the batch.
std::string VariantsFaultLine(const std::string& path, const VariantsReading& reading);
