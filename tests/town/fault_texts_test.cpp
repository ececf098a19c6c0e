// What the faults say: every kind in English and in Russian, the Russian
// free of English words, and the lines at which the viewer's readers stop.

#include "fault_texts.h"
#include "route_table.h"
#include "town_scene.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;

FaultKind kindAt(std::size_t k)
{
    return static_cast<FaultKind>(k);
}

// A record of `kind` naming every object, with `value` for each number (so
// that each count, plural form and code is met by some value) and words of
// the file in Latin letters.
TownFault sample(FaultKind kind, double value)
{
    constexpr int anyLine = 12;
    constexpr std::size_t mostNumbers = 8;
    return {.file = FaultFile::routes,
        .line = anyLine,
        .kind = kind,
        .object = 30,
        .marker = 1,
        .block = 3,
        .road = 5,
        .route = 2,
        .numbers = std::vector<double>(mostNumbers, value),
        .tokens = {"zero", "x0"}};
}

// Counts and codes for the samples: 1, 2 and 5 take the three Russian forms
// of a noun, 11 and 21 the teens and the second ten; 0 to 6 are XFig's
// object codes and the ways a number cannot be read.
const double sampleValues[] = {0, 1, 2, 3, 4, 5, 6, 11, 21};

// The Russian text with what may be in Latin letters taken out: the file
// names, "XFig", and the file's own words, which it quotes in «».
std::string withoutAllowedLatin(const std::string& text)
{
    static const std::regex allowed("town\\.fig|mars\\.dat|XFig|«[^»]*»");
    return std::regex_replace(text, allowed, "");
}

TEST(FaultTexts, EveryKindSaysSomethingInEnglishAndInRussian)
{
    for (std::size_t k = 0; k < faultKindCount; ++k) {
        const TownFault fault = sample(kindAt(k), 2);
        const std::string english = englishLine(fault);
        const std::string russian = russianLine(fault);
        // The lines name the file; each row must add its text to that.
        EXPECT_GT(english.size(), std::string("mars.dat:12: note: ").size()) << kindName(kindAt(k));
        EXPECT_GT(russian.size(), std::string("mars.dat, строка 12 (примечание): ").size())
            << kindName(kindAt(k));
        EXPECT_NE(english, russian) << kindName(kindAt(k));
    }
}

TEST(FaultTexts, RussianHasNoLatinLettersButNamesAndQuotedWords)
{
    static const std::regex latin("[A-Za-z]");
    for (std::size_t k = 0; k < faultKindCount; ++k) {
        for (const double value : sampleValues) {
            const std::string russian = russianLine(sample(kindAt(k), value));
            EXPECT_FALSE(std::regex_search(withoutAllowedLatin(russian), latin))
                << kindName(kindAt(k)) << ": " << russian;
        }
    }
}

TEST(FaultTexts, NotesSayNoteInEitherLanguage)
{
    for (std::size_t k = 0; k < faultKindCount; ++k) {
        TownFault fault = sample(kindAt(k), 2);
        fault.file = FaultFile::drawing;
        // The readers' lines name no line, and none of their kinds is a note.
        const bool located = englishLine(fault).starts_with("town.fig:12: ");
        EXPECT_EQ(englishLine(fault).starts_with("town.fig:12: note: "), located && fault.note())
            << kindName(kindAt(k));
        EXPECT_TRUE(located || !fault.note()) << kindName(kindAt(k));
        EXPECT_EQ(
            russianLine(fault).starts_with("town.fig, строка 12 (примечание): "), fault.note())
            << kindName(kindAt(k));
    }
}

// Russian lines of a few records as the checker makes them: a noun's form
// follows its count.
struct RussianCase {
    const char* name;
    TownFault fault;
    std::string expected;
};

class RussianLines : public testing::TestWithParam<RussianCase> {};

TEST_P(RussianLines, SayTheFaultInRussian)
{
    EXPECT_EQ(russianLine(GetParam().fault), GetParam().expected);
}

TownFault fewerRoutes(int routes)
{
    return {.file = FaultFile::routes,
        .line = 4,
        .kind = FaultKind::fewerRoutes,
        .numbers = faultNumbers(routes)};
}

