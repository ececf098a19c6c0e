// The variants file: a table of broken files, each with its fault, the
// line and column it names (in characters, not bytes) and the one line the
// batch prints; a table of good files with the variants they give; and the
// written text read back as the same variants.

#include "fields.h"
#include "test_support.h"
#include "variants_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;

// Every member of a variant, one a line, so that a difference shows as a
// line of the diff.
std::string Described(const Variant& variant)
{
    std::string text = "name=" + variant.Name + "\n";
    for (const InputField& field : InputFields())
        text += std::string(field.Option) + "=" + variant.Inputs.*field.Member + "\n";
    for (const CheckField& box : CheckFields())
        text += std::string(box.Control) + "=" + (variant.Inputs.*box.Member ? "ticked" : "cleared")
            + "\n";
    text += std::string("bus-count given=") + (variant.BusCountGiven ? "yes" : "no") + "\n";
    text += std::string("mileage given=") + (variant.MileageGiven ? "yes" : "no") + "\n";
    // The route buses are quoted, so an empty text reads differently from an absent one.
    text += "route-buses=" + (variant.RouteBuses ? "\"" + *variant.RouteBuses + "\"" : "none")
        + "\n";
    // Route lines are written only when present, so an absent list and an empty one describe
    // alike.
    if (variant.Routes)
        for (const std::string& line : *variant.Routes)
            text += "route \"" + line + "\"\n";
    return text;
}

std::string Described(const std::vector<Variant>& variants)
{
    std::string text;
    for (const Variant& variant : variants)
        text += Described(variant) + "--\n";
    return text;
}

// A variant of the default inputs named `name`, then changed.
Variant Made(std::string name, const std::function<void(Variant&)>& change = {})
{
    // Starts from a default Variant, so anything the change leaves alone keeps its default. The
    // change is optional.
    Variant variant;
    variant.Name = std::move(name);
    if (change)
        change(variant);
    return variant;
}

// `count` variants, one a line, as the list of a file.
std::string ManyVariants(std::size_t count)
{
    std::string text = "{\"variants\": [\n";
    for (std::size_t k = 0; k < count; ++k)
        text += std::string("{\"name\": \"v\"}") + (k + 1 < count ? ",\n" : "\n");
    return text + "]}\n";
}

// A variant of routes whose "routes" (at line 2, column 13) are `value`.
std::string WithRoutes(const std::string& value)
{
    // Worked for the rows below: the value's "[" is at column 13 and each "1 0" element with its
    // ", " takes 7 columns. That puts the 2nd element at 21 (RouteGivenANumber) and the 7th at 56
    // (SevenRoutes), while a fault inside the first element points at 14.
    return "{\"variants\": [{\"name\": \"a\", \"route-buses\": \"1,1,1,1,1,1\",\n  \"routes\": "
        + value + "}]}";
}

// Six lines of the route file as JSON texts.
const char kSixRoutes[] = R"(["1 0", "1 0", "1 0", "1 0", "1 0", "1 0"])";

struct BrokenFile {
    const char* name;
    std::string text;
    VariantsFileFault fault;
    int line;
    int column;
    std::string said;  // the batch's line for the file "plan.json"
};

class BrokenVariantsFiles : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenVariantsFiles, NameTheirFirstFaultWhereItIs)
{
    const BrokenFile& row = GetParam();
    const VariantsReading reading = ReadVariantsText(row.text);
    EXPECT_EQ(reading.Fault, row.fault);
    EXPECT_EQ(reading.Line, row.line);
    EXPECT_EQ(reading.Column, row.column);
    // A refused file gives no variants at all, never the ones read before the fault.
    EXPECT_TRUE(reading.Variants.empty());
    EXPECT_EQ(VariantsFaultLine("plan.json", reading), row.said);
}

