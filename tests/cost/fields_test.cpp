// The field table as its users reach it: every row can be found by each of
// its names (a name used twice would hide a field), and a result's value
// text reads back as the very number.

#include "fields.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

TEST(FieldTable, EveryInputFieldIsFoundByItsControlOptionAndMember)
{
    for (const InputField& field : InputFields()) {
        EXPECT_EQ(InputFieldByControl(field.Control), &field) << field.Control;
        EXPECT_EQ(InputFieldByOption(field.Option), &field) << field.Option;
        EXPECT_EQ(InputFieldOf(field.Member), &field) << field.Option;
        EXPECT_EQ(CheckFieldByOption(field.Option), nullptr) << field.Option;
    }
}

TEST(FieldTable, EveryCheckBoxIsFoundAndDecidesOnAField)
{
    std::set<std::string> decided;
    for (const CheckField& box : CheckFields()) {
        EXPECT_EQ(CheckFieldByControl(box.Control), &box) << box.Control;
        EXPECT_EQ(CheckFieldByOption(box.Option), &box) << box.Option;
        ASSERT_NE(InputFieldOf(box.Decides), nullptr) << box.Control;
        EXPECT_TRUE(decided.insert(InputFieldOf(box.Decides)->Control).second) << box.Control;
    }
}

TEST(FieldTable, EveryResultIsFoundByItsControlAndJsonKey)
{
    for (const ResultField& field : ResultFields()) {
        EXPECT_EQ(ResultFieldByControl(field.Control), &field) << field.Control;
        EXPECT_EQ(ResultFieldByJsonKey(field.JsonKey), &field) << field.JsonKey;
    }
}

TEST(FieldTable, OptionsAreFoundWithoutTheirDashesOnly)
{
    ASSERT_NE(InputFieldByOption("bus-count"), nullptr);
    EXPECT_EQ(InputFieldByOption("bus-count")->Member, &CostInputs::BusCount);
    EXPECT_EQ(InputFieldByOption("--bus-count"), nullptr);
    EXPECT_EQ(InputFieldByOption(""), nullptr);
    EXPECT_EQ(InputFieldByControl("Edit13"), nullptr);
}

// Values that need all their digits, or more than a double has.
CostReport ReportWithHardValues()
{
    CostReport report;
    report.Payment = 0.1 + 0.2;
    report.PaymentRecommendedA = INT64_MAX;
    report.PaymentRecommendedC = 1.0L / 3;
    report.TicketPrice = INT64_MIN;
    report.MoneyDay = 5e-324;
    report.MoneyMonth = 1.7976931348623157e308;
    return report;
}

TEST(ResultValueText, ReadsBackAsTheSameNumber)
{
    const CostReport report = ReportWithHardValues();
    for (const ResultField& field : ResultFields()) {
        const std::string text = ValueText(field, report);
        // Read back as the member's own type, as a JSON reader of that type would.
        std::visit(
            [&](auto member) {
                std::remove_cvref_t<decltype(report.*member)> back {};
                const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
                EXPECT_EQ(read.ptr, text.data() + text.size()) << field.JsonKey;
                EXPECT_EQ(back, report.*member) << field.JsonKey;
                EXPECT_EQ(static_cast<long double>(back), ValueOf(field, report)) << field.JsonKey;
            },
            field.Value);
    }
}

TEST(ResultValueText, IsTheShortestForm)
{
    CostReport report;
    report.Payment = 5.835688888888889;
    report.PaymentRecommendedC = 5.5L;
    report.TicketPrice = 140;
    EXPECT_EQ(ValueText(*ResultFieldByJsonKey("Payment"), report), "5.835688888888889");
    EXPECT_EQ(ValueText(*ResultFieldByJsonKey("PaymentRecommendedC"), report), "5.5");
    EXPECT_EQ(ValueText(*ResultFieldByJsonKey("TicketPrice"), report), "140");
    // An extended value keeps the digits a double would lose.
    report.PaymentRecommendedC = 1.0L / 3;
    EXPECT_EQ(
        ValueText(*ResultFieldByJsonKey("PaymentRecommendedC"), report), "0.33333333333333333334");
}

// A sweep keeps each column's last text: a kept text must be the one the
// value would get anew, whatever came before it in its column.
TEST(RememberedNumberTexts, GiveTheShortestTextOfEveryValueInTurn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rows of (a double column, an extended column): repeats, signed
    // zeros, NaNs, and an extended value a double cannot tell from 0.1.
    const std::vector<std::pair<double, long double>> rows = {
        {0.0, 0.1L},
        {0.0, 0.1L},
        {-0.0, 0.1L + 1e-19L},
        {0.0, -0.0L},
        {nan, -0.0L},
        {nan, 0.0L},
        {1e300, 0.0L},
        {1e300, 1.0L / 3},
        {0.1, 1.0L / 3},
        {-0.0, 0.1L},
    };
    RememberedNumberTexts texts;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        texts.StartRow();
        EXPECT_EQ(texts.Next(rows[k].first), ShortestNumberText(rows[k].first)) << "row " << k;
        EXPECT_EQ(texts.Next(rows[k].second), ShortestNumberText(rows[k].second)) << "row " << k;
    }
}

}  // namespace