INSTANTIATE_TEST_SUITE_P(Table, RussianLines,
    testing::Values(
        RussianCase {"OneRoute", fewerRoutes(1),
            "mars.dat, строка 4: в файле 1 маршрут; программа просмотра читает шесть и, если файл "
            "кончается раньше, не показывает ни одного"},
        RussianCase {"TwoRoutes", fewerRoutes(2),
            "mars.dat, строка 4: в файле 2 маршрута; программа просмотра читает шесть и, если файл "
            "кончается раньше, не показывает ни одного"},
        RussianCase {"FiveRoutes", fewerRoutes(5),
            "mars.dat, строка 4: в файле 5 маршрутов; программа просмотра читает шесть и, если "
            "файл кончается раньше, не показывает ни одного"},
        RussianCase {"Gap",
            {.file = FaultFile::routes,
                .line = 2,
                .kind = FaultKind::routeGap,
                .road = 2,
                .route = 1,
                .numbers = faultNumbers(63)},
            "mars.dat, строка 2: маршрут 1: у дорог 2 и 63 нет общего конца (разрыв)"},
        RussianCase {"QuotedWordOfTheFile",
            {.file = FaultFile::routes,
                .line = 1,
                .kind = FaultKind::octalNumber,
                .numbers = faultNumbers(8),
                .tokens = {"010"}},
            "mars.dat, строка 1: «010» будет прочитано как 8: из-за ведущего нуля число читается "
            "как восьмеричное"},
        // A longer word is quoted to its first 24 characters and "...".
        RussianCase {"LongQuotedWordIsCut",
            {.file = FaultFile::routes,
                .line = 1,
                .kind = FaultKind::octalNumber,
                .numbers = faultNumbers(8),
                .tokens = {faultToken("0123456701234567012345670123")}},
            "mars.dat, строка 1: «012345670123456701234567...» будет прочитано как 8: из-за "
            "ведущего нуля число читается как восьмеричное"},
        RussianCase {"QuotedWordOfTheLongestLengthIsWhole",
            {.file = FaultFile::routes,
                .line = 1,
                .kind = FaultKind::octalNumber,
                .numbers = faultNumbers(8),
                .tokens = {faultToken("012345670123456701234567")}},
            "mars.dat, строка 1: «012345670123456701234567» будет прочитано как 8: из-за "
            "ведущего нуля число читается как восьмеричное"},
        RussianCase {"Note",
            {.file = FaultFile::routes, .line = 7, .kind = FaultKind::numbersAfterSixthRoute},
            "mars.dat, строка 7 (примечание): после шестого маршрута есть ещё числа; программа "
            "просмотра читает шесть маршрутов и остальное пропускает"},
        RussianCase {"FileNotFound", {.file = FaultFile::drawing, .kind = FaultKind::fileNotFound},
            "town.fig: файл не найден"},
        RussianCase {"FileNotRegular",
            {.file = FaultFile::drawing, .kind = FaultKind::fileNotRegular},
            "town.fig: это не обычный файл, а устройство, канал или сокет: программа его не "
            "читает"},
        RussianCase {"FileTooLarge",
            {.file = FaultFile::routes,
                .kind = FaultKind::fileTooLarge,
                .numbers = faultNumbers(largestRouteFileBytes)},
            "mars.dat: файл больше 338688 байт, столько файл города занимать не может: программа "
            "его не читает"}),
    rowName);

// Where the viewer's readers stop: the kind of their fault and its line.
struct ReaderCase {
    const char* name;
    bool drawing;  // the drawing's reader; otherwise the routes'
    std::string text;
    FaultKind kind;
    int line;
};

class ReaderFaults : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderFaults, NameTheLineWhereTheReaderStops)
{
    const ReaderCase& row = GetParam();
    std::string text = row.text;
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(file, nullptr);
    std::vector<TownFault> faults;
    TownScene scene;
    RouteTable routes;
    const bool read
        = row.drawing ? readDrawing(file, scene, faults) : readRoutes(file, routes, faults);
    std::fclose(file);
    EXPECT_FALSE(read);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults.front().file, row.drawing ? FaultFile::drawing : FaultFile::routes);
    EXPECT_EQ(faults.front().kind, row.kind) << kindName(faults.front().kind);
    EXPECT_EQ(faults.front().line, row.line) << englishLine(faults.front());
}

std::string drawingUpTo(int lines)
{
    std::string text;
    const std::vector<std::string> shipped = EditedTown().fig;
    for (int n = 0; n < lines; ++n)
        text += shipped[static_cast<std::size_t>(n)] + "\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(Table, ReaderFaults,
    testing::Values(ReaderCase {"LetterOnTheSecondLine", false, "2 0 1\n3 4 x\n",
                        FaultKind::routeNumberUnread, 2},
        ReaderCase {"CountMissingAtTheEnd", false, "1 0\n1 0\n", FaultKind::routeCountUnread, 2},
        ReaderCase {"EndWithoutALineFeed", false, "1 0\n2 0", FaultKind::routeNumberUnread, 2},
        ReaderCase {"EmptyRouteFile", false, "", FaultKind::routeCountUnread, 1},
        ReaderCase {
            "HeaderCutShort", true, "#FIG 3.2\nLandscape\n", FaultKind::headerLineMissing, 2},
        // Block 0's header is line 12, its points line 13.
        ReaderCase {"LetterInABlock", true, drawingUpTo(12) + "\t 5480 680 x\n",
            FaultKind::blockPointUnread, 13},
        ReaderCase {
            "DrawingCutAfterTheMarkers", true, drawingUpTo(11), FaultKind::blockHeaderUnread, 11}),
    rowName);

}  // namespace
