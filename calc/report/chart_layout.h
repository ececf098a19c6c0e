#pragma once
// How the report's charts are laid out on the sheet, decided from the data
// and the sizes before anything is painted: whether the fares chart keeps
// its texts whole, shows fewer of them, cuts them in the middle, or is left
// out with a note in its place.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report_data.h"

// How the fares chart's horizontal axis is shown.
enum class ChartFit {
    Whole,      // every text as it always was
    Thinned,    // fewer texts, each whole
    Shortened,  // a few texts, each cut in the middle
    LeftOut,    // no chart: a note in its place
};

// Why a chart is left out.
enum class ChartOmission {
    None,
    NoRoom,          // the inputs leave too little of the sheet
    PointsTooClose,  // the texts differ only beyond what the chart can place
    TextsTooLong,    // even cut down, the texts would not tell the points apart
};

// The width of a text in the units of the room it is given.
using TextWidth = std::function<double(std::string_view)>;

// The fares chart's horizontal axis: the points given a text and the texts
// as drawn, and the axis caption as drawn.
struct FaresAxisLayout {
    ChartFit Fit = ChartFit::Whole;
    ChartOmission Omission = ChartOmission::None;
    std::vector<std::size_t> Labelled;  // indices of the points, rising
    std::vector<std::string> Texts;     // one per labelled point
    std::string Caption;
};

// About this many texts of the varied field under the fares chart.
inline constexpr int kMaxAxisTexts = 12;

// Which of `count` points get a text when about `mostTexts` of them may:
// evenly spread, the first and the last always among them.
std::vector<std::size_t> LabelledPoints(std::size_t count, int mostTexts);

// The text cut in the middle to fit `room`, its start and end kept about
// evenly around "…"; the text itself when it fits, and empty when fewer
// than kLeastKeptCharacters would remain.
std::string MiddleShortened(std::string_view text, double room, const TextWidth& width);
inline constexpr std::size_t kLeastKeptCharacters = 6;

// The text with each number longer than `longest` characters cut in the
// middle to that length; every other character as it was.
std::string WithShortNumbers(std::string_view text, std::size_t longest);

// The axis as it always was: about kMaxAxisTexts texts, whole, and the
// caption as given.
FaresAxisLayout WholeFaresAxis(
    const std::vector<ReportChartPoint>& points, std::string_view caption);

// Lays out the axis under a plot `plotWidth` wide, the texts measured by
// `width`, given the axis caption (the varied field and its range).
// `cutWhole`: the chart, laid out with every text whole, had to cut one
// short; while it need not, the axis stays as it always was.
FaresAxisLayout LayOutFaresAxis(const std::vector<ReportChartPoint>& points,
    std::string_view caption, double plotWidth, const TextWidth& width, bool cutWhole);

// The charts' heights on the sheet, given the height left under the tables
// and which charts have something to draw. A height of 0: not drawn.
struct ChartsOnSheet {
    double BarsHeight = 0;
    double FaresHeight = 0;
    ChartOmission Fares = ChartOmission::None;  // NoRoom: the note instead
};
ChartsOnSheet PlaceCharts(double free, bool bars, bool fares);

// Between the two charts, in tenths of a millimetre.
inline constexpr double kChartGap = 40;

// The one line that stands in place of a left-out chart (UTF-8).
std::string LeftOutChartNote(ChartOmission why);
