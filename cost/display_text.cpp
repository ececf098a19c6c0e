#include "display_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kSignificantDigits = 18;

// A value cut to a fixed number of decimals: its sign and the digits of
// value * 10^decimals, at least decimals + 1 of them.
struct CutValue {
    bool negative = false;
    std::string digits;
};

// The 18 significant digits of |value| (correctly rounded, ties to even, as
// the C library prints) and the decimal exponent of the first one.
void SignificantDigitsOf(long double magnitude, std::string& digits, int& exponent)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
    // "d.ddd…e±xx"; the decimal point may follow the locale, so skip any
    // non-digit before the exponent.
    digits.clear();
    const char* p = buffer;
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

// Increments a string of decimal digits, growing it on a carry out.
void AddOneToLastDigit(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

CutValue CutToDecimals(long double value, int decimals)
{
    std::string significant;
    int exponent = 0;
    SignificantDigitsOf(std::fabs(value), significant, exponent);

    // Number of significant digits that lie before the cut.
    const long cut = static_cast<long>(exponent) + 1 + decimals;
    CutValue result;
    if (cut > 0) {
        result.digits = significant.substr(
            0, static_cast<std::size_t>(std::min<long>(cut, kSignificantDigits)));
        if (cut > kSignificantDigits)
            result.digits.append(static_cast<std::size_t>(cut - kSignificantDigits), '0');
    }
    const bool roundsUp
        = cut >= 0 && cut < kSignificantDigits && significant[static_cast<std::size_t>(cut)] >= '5';
    if (roundsUp)
        AddOneToLastDigit(result.digits);
    if (result.digits.size() < static_cast<std::size_t>(decimals) + 1)
        result.digits.insert(0, decimals + 1 - result.digits.size(), '0');

    const bool isZero = result.digits.find_first_not_of('0') == std::string::npos;
    result.negative = std::signbit(value) && !isZero;
    return result;
}

// Integer part of a cut value, without leading zeros but at least "0".
std::string IntegerPart(const CutValue& cut, int decimals)
{
    const std::string_view whole(cut.digits.data(), cut.digits.size() - decimals);
    const std::size_t first = whole.find_first_not_of('0');
    std::string text = cut.negative ? "-" : "";
    text.append(first == std::string_view::npos ? "0" : whole.substr(first));
    return text;
}

// Infinities and NaN cannot reach a report, but a text must never be garbage.
const char* NonFiniteText(long double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

void AppendClock(std::string& out, int64_t minutes, bool twoDigitMinutes)
{
    // Through the unsigned magnitude, so that even INT64_MIN has one.
    const uint64_t magnitude = minutes < 0 ? uint64_t {0} - static_cast<uint64_t>(minutes)
                                           : static_cast<uint64_t>(minutes);
    char buffer[32];
    char* end = buffer;
    if (minutes < 0)
        *end++ = '-';
    end = std::to_chars(end, buffer + sizeof buffer, magnitude / 60).ptr;
    *end++ = ':';
    if (twoDigitMinutes && magnitude % 60 < 10)
        *end++ = '0';
    end = std::to_chars(end, buffer + sizeof buffer, magnitude % 60).ptr;
    out.append(buffer, end);
}

}  // namespace

std::string TextTwoToThreeDecimals(long double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    const CutValue cut = CutToDecimals(value, 3);
    std::string text = IntegerPart(cut, 3) + ',' + cut.digits.substr(cut.digits.size() - 3, 2);
    if (cut.digits.back() != '0')
        text += cut.digits.back();
    return text;
}

std::string TextUpToOneDecimal(long double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    const CutValue cut = CutToDecimals(value, 1);
    std::string text = IntegerPart(cut, 1);
    if (cut.digits.back() != '0')
        text.append(",").push_back(cut.digits.back());
    return text;
}

std::string IntegerText(int64_t value)
{
    return std::to_string(value);
}

std::string ClockText(int64_t minutes)
{
    std::string text;
    AppendClock(text, minutes, false);
    return text;
}

void AppendHoursMinutes(std::string& out, int64_t minutes)
{
    AppendClock(out, minutes, true);
}

std::string HoursMinutesText(int64_t minutes)
{
    std::string text;
    AppendHoursMinutes(text, minutes);
    return text;
}

std::string WithRoubles(const std::string& number)
{
    return number + " " + kRoublesUnit;
}