using F = VariantsFileFault;
// Columns count characters and point at the opening quote of the offending key or at the start of
// the value. Worked: in `    {"name": "жар` the three Cyrillic letters take columns 15 to 17, so
// the bad byte is at 18. In the UnknownTopKey row the key's quote follows `{"variants": [], `, at
// 18. The cut UTF-8 byte follows the 16 characters of the object, at 17.
INSTANTIATE_TEST_SUITE_P(Table, BrokenVariantsFiles,
    testing::Values(BrokenFile {"NotJsonAtAll", "variants: none\n", F::NotJson, 1, 1,
                        "plan.json:1:1: not JSON: unexpected \"v\""},
        BrokenFile {"MissingCommaBetweenVariants",
            "{\"variants\": [\n  {\"name\": \"a\"}\n  {\"name\": \"b\"}\n]}\n", F::NotJson, 3, 3,
            "plan.json:3:3: not JSON: unexpected \"{\""},
        BrokenFile {"CutShort", "{\"variants\": [\n", F::NotJson, 2, 1,
            "plan.json:2:1: not JSON: unexpected end of file"},
        BrokenFile {"TrailingGarbage", "{\"variants\": []}\n{\"variants\": []}\n", F::NotJson, 2, 1,
            "plan.json:2:1: not JSON: unexpected \"{\""},
        // The bad byte follows Cyrillic letters: the column counts them as
        // one character each.
        BrokenFile {"NotUtf8OnLineThree",
            "{\n  \"variants\": [\n    {\"name\": \"жар\xFF\"}\n  ]\n}\n", F::NotUtf8, 3, 18,
            "plan.json:3:18: not UTF-8: byte 0xFF"},
        BrokenFile {"CutUtf8AtTheEnd", "{\"variants\": []}\xD0", F::NotUtf8, 1, 17,
            "plan.json:1:17: not UTF-8: byte 0xD0"},
        BrokenFile {"UnknownTopKey", "{\"variants\": [], \"version\": 2}", F::UnknownKey, 1, 18,
            "plan.json:1:18: unknown key \"version\""},
        BrokenFile {"UnknownInputKey",
            "{\"variants\": [\n  {\"name\": \"a\",\n   \"inputs\": {\"bus-cout\": \"10\"}}\n]}\n",
            F::UnknownKey, 3, 15, "plan.json:3:15: unknown key \"bus-cout\""},
        BrokenFile {"UnknownVariantKey", "{\"variants\": [{\"name\": \"Ж\", \"имя\": \"b\"}]}",
            F::UnknownKey, 1, 29, "plan.json:1:29: unknown key \"имя\""},
        BrokenFile {"UnknownKeyWithEscapedQuotes", "{\"variants\": [{\"a\\\\\\\"b\": 1}]}",
            F::UnknownKey, 1, 16, "plan.json:1:16: unknown key \"a\\\\\\\"b\""},
        BrokenFile {"BatchOptionWithItsDashes",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"--students\": \"9\"}}]}",
            F::UnknownKey, 1, 40, "plan.json:1:40: unknown key \"--students\""},
        BrokenFile {"DuplicateName", "{\"variants\": [{\"name\": \"a\", \"name\": \"b\"}]}",
            F::DuplicateKey, 1, 29, "plan.json:1:29: key \"name\" given twice"},
        BrokenFile {"DuplicateInput",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\n\"students\": \"1\",\n\"students\": "
            "\"2\"}}]}",
            F::DuplicateKey, 3, 1, "plan.json:3:1: key \"students\" given twice"},
        BrokenFile {"FieldGivenANumber",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"students\": 450}}]}", F::WrongType, 1,
            52, "plan.json:1:52: \"students\" must be a text"},
        BrokenFile {"FieldGivenANumberBeforeALineEnd",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\n  \"fuel-price\": -1.5e+1\n}}]}",
            F::WrongType, 2, 17, "plan.json:2:17: \"fuel-price\" must be a text"},
        BrokenFile {"FieldGivenNull",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"students\": null}}]}", F::WrongType,
            1, 52, "plan.json:1:52: \"students\" must be a text"},
        BrokenFile {"SwitchGivenAText",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"no-conductor\": \"true\"}}]}",
            F::WrongType, 1, 56, "plan.json:1:56: \"no-conductor\" must be true or false"},
        BrokenFile {"NameGivenANumber", "{\"variants\": [{\"name\": 12\n}]}", F::WrongType, 1, 24,
            "plan.json:1:24: \"name\" must be a text"},
        BrokenFile {"RouteBusesGivenAList",
            "{\"variants\": [{\"name\": \"a\", \"route-buses\": [2, 2]}]}", F::WrongType, 1, 44,
            "plan.json:1:44: \"route-buses\" must be a text"},
        BrokenFile {"VariantWithoutName", "{\"variants\": [{\"name\": \"a\"},\n {\"inputs\": {}}]}",
            F::NoName, 2, 2, "plan.json:2:2: a variant without a name"},
        BrokenFile {"VariantWithAnEmptyName", "{\"variants\": [{\"name\": \"\"}]}", F::NoName, 1,
            24, "plan.json:1:24: a variant without a name"},
        BrokenFile {"VariantsNotAList", "{\"variants\": {\"name\": \"a\"}}", F::NoVariantsList, 1,
            14, "plan.json:1:14: \"variants\" is not a list"},
        BrokenFile {"NoVariantsKey", "\n  {}", F::NoVariantsList, 2, 3,
            "plan.json:2:3: no \"variants\" list"},
        BrokenFile {"TopLevelAList", "\n  [{\"name\": \"a\"}]", F::NotAnObject, 2, 3,
            "plan.json:2:3: not an object"},
        BrokenFile {
            "TopLevelANumber", "42\n", F::NotAnObject, 1, 1, "plan.json:1:1: not an object"},
        BrokenFile {"VariantNotAnObject", "{\"variants\": [\"a\"]}", F::NotAnObject, 1, 15,
            "plan.json:1:15: not an object"},
        BrokenFile {"InputsNotAnObject",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": [\"students\"]}]}", F::NotAnObject, 1,
            39, "plan.json:1:39: \"inputs\" is not an object"},
        // A name is shown in the table, a CSV cell and the window's list:
        // a NUL would cut it short there, an ESC command a terminal. (Tabs
        // and line breaks are shown: see AwkwardNames below.)
        BrokenFile {"NulInAName", "{\"variants\": [\n {\"name\": \"a\\u0000b\"}]}",
            F::ControlInName, 2, 11, "plan.json:2:11: a name with the control character U+0000"},
        BrokenFile {"EscapeInAName", "{\"variants\": [{\"name\": \"\\u001b[2J\"}]}",
            F::ControlInName, 1, 24, "plan.json:1:24: a name with the control character U+001B"},
        BrokenFile {"DeleteInAName", "{\"variants\": [{\"name\": \"a\x7F\"}]}", F::ControlInName, 1,
            24, "plan.json:1:24: a name with the control character U+007F"},
        BrokenFile {"C1ControlInAName", "{\"variants\": [{\"name\": \"ж\\u0085\"}]}",
            F::ControlInName, 1, 24, "plan.json:1:24: a name with the control character U+0085"},
        // JSON allows any number; one beyond a double is said to be so.
        BrokenFile {"NumberBeyondADouble",
            "{\"variants\": [{\"name\": \"a\",\n  \"inputs\": {\"students\": 1e999999}}]}",
            F::OutOfRange, 2, 26, "plan.json:2:26: number 1e999999 is out of range"},
        BrokenFile {"NegativeNumberBeyondADoubleAtTheEnd", "{\"variants\": -1E+400", F::OutOfRange,
            1, 14, "plan.json:1:14: number -1E+400 is out of range"},
        // A variant's routes are six lines of the route file, and go with
        // the buses on them.
        BrokenFile {"RoutesGivenAText", WithRoutes("\"3 0 2 8\""), F::NotSixRoutes, 2, 13,
            "plan.json:2:13: \"routes\" must be a list of 6 texts, a line of the route file each"},
        BrokenFile {"FiveRoutes", WithRoutes(R"(["1 0", "1 0", "1 0", "1 0", "1 0"])"),
            F::NotSixRoutes, 2, 13,
            "plan.json:2:13: \"routes\" must be a list of 6 texts, a line of the route file each"},
        BrokenFile {"SevenRoutes",
            WithRoutes(R"(["1 0", "1 0", "1 0", "1 0", "1 0", "1 0", "1 0"])"), F::NotSixRoutes, 2,
            56,
            "plan.json:2:56: \"routes\" must be a list of 6 texts, a line of the route file each"},
        BrokenFile {"RouteGivenANumber", WithRoutes(R"(["1 0", 5, "1 0", "1 0", "1 0", "1 0"])"),
            F::NotSixRoutes, 2, 21,
            "plan.json:2:21: \"routes\" must be a list of 6 texts, a line of the route file each"},
        BrokenFile {"LineBreakInARoute",
            WithRoutes(R"(["1 0\n2 0 1", "1 0", "1 0", "1 0", "1 0"])"), F::LineInRoute, 2, 14,
            "plan.json:2:14: a route with a line break"},
        BrokenFile {"RoutesWithoutBuses",
            std::string("{\"variants\": [{\"name\": \"a\",\n  \"routes\": ") + kSixRoutes + "}]}",
            F::RoutesAlone, 2, 3, "plan.json:2:3: \"routes\" without \"route-buses\""},
        BrokenFile {"TooManyVariants", ManyVariants(kMaxVariants + 1), F::TooLarge,
            static_cast<int>(kMaxVariants) + 2, 1, "plan.json:10002:1: more than 10000 variants"}),
    rowName);

