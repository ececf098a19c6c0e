// The printable report's data from one Done calculation.

#include "report_data.h"

#include "display_text.h"
#include "fields.h"
#include "number_text.h"

#include <ctime>

namespace {

// Shown instead of the text of a field whose check box is cleared, since
// that text is not read.
constexpr char kNotCountedText[] = "не учитывается";

// The fuel-price chart: this far below and above the price typed, in steps
// of this many percent.
constexpr int ChartReachPercent = 30;
constexpr int ChartStepPercent = 5;

// Longer input texts are shown in words; every number a double can hold
// written out in full stays below it.
constexpr std::size_t LongestInputShown = 400;

bool IsRead(const InputField& field, const CostInputs& inputs)
{
    for (const CheckField& box : CheckFields())
        if (box.Decides == field.Member && !(inputs.*box.Member))
            return false;
    return true;
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[16] = "";
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

// A count with its thousands set apart by blanks: 60000 -> "60 000".
std::string GroupedCount(std::size_t count)
{
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, " ");
    return digits;
}

// The decimal text multiplied by percent / 100, exactly, on its digits:
// "14,2" at 70 gives "9,94". The text is a well-formed decimal.
std::string ScaledDecimalText(const std::string& text, int percent)
{
    DecimalRange range;
    DecimalCursor value;
    std::string digits;
    bool fraction = false;
    for (const char c : text) {
        if (c == '-')
            value.Negative = true;
        else if (c == ',')
            fraction = true;
        else if (c >= '0' && c <= '9') {
            digits += c;
            range.Scale += fraction ? 1 : 0;
        }
    }
    range.Scale += 2;
    // Schoolbook multiplication by a small factor, least significant first.
    std::string product;
    int carry = 0;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        const int n = (*digit - '0') * percent + carry;
        product.insert(product.begin(), static_cast<char>('0' + n % 10));
        carry = n / 10;
    }
    for (; carry > 0; carry /= 10)
        product.insert(product.begin(), static_cast<char>('0' + carry % 10));
    const std::size_t first = product.find_first_not_of('0');
    value.Magnitude = first == std::string::npos ? std::string() : product.substr(first);
    std::string out;
    AppendDecimalText(range, value, out);
    return out;
}

std::string PercentText(int percent)
{
    return (percent > 0 ? "+" : "") + std::to_string(percent) + " %";
}

// The bus count's caption, marking the count in use as the program's
// proposal or naming the proposal beside it.
std::string BusCountCaption(const InputField& field, const CostInputs& inputs)
{
    const TextResult proposal = ProposeBusCount(inputs.Students, inputs.BusCapacity);
    const Reading<int32_t> proposed = ReadInteger(proposal.Text);
    const Reading<int32_t> used = ReadInteger(inputs.BusCount);
    const std::string caption = field.Caption;
    if (!proposal.Ok() || !proposed.Ok() || !used.Ok())
        return caption;
    if (proposed.Value == used.Value)
        return caption + " (предложено программой)";
    return caption + " (программа предлагает " + proposal.Text + ")";
}

}  // namespace

std::string SweptInputText(std::string_view range)
{
    return "перебор " + std::string(range);
}

std::string InputTableText(const std::string& text)
{
    if (CharacterCount(text) <= LongestInputShown)
        return text;
    std::size_t digits = 0;
    bool number = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (!(c == ',' || (i == 0 && (c == '-' || c == '+'))))
            number = false;
    }
    if (!number) {
        const std::size_t characters = CharacterCount(text);
        return "(текст из " + GroupedCount(characters)
            + (characters % 10 == 1 && characters % 100 != 11 ? " знака)" : " знаков)");
    }
    std::string kind = "число";
    if (text.find(',') != std::string::npos)
        kind = "дробное " + kind;
    if (text.starts_with("-"))
        kind = "отрицательное " + kind;
    return "(" + kind + " из " + GroupedCount(digits)
        + (digits % 10 == 1 && digits % 100 != 11 ? " цифры)" : " цифр)");
}

ReportChartPoint ChartPointOf(std::string xText, double x, const CostReport& report)
{
    return {std::move(xText), x, report.Payment, static_cast<double>(report.PaymentRecommendedA),
        static_cast<double>(report.PaymentRecommendedC)};
}

std::string SweepChartCaption(const SweepAxis& axis)
{
    std::string first, last;
    ForEachAxisText(axis, [&](const std::string& text) {
        if (first.empty())
            first = text;
        last = text;
    });
    DecimalRange stepRange = axis.Range;
    std::string step;
    AppendDecimalText(stepRange, DecimalCursor {false, axis.Range.Step}, step);
    const bool minutes = axis.Field->Filter == KeyFilterKind::Time;
    return std::string(axis.Field->Caption) + ": от " + first + " до " + last + ", шаг " + step
        + (minutes ? " мин" : "");
}

std::vector<ReportInputLine> ReportInputLines(const CostInputs& inputs)
{
    std::vector<ReportInputLine> lines;
    for (const InputField& field : InputFields()) {
        const bool busCount = field.Member == &CostInputs::BusCount;
        lines.push_back({busCount ? BusCountCaption(field, inputs) : field.Caption,
            IsRead(field, inputs) ? InputTableText(inputs.*field.Member) : kNotCountedText});
    }
    return lines;
}

ReportData ReportWithoutFares(const CostInputs& inputs, const CostReport& report)
{
    ReportData data;
    data.Date = Today();
    data.Inputs = ReportInputLines(inputs);
    data.Report = report;
    return data;
}

ReportData ReportForInputs(const CostInputs& inputs, const CostReport& report)
{
    ReportData data = ReportWithoutFares(inputs, report);

    // Varying the bus count would keep a mileage worked out for another
    // count; the fuel price leaves every other input valid.
    data.ChartAxisCaption = std::string(InputFieldOf(&CostInputs::FuelPrice)->Caption)
        + ", % от введённой: от " + PercentText(-ChartReachPercent) + " до "
        + PercentText(ChartReachPercent) + ", шаг " + std::to_string(ChartStepPercent) + " %";
    for (int percent = -ChartReachPercent; percent <= ChartReachPercent;
         percent += ChartStepPercent) {
        CostInputs scenario = inputs;
        scenario.FuelPrice = ScaledDecimalText(inputs.FuelPrice, 100 + percent);
        const CalcResult result = ComputeScenario(scenario, true);
        if (result.Outcome == CalcOutcome::Done)
            data.Chart.push_back(ChartPointOf(PercentText(percent), percent, result.Report));
    }
    return data;
}
