#pragma once
// Exact decimal ranges over field texts: FROM, FROM + STEP, ... up to TO,
// stepped on decimal digits so that 12..13 by 0,1 gives "12", "12,1", ...,
// "13" and never a binary rounding. Any number of digits.

#include <cstdint>
#include <string>
#include <string_view>

// A range whose values are whole multiples of 10^-Scale. Magnitudes are
// decimal digit strings, most significant first, without leading zeros
// (the empty string is zero).
struct DecimalRange {
    std::size_t Scale = 0;
    bool FromNegative = false;
    std::string From;
    std::string Step;
    int64_t Count = 0;  // values in the range, at most the limit given + 1
};

// The walk through a range: the current value.
struct DecimalCursor {
    bool Negative = false;
    std::string Magnitude;
};

// Result of making a range: the range, or one line that says what is wrong.
struct DecimalRangeResult {
    DecimalRange Range;
    std::string Error;  // empty on success
    bool Ok() const { return Error.empty(); }
};

// The range from `from` to `to` by `step`, each a well-formed number text
// (optional sign, digits, at most one comma; check it with the field's own
// reading first). Fails when FROM is above TO or STEP is not above zero.
// Counting stops past `limit`, so Count is at most limit + 1.
DecimalRangeResult MakeDecimalRange(
    std::string_view from, std::string_view to, std::string_view step, int64_t limit);

DecimalCursor RangeStart(const DecimalRange& range);
void StepForward(const DecimalRange& range, DecimalCursor& cursor);

// The value's shortest text with a decimal comma: no leading zeros, no
// trailing decimal zeros, no comma without decimals, no "-0"
// ("12,10" -> "12,1", "007" -> "7", "-0,0" -> "0").
void AppendDecimalText(const DecimalRange& range, const DecimalCursor& cursor, std::string& out);
