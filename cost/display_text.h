#pragma once
// Display texts of the results: decimal comma, no digit grouping, no "-0".
// Decimal patterns first write the value with 18 significant digits (ties to
// even) and then cut to the pattern's decimals with halves away from zero.

#include <cstdint>
#include <string>

// Pattern "0.00#": at least one integer digit, two decimals, and a third one
// only when it is not 0 (5 -> "5,00", 0.0625 -> "0,063").
std::string TextTwoToThreeDecimals(long double value);

// Pattern "0.#": the integer digits and one decimal only when it is not 0
// (5.5 -> "5,5", 6 -> "6").
std::string TextUpToOneDecimal(long double value);

// Plain decimal integer with a leading "-" when negative.
std::string IntegerText(int64_t value);

// Minutes after midnight as hours, colon, minutes, without leading zeros and
// without wrapping at 24 hours (485 -> "8:5", 1789 -> "29:49"). A negative
// count is "-" and the text of its magnitude (-115 -> "-1:55").
std::string ClockText(int64_t minutes);

// The same clock with the minutes always in two digits, as programs and
// spreadsheets read a time (485 -> "8:05", -115 -> "-1:55").
std::string HoursMinutesText(int64_t minutes);
void AppendHoursMinutes(std::string& out, int64_t minutes);

// The currency word of every money amount.
inline constexpr char kRoublesUnit[] = "руб";

// A money text: the number's text, a blank and the currency word.
std::string WithRoubles(const std::string& number);
