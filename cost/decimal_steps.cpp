/*
 * Builds exact decimal ranges from number texts and walks them on digit strings, without binary
 * arithmetic. MakeDecimalRange splits FROM, TO and STEP at the comma and rescales all three to one
 * common scale, giving a sign flag and an unsigned magnitude string for each. It rejects a step
 * that is not above zero or FROM above TO, then counts the values by halving over multiples of
 * STEP. RangeStart and StepForward move a cursor through the range by string addition and
 * subtraction, and AppendDecimalText puts the scale back into the printed text.
 */
#include "decimal_steps.h"

#include <algorithm>
#include <cstdint>

namespace {

// A number text split into its parts: "-12,50" -> negative, "12", "5".
struct NumberParts {
    bool Negative = false;
    std::string_view Whole;
    std::string_view Fraction;  // without trailing zeros
};

// Only a first character of '-' or '+' is taken as the sign. The whole part keeps any leading
// zeros, which ScaledMagnitude strips later. Without a comma the whole text is the whole part and
// the fraction stays empty.
NumberParts SplitNumber(std::string_view text)
{
    NumberParts parts;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        parts.Negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t comma = text.find(',');
    parts.Whole = text.substr(0, comma);
    if (comma != std::string_view::npos)
        parts.Fraction = text.substr(comma + 1);
    // Cutting trailing zeros keeps the scale small: "12,50" has fraction "5", so 12,50..13 by 1
    // gets scale 1, not 2.
    while (!parts.Fraction.empty() && parts.Fraction.back() == '0')
        parts.Fraction.remove_suffix(1);
    return parts;
}

void StripLeadingZeros(std::string& digits)
{
    // For an all-zero string find_first_not_of gives npos, so the min with size erases everything
    // and zero becomes the empty string.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
}

// The magnitude in units of 10^-scale (scale is at least the fraction's length).
std::string ScaledMagnitude(const NumberParts& parts, std::size_t scale)
{
    std::string digits(parts.Whole);
    digits += parts.Fraction;
    // Pads up to the scale: "12,5" at scale 2 gives "12" + "5" + "0" = "1250".
    digits.append(scale - parts.Fraction.size(), '0');
    StripLeadingZeros(digits);
    return digits;
}

int CompareMagnitudes(const std::string& a, const std::string& b)
{
    // Both strings have no leading zeros, so the longer one is larger ("99" < "100") and equal
    // lengths compare digit by digit as text.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

void AddTo(std::string& a, const std::string& b)
{
    // Padding a to b's length lets one loop walk both from the right. The top padded digit
    // receives b's leading nonzero digit, so no leading zero is left behind.
    if (a.size() < b.size())
        a.insert(0, b.size() - a.size(), '0');
    int carry = 0;
    std::size_t j = b.size();
    for (std::size_t i = a.size(); i-- > 0;) {
        // Once b's digits are used up and no carry remains, the higher digits of a are final, so
        // 1000 + 5 touches only the last digit.
        if (j == 0 && carry == 0)
            return;
        const int digit = (a[i] - '0') + carry + (j > 0 ? b[--j] - '0' : 0);
        carry = digit >= 10;
        a[i] = static_cast<char>('0' + digit % 10);
    }
    // A carry out of the top digit grows the number: 95 + 7 leaves "02" with a carry, then becomes
    // "102".
    if (carry != 0)
        a.insert(0, 1, '1');
}

// a - b for a >= b.
std::string Difference(const std::string& a, const std::string& b)
{
    std::string out = a;
    int borrow = 0;
    std::size_t j = b.size();
    for (std::size_t i = out.size(); i-- > 0;) {
        // With a >= b the final borrow is zero. (digit + 10) % 10 maps -10..9 back to one digit,
        // so 3 - 7 gives 6 with a borrow.
        int digit = (out[i] - '0') - borrow - (j > 0 ? b[--j] - '0' : 0);
        borrow = digit < 0;
        out[i] = static_cast<char>('0' + (digit + 10) % 10);
    }
    // Leading zeros appear when the top digits cancel ("105" - "98" = "007"), and equal inputs
    // give the empty string, which is zero.
    StripLeadingZeros(out);
    return out;
}

std::string Times(const std::string& a, uint64_t factor)
{
    std::string out = a;
    uint64_t carry = 0;
    for (std::size_t i = out.size(); i-- > 0;) {
        const uint64_t product = static_cast<uint64_t>(out[i] - '0') * factor + carry;
        out[i] = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    // The carry left after the top digit can span several digits: "5" times 1000 writes 0 with
    // carry 500, then 0, 0, 5 in front, giving "5000".
    for (; carry != 0; carry /= 10)
        out.insert(0, 1, static_cast<char>('0' + carry % 10));
    // A zero factor turns every digit into '0', which this strips to the empty magnitude.
    StripLeadingZeros(out);
    return out;
}

// Signed comparison of (negative, magnitude) pairs; zero has no sign.
int CompareSigned(bool aNegative, const std::string& a, bool bNegative, const std::string& b)
{
    // A negative flag on an empty magnitude is dropped, so "-0" compares equal to "0".
    aNegative = aNegative && !a.empty();
    bNegative = bNegative && !b.empty();
    if (aNegative != bNegative)
        return aNegative ? -1 : 1;
    const int byMagnitude = CompareMagnitudes(a, b);
    // For two negatives the larger magnitude is the smaller value, so the order flips.
    return aNegative ? -byMagnitude : byMagnitude;
}

}  // namespace

DecimalRangeResult MakeDecimalRange(
    std::string_view from, std::string_view to, std::string_view step, int64_t limit)
{
    const NumberParts fromParts = SplitNumber(from);
    const NumberParts toParts = SplitNumber(to);
    const NumberParts stepParts = SplitNumber(step);
    // The common scale is the longest fraction: 12..13 by 0,1 gives scale 1 and magnitudes 120,
    // 130 and 1, so every value is a whole number of tenths.
    const std::size_t scale
        = std::max({fromParts.Fraction.size(), toParts.Fraction.size(), stepParts.Fraction.size()});

    DecimalRangeResult result;
    DecimalRange& range = result.Range;
    range.Scale = scale;
    range.FromNegative = fromParts.Negative;
    range.From = ScaledMagnitude(fromParts, scale);
    range.Step = ScaledMagnitude(stepParts, scale);
    // TO is not stored in the range; only the count derived from it is kept.
    const std::string last = ScaledMagnitude(toParts, scale);

    // The step is tested as a magnitude first, so "0,00" and "-0" both fail as zero.
    if (range.Step.empty() || stepParts.Negative) {
        result.Error = "the step must be above zero";
        return result;
    }
    if (CompareSigned(range.FromNegative, range.From, toParts.Negative, last) > 0) {
        result.Error = "FROM is above TO";
        return result;
    }
    // The span TO - FROM, not negative here.
    const bool fromBelowZero = range.FromNegative && !range.From.empty();
    const bool toBelowZero = toParts.Negative && !last.empty();
    std::string span;
    // With FROM below zero and TO not, the span crosses zero and is the sum of the magnitudes:
    // -1,5..2 gives 15 + 20 = 35 tenths. With both below zero FROM has the larger magnitude.
    // Otherwise both are at least zero and TO's magnitude is the larger.
    if (fromBelowZero && !toBelowZero) {
        span = range.From;
        AddTo(span, last);
    } else if (fromBelowZero) {
        span = Difference(range.From, last);
    } else {
        span = Difference(last, range.From);
    }

    // Count - 1 is the largest q with q * STEP <= span; find it by halving.
    const uint64_t cap = static_cast<uint64_t>(std::max<int64_t>(limit, 0));
    // If cap steps still fit in the span, counting stops there with cap + 1 values and no search.
    // A limit of 0 or less makes cap 0, whose product is the empty zero and always fits, so Count
    // is 1.
    if (CompareMagnitudes(Times(range.Step, cap), span) <= 0) {
        range.Count = static_cast<int64_t>(cap) + 1;
        return result;
    }
    // low = 0 keeps the invariant because 0 <= span, and high = cap keeps it because the check
    // above failed.
    uint64_t low = 0, high = cap;  // low * STEP <= span < high * STEP
    // Ends with high = low + 1, so low is the largest fitting multiple. For example, span 10 and
    // step 1 give low 10 and Count 11: 12, 12,1, ..., 13.
    while (high - low > 1) {
        const uint64_t middle = low + (high - low) / 2;
        if (CompareMagnitudes(Times(range.Step, middle), span) <= 0)
            low = middle;
        else
            high = middle;
    }
    range.Count = static_cast<int64_t>(low) + 1;
    return result;
}

DecimalCursor RangeStart(const DecimalRange& range)
{
    // A start of "-0" begins as non-negative, so StepForward adds to it instead of subtracting.
    return {range.FromNegative && !range.From.empty(), range.From};
}

void StepForward(const DecimalRange& range, DecimalCursor& cursor)
{
    // A value that is not below zero only grows, by plain addition.
    if (!cursor.Negative) {
        AddTo(cursor.Magnitude, range.Step);
        return;
    }
    // A negative value moves toward zero. While its magnitude exceeds STEP it stays negative and
    // shrinks. Otherwise it reaches or crosses zero: -0,1 plus 0,3 gives 3 - 1 = 2 tenths,
    // positive, and -0,3 plus 0,3 gives the empty zero with no sign.
    const int order = CompareMagnitudes(cursor.Magnitude, range.Step);
    if (order > 0) {
        cursor.Magnitude = Difference(cursor.Magnitude, range.Step);
    } else {
        cursor.Magnitude = Difference(range.Step, cursor.Magnitude);
        cursor.Negative = false;
    }
}

void AppendDecimalText(const DecimalRange& range, const DecimalCursor& cursor, std::string& out)
{
    const std::string& digits = cursor.Magnitude;
    // Zero is written before the sign is looked at, so no "-0" can appear.
    if (digits.empty()) {
        out += '0';
        return;
    }
    if (cursor.Negative)
        out += '-';
    const std::size_t scale = range.Scale;
    // The digits before the last `scale` ones are the whole part. A magnitude no longer than the
    // scale has whole part 0.
    if (digits.size() > scale)
        out.append(digits, 0, digits.size() - scale);
    else
        out += '0';
    // The fraction: leading zeros that the magnitude leaves out, then its
    // last `scale` digits, without trailing zeros.
    const std::size_t fractionDigits = std::min(digits.size(), scale);
    std::size_t kept = fractionDigits;
    // Walks back from the end past trailing zeros: "1210" at scale 2 has fraction "10" and keeps 1
    // digit, giving "12,1".
    while (kept > 0 && digits[digits.size() - fractionDigits + kept - 1] == '0')
        --kept;
    if (kept == 0)
        return;
    out += ',';
    // A magnitude shorter than the scale lacks the fraction's leading zeros: "5" at scale 2 gets
    // one '0' back and prints "0,05".
    out.append(scale - fractionDigits, '0');
    out.append(digits, digits.size() - fractionDigits, kept);
}
