#pragma once
// The month's cost by part, one row each: the breakdown's member, its JSON
// key and its caption in reports and charts. No Qt here.

#include "cost_model.h"

#include <array>

struct BreakdownPart {
    double CostBreakdown::*Member;
    const char* JsonKey;
    const char* Caption;
};

// The heading of the month's cost by part.
inline constexpr char BreakdownHeading[] = "Затраты в месяц";

inline constexpr std::array<BreakdownPart, 4> BreakdownParts{{
    {&CostBreakdown::Fuel, "Fuel", "Топливо"},
    {&CostBreakdown::Drivers, "Drivers", "Зарплата водителей"},
    {&CostBreakdown::Conductors, "Conductors", "Зарплата кондукторов"},
    {&CostBreakdown::Depreciation, "Depreciation", "Амортизация"},
}};
