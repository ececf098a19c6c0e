/*
 * Reads the form's field texts into numbers. Each Reading carries either the value or a message
 * for the user that quotes the rejected text. Integers and decimals share SplitSign and accept
 * only decimal digits after one optional sign; decimals also accept a single comma. The class
 * start is read from two-character hour and minute slices that CharacterSlice takes by character
 * index.
 */
#include "number_text.h"

#include "c_locale.h"
#include "digits.h"
#include "model_messages.h"
#include "utf8.h"

#include <cmath>
#include <cstdlib>

namespace {

// A number text as its sign and the characters after it.
struct SignedText {
    bool negative = false;
    std::string_view rest;
};

SignedText SplitSign(std::string_view text)
{
    // Only one sign is split off, so "--5" leaves "-5", which then fails the digit check.
    if (text.starts_with('-'))
        return {true, text.substr(1)};
    if (text.starts_with('+'))
        return {false, text.substr(1)};
    return {false, text};
}

}  // namespace

Reading<int32_t> ReadInteger(std::string_view text)
{
    const SignedText number = SplitSign(text);
    if (number.rest.empty())
        return {0, NotValidIntegerMessage(text)};

    // One past the largest magnitude, so the loop can stop before it overflows.
    constexpr int64_t limit = int64_t {1} << 31;
    int64_t magnitude = 0;
    for (const char c : number.rest) {
        if (!IsDecimalDigit(c))
            return {0, NotValidIntegerMessage(text)};
        magnitude = magnitude * 10 + (c - '0');
        // Stopping once the magnitude passes 2^31 keeps the int64_t far from overflow even for
        // long texts. Leading zeros cost nothing: "0000000007" reads as 7.
        if (magnitude > limit)
            return {0, NotValidIntegerMessage(text)};
    }
    const int64_t value = number.negative ? -magnitude : magnitude;
    // 2^31 itself passes the loop, so "-2147483648" reads as INT32_MIN, while the positive
    // "2147483648" fails here.
    if (value > INT32_MAX)
        return {0, NotValidIntegerMessage(text)};
    return {static_cast<int32_t>(value), {}};
}

Reading<long double> ReadDecimal(std::string_view text)
{
    const SignedText number = SplitSign(text);
    if (number.rest.empty())
        return {0, NotValidFloatMessage(text)};

    // Rewrite as "0<int>.<frac>" for the C library, which rounds correctly.
    std::string plain = "0";
    plain.reserve(text.size() + 2);
    bool seenComma = false;
    // Copies the digits, turns the first comma into '.', and rejects a second comma or any other
    // character, so "1.5", "1e3" and " 1" all fail. The leading "0" turns ",5" into "0.5".
    for (const char c : number.rest) {
        if (IsDecimalDigit(c)) {
            plain += c;
        } else if (c == ',' && !seenComma) {
            seenComma = true;
            plain += '.';
        } else {
            return {0, NotValidFloatMessage(text)};
        }
    }
    // The sign is applied after reading, so "-0" gives a negative zero.
    const long double magnitude = strtold_l(plain.c_str(), nullptr, CLocale());
    return {number.negative ? -magnitude : magnitude, {}};
}

bool IsZeroIntegerText(std::string_view text)
{
    // True for "0", "-0" and "+000". Unreadable text gives false rather than an error.
    const Reading<int32_t> reading = ReadInteger(text);
    return reading.Ok() && reading.Value == 0;
}

Reading<int32_t> ReadClassStart(std::string_view text)
{
    // Characters 0-1 are the hour and 3-4 the minute, and character 2 is skipped unread, so
    // "08:15" gives 8 * 60 + 15 = 495. A failure quotes only the slice that failed.
    const Reading<int32_t> hour = ReadInteger(CharacterSlice(text, 0, 2));
    if (!hour.Ok())
        return hour;
    const Reading<int32_t> minute = ReadInteger(CharacterSlice(text, 3, 2));
    if (!minute.Ok())
        return minute;
    // Two characters each: the value is far inside the 32-bit range.
    return {hour.Value * 60 + minute.Value, {}};
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    // Counts each byte that IsContinuationByte rejects as the start of one character.
    for (const char c : text)
        if (!IsContinuationByte(c))
            ++count;
    return count;
}

std::string_view CharacterSlice(std::string_view text, std::size_t first, std::size_t count)
{
    // Byte offset of the character with the given index, or the text's end.
    const auto offsetOf = [text](std::size_t index) {
        std::size_t seen = 0;
        // Returns the byte position where the character with that index starts. An index at or
        // past the count gives text.size(), so a slice that starts past the end is empty and one
        // that runs over the end is cut short.
        for (std::size_t pos = 0; pos < text.size(); ++pos) {
            if (IsContinuationByte(text[pos]))
                continue;
            if (seen == index)
                return pos;
            ++seen;
        }
        return text.size();
    };
    const std::size_t begin = offsetOf(first);
    const std::size_t end = offsetOf(first + count);
    return text.substr(begin, end - begin);
}
