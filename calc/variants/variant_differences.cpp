/*
 * Compares a variant's column with the form's. An input differs when its text differs or when the
 * switch of the box deciding on it differs. A result or departure cell holds the model's text,
 * followed by a signed difference in brackets. ResultCell and DepartureCell decide that a cell
 * differs by comparing texts, and only then compute the number through ResultDifferenceText or
 * DepartureDifferenceText. So equal texts never get a bracket, even where the values behind them
 * are not equal.
 */
#include "variant_differences.h"

#include "display_text.h"

#include <type_traits>
#include <variant>

// Linear search of CheckFields by the member each box decides. Gives null when no box decides on
// the field, and the first match when more than one does.
const CheckField* BoxDeciding(std::string CostInputs::*member)
{
    for (const CheckField& box : CheckFields())
        if (box.Decides == member)
            return &box;
    return nullptr;
}

bool InputDiffers(const InputField& field, const CostInputs& shown, const CostInputs& base)
{
    if (shown.*field.Member != base.*field.Member)
        return true;
    const CheckField* box = BoxDeciding(field.Member);
    // A field whose text matches is still marked when its deciding box is switched differently in
    // the two columns.
    return box && shown.*box->Member != base.*box->Member;
}

DifferenceCell ResultCell(
    const ResultField& field, const CostReport& report, const CostReport* base)
{
    DifferenceCell cell {report.*field.Text};
    // A null base leaves Differs false and the text without a bracket; otherwise only the texts
    // are compared.
    cell.Differs = base && report.*field.Text != base->*field.Text;
    if (cell.Differs)
        cell.Text += " (" + ResultDifferenceText(field, report, *base) + ")";
    return cell;
}

DifferenceCell DepartureCell(const ScheduleRow& row, const ScheduleRow* base)
{
    DifferenceCell cell {row.DepartureText};
    cell.Differs = base && row.DepartureText != base->DepartureText;
    if (cell.Differs)
        cell.Text += " (" + DepartureDifferenceText(row.Departure, base->Departure) + ")";
    return cell;
}

std::string ResultDifferenceText(
    const ResultField& field, const CostReport& report, const CostReport& base)
{
    // Each side's value is read through the field's member and taken to long double before
    // subtracting.
    const long double difference = ValueOf(field, report) - ValueOf(field, base);
    // The pattern of the model's own text for the result: whole roubles for
    // a count kept as an integer, one decimal for the extended one, two or
    // three for the rest.
    const std::string text = std::visit(
        [difference](auto member) -> std::string {
            using Member = decltype(member);
            // Two counts far apart may differ by more than a count holds.
            constexpr long double kCountLimit = 9.2e18L;
            // A count difference inside the limit is cast to int64 and written whole, so 120
            // against 95 gives "25" and then "+25". Beyond the limit the cast would not fit, so
            // the one-decimal pattern is used.
            if constexpr (std::is_same_v<Member, int64_t CostReport::*>)
                return difference > -kCountLimit && difference < kCountLimit
                    ? IntegerText(static_cast<int64_t>(difference))
                    : TextUpToOneDecimal(difference);
            else if constexpr (std::is_same_v<Member, long double CostReport::*>)
                return TextUpToOneDecimal(difference);
            else
                return TextTwoToThreeDecimals(difference);
        },
        field.Value);
    // Only a positive difference gets a "+" added; zero gets no sign.
    return difference > 0 ? "+" + text : text;
}

std::string DepartureDifferenceText(int32_t minutes, int32_t baseMinutes)
{
    // Widened to int64 before subtracting, so extreme int32 minutes cannot overflow. For example,
    // 480 against 540 gives -60.
    const int64_t difference = int64_t {minutes} - baseMinutes;
    const std::string text = HoursMinutesText(difference);
    return difference > 0 ? "+" + text : text;
}
