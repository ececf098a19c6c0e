#pragma once
// Reading the texts of the input fields as numbers: decimal comma, optional
// sign, no blanks, no exponents, no hexadecimal, never grouped digits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A number read from a field text, or the conversion error to show.
template <class T> struct Reading {
    T Value {};
    std::string Error;  // empty on success
    bool Ok() const { return Error.empty(); }
};

// Decimal digits, optionally signed, within the 32-bit signed range.
Reading<int32_t> ReadInteger(std::string_view text);

// Decimal digits with at most one comma, optionally signed; "5," reads 5 and
// a lone "," reads 0. The value is correctly rounded to extended precision;
// a text beyond the extended range reads as an infinity of its sign, so that
// storing it reports an overflow rather than a malformed number.
Reading<long double> ReadDecimal(std::string_view text);

// True for a well-formed integer text whose value is zero ("0", "00", "-0").
bool IsZeroIntegerText(std::string_view text);

// The class start "HH:MM" as minutes after midnight: characters 1-2 are the
// hour and 4-5 the minute, each an integer text; character 3 is not looked at.
Reading<int32_t> ReadClassStart(std::string_view text);

// Number of characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);

// The characters [first, first + count) of a UTF-8 text, clipped to its end.
std::string_view CharacterSlice(std::string_view text, std::size_t first, std::size_t count);
