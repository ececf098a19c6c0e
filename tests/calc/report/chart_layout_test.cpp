// How the report's charts are laid out, decided before anything is drawn:
// the texts are measured at a fixed width per character, as a monospaced
// font would give them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chart_layout.h"
#include "number_text.h"
#include "test_support.h"

namespace {

constexpr double kCharacterWidth = 7;
// About what the report's chart leaves for its plot on a sheet.
constexpr double kPlotWidth = 780;

double Monospaced(std::string_view text)
{
    return kCharacterWidth * static_cast<double>(CharacterCount(text));
}

std::string Zeros(std::size_t count)
{
    return std::string(count, '0');
}

// Points whose texts are given, at 1, 2, 3, ... unless places are given.
std::vector<ReportChartPoint> Points(
    const std::vector<std::string>& texts, std::vector<double> places = {})
{
    std::vector<ReportChartPoint> points;
    for (std::size_t k = 0; k < texts.size(); ++k)
        points.push_back(
            {texts[k], places.empty() ? static_cast<double>(k + 1) : places[k], 5.8, 6, 5.5});
    return points;
}

// The fuel price from -30 % to +30 % by 10 %, as every single report has.
std::vector<ReportChartPoint> Percents()
{
    std::vector<std::string> texts;
    std::vector<double> places;
    for (int percent = -30; percent <= 30; percent += 5) {
        texts.push_back(
            percent < 0 ? "−" + std::to_string(-percent) + " %" : std::to_string(percent) + " %");
        places.push_back(percent);
    }
    return Points(texts, places);
}

// Whole numbers from 0 by `step`, `count` of them, as a sweep writes them.
std::vector<ReportChartPoint> Steps(long long step, int count)
{
    std::vector<std::string> texts;
    for (int k = 0; k < count; ++k)
        texts.push_back(std::to_string(step * k));
    return Points(texts);
}

// Texts of hundreds of digits that differ in their first digits, as a
// sweep by a step with hundreds of decimals gives them.
std::vector<ReportChartPoint> LongDecimals()
{
    return Points({"14,2", "14,3" + Zeros(299) + "1", "14,4" + Zeros(299) + "2",
        "14,5" + Zeros(299) + "3", "14,6" + Zeros(299) + "4"});
}

struct AxisCase {
    const char* name;
    std::vector<ReportChartPoint> points;
    double plotWidth;
    bool cutWhole;  // the chart cut a text when every one was whole
    ChartFit fit;
    ChartOmission omission;
    std::vector<std::size_t> labelled;  // empty: not checked
};

const AxisCase kAxisCases[] = {
    {"EmptyChart", {}, kPlotWidth, false, ChartFit::Whole, ChartOmission::None, {}},
    {"OnePoint", Points({"450"}), kPlotWidth, false, ChartFit::Whole, ChartOmission::None, {0}},
    {"FuelPercents", Percents(), kPlotWidth, false, ChartFit::Whole, ChartOmission::None,
        {0, 2, 4, 6, 8, 10, 12}},
    // A hundred points of a short field: a dozen texts, the last included.
    {"ManyShortTexts", Steps(1, 101), kPlotWidth, false, ChartFit::Whole, ChartOmission::None,
        {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
    // Fourteen points: every second one has a text, and the last takes
    // the place of the one before it rather than crowd it.
    {"FourteenPoints", Steps(1, 14), kPlotWidth, false, ChartFit::Whole, ChartOmission::None,
        {0, 2, 4, 6, 8, 10, 13}},
    // Twelve digits each crowd eleven texts; six whole ones fit.
    {"TwelveDigitsThinned", Steps(100000000000, 11), kPlotWidth, true, ChartFit::Thinned,
        ChartOmission::None, {0, 2, 4, 6, 8, 10}},
    {"HundredsOfDigitsShortened", LongDecimals(), kPlotWidth, true, ChartFit::Shortened,
        ChartOmission::None, {}},
    // Huge amounts up the page take width from the plot: fewer texts.
    {"HugeAmountsNarrowThePlot", Steps(100000000000, 11), 600, true, ChartFit::Thinned,
        ChartOmission::None, {0, 5, 10}},
    // The chart cut a text, but not one of these: the caption or the
    // legend. The axis stays as it was.
    {"CutElsewhere", Percents(), kPlotWidth, true, ChartFit::Whole, ChartOmission::None,
        {0, 2, 4, 6, 8, 10, 12}},
    // While the chart cuts nothing, even long texts stay as they were.
    {"LongTextsTheChartDidNotCut", LongDecimals(), kPlotWidth, false, ChartFit::Whole,
        ChartOmission::None, {0, 1, 2, 3, 4}},
    // Texts that differ beyond a double's digits fall on one place.
    {"TextsOnOnePlace",
        Points({"14,2" + Zeros(300) + "1", "14,2" + Zeros(300) + "2"}, {14.2, 14.2}), kPlotWidth,
        false, ChartFit::LeftOut, ChartOmission::PointsTooClose, {}},
    {"PlacesFallingBack", Points({"3", "2", "1"}, {3, 2, 1}), kPlotWidth, false, ChartFit::LeftOut,
        ChartOmission::PointsTooClose, {}},
    // Differing only in the middle, the texts come out alike once cut.
    {"AlikeOnceCut",
        Points({"1" + Zeros(100) + "1" + Zeros(100), "1" + Zeros(100) + "2" + Zeros(100),
            "1" + Zeros(100) + "3" + Zeros(100)}),
        kPlotWidth, true, ChartFit::LeftOut, ChartOmission::TextsTooLong, {}},
    // Two points of one long name, as two variants may have: cut alike,
    // as they were alike whole.
    {"OneLongNameTwice",
        Points({"вариант " + Zeros(200), "вариант " + Zeros(200), "другой " + Zeros(200)}),
        kPlotWidth, true, ChartFit::Shortened, ChartOmission::None, {0, 1, 2}},
    // Too narrow a plot to keep enough of each text.
    {"PlotTooNarrow", LongDecimals(), 100, true, ChartFit::LeftOut, ChartOmission::TextsTooLong,
        {}},
};

class FaresAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(FaresAxis, KeepsTextsReadableOrLeavesTheChartOut)
{
    const AxisCase& row = GetParam();
    const FaresAxisLayout layout = LayOutFaresAxis(
        row.points, "Поле: от 1 до 2, шаг 1", row.plotWidth, Monospaced, row.cutWhole);
    EXPECT_EQ(layout.Fit, row.fit);
    EXPECT_EQ(layout.Omission, row.omission);
    if (!row.labelled.empty()) {
        EXPECT_EQ(layout.Labelled, row.labelled);
    }
    ASSERT_EQ(layout.Texts.size(), layout.Labelled.size());
    if (row.fit == ChartFit::LeftOut) {
        EXPECT_TRUE(layout.Labelled.empty());
        return;
    }
    if (!row.points.empty()) {
        // The first and last points are always marked, the rest in order.
        ASSERT_FALSE(layout.Labelled.empty());
        EXPECT_EQ(layout.Labelled.front(), 0u);
        EXPECT_EQ(layout.Labelled.back(), row.points.size() - 1);
    }
    const double room = row.plotWidth / static_cast<double>(layout.Labelled.size() + 1);
    std::map<std::string, std::string> wholeOf;
    for (std::size_t k = 0; k < layout.Labelled.size(); ++k) {
        if (k > 0) {
            EXPECT_LT(layout.Labelled[k - 1], layout.Labelled[k]);
        }
        const std::string& whole = row.points[layout.Labelled[k]].XText;
        const std::string& text = layout.Texts[k];
        // Texts cut alike only where they were alike whole.
        const auto [seen, added] = wholeOf.emplace(text, whole);
        EXPECT_EQ(seen->second, whole) << text;
        if (row.fit != ChartFit::Shortened) {
            // Whole texts fit their room, unless the chart never cut them.
            if (row.cutWhole) {
                EXPECT_LE(Monospaced(text), room) << text;
            }
            EXPECT_EQ(text, whole);
            continue;
        }
        // Cut in the middle: the start and the end of the number kept.
        EXPECT_LE(Monospaced(text), room) << text;
        if (text == whole)
            continue;
        const std::size_t cut = text.find("…");
        ASSERT_NE(cut, std::string::npos) << text;
        EXPECT_GE(CharacterCount(text) - 1, kLeastKeptCharacters) << text;
        EXPECT_TRUE(whole.starts_with(text.substr(0, cut))) << text;
        EXPECT_TRUE(whole.ends_with(text.substr(cut + std::string("…").size()))) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FaresAxis, testing::ValuesIn(kAxisCases), rowName);

// The caption is kept as written while it fits or the chart cuts nothing;
// wider than the plot, its long numbers are cut in the middle and every
// word stays.
TEST(FaresAxisCaption, LongNumbersAreCutOnlyWhenTheCaptionIsTooWide)
{
    const std::string prefix = "Цена одного литра бензина, руб: от ";
    const std::string shortCaption = prefix + "12 до 18, шаг 1";
    EXPECT_EQ(LayOutFaresAxis(Steps(1, 3), shortCaption, kPlotWidth, Monospaced, true).Caption,
        shortCaption);

    const std::string longCaption
        = prefix + "14,2 до 15,1" + Zeros(299) + "9, шаг 0,1" + Zeros(299) + "1";
    EXPECT_EQ(LayOutFaresAxis(Steps(1, 3), longCaption, kPlotWidth, Monospaced, false).Caption,
        longCaption);
    const std::string caption
        = LayOutFaresAxis(Steps(1, 3), longCaption, kPlotWidth, Monospaced, true).Caption;
    EXPECT_LE(Monospaced(caption), kPlotWidth) << caption;
    EXPECT_TRUE(caption.starts_with(prefix + "14,2 до 15,1")) << caption;
    EXPECT_NE(caption.find("9, шаг 0,1"), std::string::npos) << caption;
    EXPECT_TRUE(caption.ends_with("1")) << caption;
}

struct ShortenedCase {
    const char* name;
    std::string text;
    double room;
    std::string wanted;
};

const ShortenedCase kShortenedCases[] = {
    {"FitsAsItIs", "14,2", 28, "14,2"},
    {"CutInTheMiddle", "1234567890", 56, "1234…890"},
    {"KeepsTheLeastOnly", "1234567890", 49, "123…890"},
    {"TooLittleRoom", "1234567890", 48, ""},
    {"NoShorterThanTheLeast", "1234567", 42, ""},
    // Characters of several bytes are never split.
    {"MinusSignKept", "−1234567890", 56, "−123…890"},
    // A variant's name is known by its start.
    {"NameKeepsItsStart", "10 автобусов без кондуктора", 56, "10 авто…"},
    {"NameTooLittleRoom", "10 автобусов без кондуктора", 48, ""},
};

class ShortenedTextTable : public testing::TestWithParam<ShortenedCase> {};

TEST_P(ShortenedTextTable, KeepsWhatTellsTheTextApart)
{
    const ShortenedCase& row = GetParam();
    EXPECT_EQ(ShortenedText(row.text, row.room, Monospaced), row.wanted);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortenedTextTable, testing::ValuesIn(kShortenedCases), rowName);

struct ShortNumbersCase {
    const char* name;
    std::string text;
    std::string wanted;
};

const ShortNumbersCase kShortNumbersCases[] = {
    {"ShortNumbersKept", "от 12 до 18, шаг 1", "от 12 до 18, шаг 1"},
    {"LongNumberCut", "от 1234567890123 до 2", "от 1234…123 до 2"},
    {"DecimalCommaIsPartOfTheNumber", "шаг 0,0000000001", "шаг 0,00…001"},
    {"ExactlyTheLongestKept", "12345678", "12345678"},
};

class ShortNumbers : public testing::TestWithParam<ShortNumbersCase> {};

TEST_P(ShortNumbers, CutsOnlyNumbersLongerThanAllowed)
{
    EXPECT_EQ(WithShortNumbers(GetParam().text, 8), GetParam().wanted);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortNumbers, testing::ValuesIn(kShortNumbersCases), rowName);

struct PlaceCase {
    const char* name;
    double free;
    bool bars;
    bool fares;
    ChartsOnSheet wanted;
};

const PlaceCase kPlaceCases[] = {
    {"BothShareTheRoom", 1240, true, true, {480, 720, ChartOmission::None}},
    {"BothJustFit", 900, true, true, {344, 516, ChartOmission::None}},
    {"BarsGiveWay", 899, true, true, {0, 899, ChartOmission::None}},
    {"FaresAlone", 600, false, true, {0, 600, ChartOmission::None}},
    {"BarsAlone", 300, true, false, {300, 0, ChartOmission::None}},
    // The height that the route timetable leaves.
    {"FaresUnderRouteTimetable", 452, true, true, {0, 452, ChartOmission::None}},
    {"FaresJustFit", 400, true, true, {0, 400, ChartOmission::None}},
    {"FaresWithoutRoom", 399, true, true, {0, 0, ChartOmission::NoRoom}},
    {"NothingToDraw", 1500, false, false, {0, 0, ChartOmission::None}},
};

class ChartsPlaced : public testing::TestWithParam<PlaceCase> {};

TEST_P(ChartsPlaced, ShareTheSheetOrGiveWay)
{
    const PlaceCase& row = GetParam();
    const ChartsOnSheet sheet = PlaceCharts(row.free, row.bars, row.fares);
    EXPECT_DOUBLE_EQ(sheet.BarsHeight, row.wanted.BarsHeight);
    EXPECT_DOUBLE_EQ(sheet.FaresHeight, row.wanted.FaresHeight);
    EXPECT_EQ(sheet.Fares, row.wanted.Fares);
    // Each left-out chart has its own line, and a drawn one none.
    EXPECT_EQ(LeftOutChartNote(sheet.Fares).empty(), sheet.Fares == ChartOmission::None);
}

INSTANTIATE_TEST_SUITE_P(Table, ChartsPlaced, testing::ValuesIn(kPlaceCases), rowName);

}  // namespace
