#include "chart_layout.h"

#include <algorithm>
#include <map>
#include <optional>

#include "number_text.h"

namespace {

// When the texts are cut short, this many at most, so that each has more
// room.
constexpr int kMaxShortenedTexts = 5;
// Each text's room is its share of the plot less this on either side, and
// never more than the widest text: the last one is centred on a point
// near the plot's right edge, with only the chart's margin beyond it.
constexpr double kLabelPadding = 5;
constexpr double kWidestAxisText = 100;
// Numbers in an axis caption too wide for the plot are cut to this length.
constexpr std::size_t kLongestCaptionNumber = 16;

// The fares chart below this height has no room for its plot between the
// title, the axis texts and the legend. A sheet with room for both charts
// never gives it less, nor does one with the route timetable (some 450).
constexpr double kLeastFaresHeight = 400;
constexpr double kRoomForBothCharts = 900;
constexpr double kBarsShare = 0.4;  // of the charts' height, for the bars

const char kEllipsis[] = "…";

// The room for each of `texts` texts spread under the plot.
double TextRoom(double plotWidth, std::size_t texts)
{
    return std::min(
        kWidestAxisText, plotWidth / static_cast<double>(texts + 1) - 2 * kLabelPadding);
}

bool IsNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == ',';
}

// Digits and commas after an optional minus sign, as the swept fields'
// texts are written.
bool IsNumberText(std::string_view text)
{
    for (const std::string_view minus : {std::string_view("-"), std::string_view("−")})
        if (text.starts_with(minus)) {
            text.remove_prefix(minus.size());
            break;
        }
    return !text.empty() && std::all_of(text.begin(), text.end(), IsNumberCharacter);
}

// The labelled points' texts, each cut to the room of their number, or
// nothing when one cannot keep enough or two different ones come out alike.
std::optional<std::vector<std::string>> ShortenedTexts(const std::vector<ReportChartPoint>& points,
    const std::vector<std::size_t>& labelled, double plotWidth, const TextWidth& width)
{
    const double room = TextRoom(plotWidth, labelled.size());
    std::vector<std::string> texts;
    std::map<std::string, std::string_view> wholeOf;
    for (const std::size_t i : labelled) {
        const std::string_view whole = points[i].XText;
        std::string text = ShortenedText(whole, room, width);
        if (text.empty())
            return std::nullopt;
        if (const auto [seen, added] = wholeOf.emplace(text, whole);
            !added && seen->second != whole)
            return std::nullopt;
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace

std::vector<std::size_t> LabelledPoints(std::size_t count, int mostTexts)
{
    if (count == 0)
        return {};
    // Every how many points a text: no more than about mostTexts texts,
    // and where it can be, a step that lands on the last point as well.
    const int points = static_cast<int>(count);
    const int most = std::max(2, mostTexts);
    const int least = std::max(1, (points - 1 + most - 2) / (most - 1));
    int every = least;
    for (int step = least; step <= 2 * least; ++step)
        if ((points - 1) % step == 0) {
            every = step;
            break;
        }
    std::vector<std::size_t> labelled;
    for (int i = 0; i < points; i += every)
        labelled.push_back(static_cast<std::size_t>(i));
    // The last point is labelled too, in place of one that would crowd it:
    // one at most half a step before it.
    const std::size_t last = count - 1;
    if (labelled.back() != last) {
        if (labelled.size() > 1 && 2 * (last - labelled.back()) <= static_cast<std::size_t>(every))
            labelled.back() = last;
        else
            labelled.push_back(last);
    }
    return labelled;
}

std::string ShortenedText(std::string_view text, double room, const TextWidth& width)
{
    if (width(text) <= room)
        return std::string(text);
    const std::size_t count = CharacterCount(text);
    const bool number = IsNumberText(text);
    const auto kept = [&](std::size_t characters) {
        const std::size_t tail = number ? characters / 2 : 0;
        return std::string(CharacterSlice(text, 0, characters - tail)) + kEllipsis
            + std::string(CharacterSlice(text, count - tail, tail));
    };
    if (count <= kLeastKeptCharacters || width(kept(kLeastKeptCharacters)) > room)
        return {};
    // The most characters that fit, between the least and all but one.
    std::size_t fits = kLeastKeptCharacters;
    std::size_t tooMany = count;
    while (tooMany - fits > 1) {
        const std::size_t middle = fits + (tooMany - fits) / 2;
        if (width(kept(middle)) <= room)
            fits = middle;
        else
            tooMany = middle;
    }
    return kept(fits);
}

std::string WithShortNumbers(std::string_view text, std::size_t longest)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!IsNumberCharacter(text[at])) {
            out += text[at++];
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsNumberCharacter(text[end]))
            ++end;
        const std::string_view number = text.substr(at, end - at);
        if (number.size() > longest && longest >= 3) {
            const std::size_t tail = (longest - 1) / 2;
            out += number.substr(0, longest - 1 - tail);
            out += kEllipsis;
            out += number.substr(number.size() - tail);
        } else {
            out += number;
        }
        at = end;
    }
    return out;
}