// Exactly kMaxVariants variants still read. Together with the TooManyVariants row this fixes the
// limit on both sides.
TEST(VariantsFile, ReadsTheMostVariantsItTakes)
{
    const VariantsReading reading = ReadVariantsText(ManyVariants(kMaxVariants));
    ASSERT_TRUE(reading.Ok()) << VariantsFaultLine("plan.json", reading);
    EXPECT_EQ(reading.Variants.size(), kMaxVariants);
}

struct GoodFile {
    const char* name;
    std::string text;
    std::vector<Variant> variants;
};

class GoodVariantsFiles : public testing::TestWithParam<GoodFile> {};

TEST_P(GoodVariantsFiles, GiveTheirVariants)
{
    const GoodFile& row = GetParam();
    const VariantsReading reading = ReadVariantsText(row.text);
    ASSERT_TRUE(reading.Ok()) << VariantsFaultLine("plan.json", reading);
    EXPECT_EQ(Described(reading.Variants), Described(row.variants));
}

// Texts are kept as typed, without trimming or checks. A file may start with the UTF-8 byte order
// mark. "no-depreciation": false leaves the depreciation box ticked, because the switch is named
// for the box cleared.
INSTANTIATE_TEST_SUITE_P(Table, GoodVariantsFiles,
    testing::Values(GoodFile {"EmptyList", "{\"variants\": []}", {}},
        GoodFile {"LeftOutInputsKeepTheirDefaults",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"students\": \"900\"}}]}",
            {Made("a", [](Variant& v) { v.Inputs.Students = "900"; })}},
        GoodFile {"NoInputsAtAll", "{\"variants\": [{\"name\": \"a\"}]}", {Made("a")}},
        GoodFile {"BusCountGivenAndSwitchOn",
            "{\"variants\": [{\"name\": \"10 автобусов\",\n"
            "  \"inputs\": {\"bus-count\": \"10\", \"no-conductor\": true}}]}",
            {Made("10 автобусов",
                [](Variant& v) {
                    v.Inputs.BusCount = "10";
                    // A bus count in the file is marked as given, and "no-conductor": true clears
                    // the conductor box.
                    v.BusCountGiven = true;
                    v.Inputs.WithConductor = false;
                })}},
        GoodFile {"SwitchOffKeepsTheBoxTicked",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"no-depreciation\": false}}]}",
            {Made("a")}},
        GoodFile {"MileageGiven",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"mileage-all\": \"300,5\"}}]}",
            {Made("a",
                [](Variant& v) {
                    v.Inputs.MileageAll = "300,5";
                    // A mileage in the file is likewise marked as given.
                    v.MileageGiven = true;
                })}},
        GoodFile {"RouteVariant",
            "{\"variants\": [{\"route-buses\": \"2,2,2,1,1,1\", \"name\": \"маршруты\"}]}",
            {Made("маршруты", [](Variant& v) { v.RouteBuses = "2,2,2,1,1,1"; })}},
        GoodFile {"RouteVariantOfItsOwnRoutes", WithRoutes(kSixRoutes),
            {Made("a",
                [](Variant& v) {
                    v.RouteBuses = "1,1,1,1,1,1";
                    v.Routes = std::vector<std::string>(kVariantRouteLines, "1 0");
                })}},
        GoodFile {"TextsKeptAsTyped",
            "{\"variants\": [{\"name\": \"a\", \"inputs\": {\"fuel-price\": \" 14.2 \", "
            "\"work-days\": \"-1\", \"class-start\": \"25:99\"}}]}",
            {Made("a",
                [](Variant& v) {
                    v.Inputs.FuelPrice = " 14.2 ";
                    v.Inputs.WorkDays = "-1";
                    v.Inputs.ClassStart = "25:99";
                })}},
        GoodFile {"EscapedName", "{\"variants\": [{\"name\": \"\\u0416 \\\"q\\\" \\\\\"}]}",
            {Made("Ж \"q\" \\")}},
        GoodFile {"OrderKept",
            "\xEF\xBB\xBF{\"variants\": [{\"name\": \"b\"}, {\"name\": \"a\"}, {\"name\": \"b\"}]}",
            {Made("b"), Made("a"), Made("b")}}),
    rowName);

