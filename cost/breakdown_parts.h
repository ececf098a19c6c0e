#pragma once
// The month's cost by part, one row each: the breakdown's member, its JSON
// key and its caption in reports and charts; and how a part is written
// where people read it. No Qt here.

#include "cost_model.h"
#include "display_text.h"
#include "fields.h"

#include <array>
#include <string>

struct BreakdownPart {
    BreakdownAmount CostBreakdown::*Member;
    const char* JsonKey;
    const char* Caption;
};

// The heading of the month's cost by part.
inline constexpr char BreakdownHeading[] = "Затраты в месяц";

inline constexpr std::array<BreakdownPart, 4> kBreakdownParts {{
    {&CostBreakdown::Fuel, "Fuel", "Топливо"},
    {&CostBreakdown::Drivers, "Drivers", "Зарплата водителей"},
    {&CostBreakdown::Conductors, "Conductors", "Зарплата кондукторов"},
    {&CostBreakdown::Depreciation, "Depreciation", "Амортизация"},
}};

// Written in place of a part that a double cannot hold.
inline constexpr char AbsentPartText[] = "—";

// A part as the shortest text that reads back as the same number, or
// `absent` (JSON's null, an empty CSV cell).
inline std::string BreakdownNumberText(const BreakdownAmount& amount, const char* absent)
{
    return amount ? ShortestNumberText(*amount) : std::string(absent);
}

// A part as a money text ("27025,44 руб"), or the dash when it is absent.
inline std::string PartMoneyText(const BreakdownAmount& amount)
{
    return amount ? WithRoubles(TextTwoToThreeDecimals(*amount)) : std::string(AbsentPartText);
}

// Shares of the month mean something only when every part is there and
// none is negative, and the month is above 0.
inline bool SharesAreMeaningful(const CostReport& report)
{
    if (!(report.MoneyMonth > 0))
        return false;
    for (const BreakdownPart& part : kBreakdownParts) {
        const BreakdownAmount& amount = report.Breakdown.*part.Member;
        if (!amount || *amount < 0)
            return false;
    }
    return true;
}

// A part's share of the month in percent, "0.#" ("42,9 %"); only for a
// report whose shares are meaningful.
inline std::string PartShareText(const CostReport& report, const BreakdownAmount& amount)
{
    return TextUpToOneDecimal(*amount / static_cast<long double>(report.MoneyMonth) * 100) + " %";
}