FaresAxisLayout WholeFaresAxis(
    const std::vector<ReportChartPoint>& points, std::string_view caption)
{
    FaresAxisLayout layout;
    layout.Labelled = LabelledPoints(points.size(), kMaxAxisTexts);
    for (const std::size_t i : layout.Labelled)
        layout.Texts.push_back(points[i].XText);
    layout.Caption = caption;
    return layout;
}

FaresAxisLayout LayOutFaresAxis(const std::vector<ReportChartPoint>& points,
    std::string_view caption, double plotWidth, const TextWidth& width, bool cutWhole)
{
    FaresAxisLayout layout = WholeFaresAxis(points, caption);
    const auto leftOut = [&](ChartOmission why) {
        layout.Fit = ChartFit::LeftOut;
        layout.Omission = why;
        layout.Labelled.clear();
        layout.Texts.clear();
        return layout;
    };
    // Texts that differ only past a double's digits land on one place,
    // and the lines would stand upright there.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (!(points[i].X > points[i - 1].X))
            return leftOut(ChartOmission::PointsTooClose);

    if (!cutWhole)
        return layout;
    // A caption too wide for the plot would lose its end, and the range
    // with it: its long numbers are cut in the middle instead.
    if (width(caption) > plotWidth)
        layout.Caption = WithShortNumbers(caption, kLongestCaptionNumber);
    // As many whole texts as fit, fewer when they crowd each other.
    for (int most = kMaxAxisTexts; most >= 2; --most) {
        layout.Labelled = LabelledPoints(points.size(), most);
        const double room = TextRoom(plotWidth, layout.Labelled.size());
        layout.Texts.clear();
        for (const std::size_t i : layout.Labelled)
            layout.Texts.push_back(points[i].XText);
        if (std::all_of(layout.Texts.begin(), layout.Texts.end(),
                [&](const std::string& text) { return width(text) <= room; })) {
            layout.Fit = most == kMaxAxisTexts ? ChartFit::Whole : ChartFit::Thinned;
            return layout;
        }
    }
    // Cut in the middle, a few texts with room each; fewer while they
    // still come out too short or alike.
    for (int most = kMaxShortenedTexts; most >= 2; --most) {
        layout.Labelled = LabelledPoints(points.size(), most);
        if (auto texts = ShortenedTexts(points, layout.Labelled, plotWidth, width)) {
            layout.Fit = ChartFit::Shortened;
            layout.Texts = std::move(*texts);
            return layout;
        }
    }
    return leftOut(ChartOmission::TextsTooLong);
}

ChartsOnSheet PlaceCharts(double free, bool bars, bool fares)
{
    ChartsOnSheet sheet;
    // The bars need less height than the fares' lines with their legend.
    // Where long inputs leave too little room for both, the bars give way:
    // the table above holds their amounts.
    if (bars && fares && free >= kRoomForBothCharts) {
        sheet.BarsHeight = (free - kChartGap) * kBarsShare;
        sheet.FaresHeight = (free - kChartGap) * (1 - kBarsShare);
    } else if (fares) {
        sheet.FaresHeight = free;
    } else if (bars) {
        sheet.BarsHeight = free;
    }
    if (fares && sheet.FaresHeight < kLeastFaresHeight) {
        sheet.FaresHeight = 0;
        sheet.Fares = ChartOmission::NoRoom;
    }
    return sheet;
}

std::string LeftOutChartNote(ChartOmission why)
{
    const std::string chart = "График стоимости проезда не показан: ";
    switch (why) {
    case ChartOmission::None:
        return {};
    case ChartOmission::NoRoom:
        return chart + "длинные исходные данные заняли страницу.";
    case ChartOmission::PointsTooClose:
        return chart + "значения поля различаются лишь в дальних цифрах.";
    case ChartOmission::TextsTooLong:
        return chart + "подписи по оси слишком длинные, чтобы их различить.";
    }
    return {};
}