struct RoundTrip {
    const char* name;
    std::vector<Variant> variants;
};

class VariantsRoundTrips : public testing::TestWithParam<RoundTrip> {};

// Each row writes the variants, reads them back and compares the dumps.
TEST_P(VariantsRoundTrips, TextReadsBackAsTheSameVariants)
{
    const RoundTrip& row = GetParam();
    const std::string text = VariantsText(row.variants);
    const VariantsReading reading = ReadVariantsText(text);
    ASSERT_TRUE(reading.Ok()) << VariantsFaultLine("plan.json", reading) << "\n" << text;
    EXPECT_EQ(Described(reading.Variants), Described(row.variants)) << text;
    // Writing what was read gives the same text byte for byte, so repeated saves do not drift.
    EXPECT_EQ(VariantsText(reading.Variants), text);
}

INSTANTIATE_TEST_SUITE_P(Table, VariantsRoundTrips,
    testing::Values(RoundTrip {"NoVariants", {}}, RoundTrip {"Defaults", {Made("a")}},
        RoundTrip {"AwkwardNames",
            {Made("say \"hi\""), Made("C:\\buses\\"), Made("Вариант №2 — зима"),
                Made("tab\there\nand a line")}},
        RoundTrip {"AwkwardTexts",
            {Made("a",
                [](Variant& v) {
                    v.Inputs.MileageToParking = "0,01";
                    v.Inputs.WorkDays = "-1";
                    v.Inputs.Students = "";
                    v.Inputs.ClassStart = "08:15 ";
                    v.Inputs.FuelRate = "двадцать";
                })}},
        RoundTrip {"BusCountAndMileageGiven",
            {Made("a",
                [](Variant& v) {
                    v.Inputs.BusCount = "10";
                    v.BusCountGiven = true;
                    v.Inputs.MileageAll = "212";
                    v.MileageGiven = true;
                })}},
        RoundTrip {"BothSwitches",
            {Made("a",
                 [](Variant& v) {
                     v.Inputs.WithConductor = false;
                     v.Inputs.WithDepreciation = false;
                 }),
                Made("b", [](Variant& v) { v.Inputs.WithDepreciation = false; })}},
        RoundTrip {"RouteVariant", {Made("a", [](Variant& v) { v.RouteBuses = "2,2,2,1,1,1"; })}},
        RoundTrip {"RouteVariantOfItsOwnRoutes",
            {Made("a",
                [](Variant& v) {
                    v.RouteBuses = "0,0,0,1,0,0";
                    // Route lines are not parsed here: empty lines, odd spacing, tabs and quotes
                    // all survive the round trip.
                    v.Routes = {"3 0 2 8", "", "0", " 2  1 \t0", "1 0", "12 7 19 29 \"ж\""};
                })}},
        // Both the routes and a mileage: the pair stays, to be refused again.
        RoundTrip {"RouteVariantWithAMileage",
            {Made("a",
                [](Variant& v) {
                    v.RouteBuses = "1";
                    v.Inputs.MileageAll = "100";
                    v.MileageGiven = true;
                })}}),
    rowName);

