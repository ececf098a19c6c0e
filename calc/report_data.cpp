// The printable report's data from one Done calculation.

#include "report_data.h"

#include "display_text.h"
#include "fields.h"
#include "number_text.h"
#include "sweep.h"

namespace {

// Shown instead of the text of a field whose check box is cleared, since
// that text is not read.
constexpr char NotCountedText[] = "не учитывается";

// How far the bus-count chart reaches on either side of the proposal.
constexpr int64_t ChartReach = 3;

bool IsRead(const InputField& field, const CostInputs& inputs)
{
    for (const CheckField& box : CheckFields())
        if (box.Decides == field.Member && !(inputs.*box.Member))
            return false;
    return true;
}

}  // namespace

ReportChartPoint ChartPointOf(std::string xText, double x, const CostReport& report)
{
    return {std::move(xText), x, report.Payment, static_cast<double>(report.PaymentRecommendedA),
            static_cast<double>(report.PaymentRecommendedC)};
}

ReportData ReportForInputs(const CostInputs& inputs, const CostReport& report)
{
    ReportData data;
    for (const InputField& field : InputFields())
        data.Inputs.push_back(
            {field.Caption, IsRead(field, inputs) ? inputs.*field.Member : NotCountedText});
    data.Report = report;

    data.ChartAxisCaption = InputFieldOf(&CostInputs::BusCount)->Caption;
    const Reading<int32_t> proposal =
        ReadInteger(ProposeBusCount(inputs.Students, inputs.BusCapacity).text);
    if (!proposal.ok())
        return data;
    for (int64_t count = std::max<int64_t>(proposal.value - ChartReach, 1);
         count <= proposal.value + ChartReach; ++count) {
        CostInputs scenario = inputs;
        scenario.BusCount = IntegerText(count);
        const CalcResult result = ComputeScenario(scenario, true);
        if (result.outcome == CalcOutcome::Done)
            data.Chart.push_back(
                ChartPointOf(scenario.BusCount, static_cast<double>(count), result.report));
    }
    return data;
}