// The whole text of one file: two-space indents, one key a line, fields in
// the field table's order then the switches, UTF-8 as it is, a final line
// feed; the bus count and the mileage only when given.
TEST(VariantsFile, TextIsWrittenInTheFieldTablesOrder)
{
    // Worked: only the bus count is marked given, so bus-count appears and mileage-all does not.
    // The cleared conductor box is written as "no-conductor": true, and the other fields keep
    // their default texts.
    const std::string text = VariantsText({Made("9 автобусов", [](Variant& v) {
        v.Inputs.BusCount = "9";
        v.BusCountGiven = true;
        v.Inputs.WithConductor = false;
    })});
    EXPECT_EQ(text,
        "{\n"
        "  \"variants\": [\n"
        "    {\n"
        "      \"name\": \"9 автобусов\",\n"
        "      \"inputs\": {\n"
        "        \"students\": \"450\",\n"
        "        \"bus-capacity\": \"50\",\n"
        "        \"bus-count\": \"9\",\n"
        "        \"mileage-to-parking\": \"20,5\",\n"
        "        \"fuel-rate\": \"20\",\n"
        "        \"fuel-price\": \"14,2\",\n"
        "        \"driver-salary\": \"2000\",\n"
        "        \"conductor-salary\": \"1000\",\n"
        "        \"depreciation\": \"1000\",\n"
        "        \"work-days\": \"24\",\n"
        "        \"class-start\": \"08:15\",\n"
        "        \"no-conductor\": true,\n"
        "        \"no-depreciation\": false\n"
        "      }\n"
        "    }\n"
        "  ]\n"
        "}\n");
}

// A mileage set without its flag is still written, outside a route variant:
// the text is never dropped.
TEST(VariantsFile, MileageTextWithoutItsFlagIsKept)
{
    // The flag is left false, yet the writer still puts out mileage-all, and reading that back
    // marks the mileage as given.
    const Variant typed = Made("a", [](Variant& v) { v.Inputs.MileageAll = "300"; });
    const VariantsReading reading = ReadVariantsText(VariantsText({typed}));
    ASSERT_TRUE(reading.Ok());
    ASSERT_EQ(reading.Variants.size(), 1u);
    EXPECT_EQ(reading.Variants[0].Inputs.MileageAll, "300");
    EXPECT_TRUE(reading.Variants[0].MileageGiven);
}

struct FileOnDisk {
    const char* name;
    std::function<std::string(ScratchFolder&)> make;  // the path to read
    VariantsFileFault fault;
    std::string said;  // the line, the path written as PATH
};

class VariantsFilesOnDisk : public testing::TestWithParam<FileOnDisk> {};

TEST_P(VariantsFilesOnDisk, AreReadOrRefusedWhole)
{
    const FileOnDisk& row = GetParam();
    ScratchFolder folder;
    const std::string path = row.make(folder);
    const VariantsReading reading = ReadVariantsFile(path);
    EXPECT_EQ(reading.Fault, row.fault);
    std::string said = row.said;
    // The path exists only once the scratch folder does, so each expected line holds PATH and gets
    // the real path here. A row without PATH makes find return npos and replace throw
    // std::out_of_range.
    said.replace(said.find("PATH"), 4, path);
    EXPECT_EQ(VariantsFaultLine(path, reading), said);
}

// A file of exactly `bytes` bytes holding an empty list.
std::string Padded(ScratchFolder& folder, std::int64_t bytes)
{
    // Worked: the object is 16 bytes, then bytes - 17 spaces and a line feed follow, for exactly
    // `bytes` bytes. `bytes` must be at least 17.
    std::string text = "{\"variants\": []}";
    text.append(static_cast<std::size_t>(bytes) - text.size() - 1, ' ');
    text += '\n';
    writeText(folder.file("plan.json"), text);
    return folder.file("plan.json");
}

// The two limit rows fix the size bound on both sides: at kMaxVariantsFileBytes the file reads,
// one byte more is TooLarge, and that message names no line or column. An unreadable path gives
// the system's error text, while a device is refused as not a regular file, so it is never read.
INSTANTIATE_TEST_SUITE_P(Table, VariantsFilesOnDisk,
    testing::Values(FileOnDisk {"Missing", [](ScratchFolder& f) { return f.file("none.json"); },
                        F::Unreadable, "PATH: cannot be read: No such file or directory"},
        FileOnDisk {"AFolder", [](ScratchFolder& f) { return f.path().string(); }, F::Unreadable,
            "PATH: cannot be read: Is a directory"},
        // A device or a FIFO is never read, nor waited on (the FIFO's row,
        // with a writer that never comes, is in tests/common/input_readers.py).
        FileOnDisk {"ADevice", [](ScratchFolder&) { return std::string("/dev/null"); },
            F::Unreadable, "PATH: cannot be read: it is not a regular file"},
        FileOnDisk {"AnEndlessDevice", [](ScratchFolder&) { return std::string("/dev/zero"); },
            F::Unreadable, "PATH: cannot be read: it is not a regular file"},
        FileOnDisk {"AtTheLimit", [](ScratchFolder& f) { return Padded(f, kMaxVariantsFileBytes); },
            F::None, "PATH: no fault"},
        FileOnDisk {"PastTheLimit",
            [](ScratchFolder& f) { return Padded(f, kMaxVariantsFileBytes + 1); }, F::TooLarge,
            "PATH: larger than 16777216 bytes"},
        FileOnDisk {"Broken",
            [](ScratchFolder& f) {
                writeText(f.file("plan.json"), "{\"variants\": [],\n \"x\": 1}");
                return f.file("plan.json");
            },
            F::UnknownKey, "PATH:2:2: unknown key \"x\""}),
    rowName);

}  // namespace
