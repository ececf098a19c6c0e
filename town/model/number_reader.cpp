/*
 * Turns each fscanf of one number into one NumberRead and finds the line a failed read stopped on
 * by recounting line feeds from the start. CNumberLocale keeps the thread in the C locale while it
 * lives, so readers hold one while they read.
 */
#include "number_reader.h"

#include "c_locale.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <locale.h>

// Switches only when CLocale() gives a locale; previous_ keeps the one uselocale returns, which is
// the thread's locale before the switch.
CNumberLocale::CNumberLocale()
    : previous_(CLocale() ? uselocale(CLocale()) : nullptr)
{
}

CNumberLocale::~CNumberLocale()
{
    // Null means no switch was made, so there is nothing to restore.
    if (previous_)
        uselocale(static_cast<locale_t>(previous_));
}

NumberRead readFloat(std::FILE* file, float& value)
{
    float read = 0;
    const int converted = std::fscanf(file, "%f", &read);
    if (converted == EOF)
        return NumberRead::endOfFile;
    if (converted != 1 || std::isnan(read))
        return NumberRead::notANumber;
    // An overflowing value such as "1e99" reads as infinite, so it lands here.
    if (std::isinf(read))
        return NumberRead::outOfRange;
    value = read;
    return NumberRead::ok;
}

NumberRead readInteger(std::FILE* file, int32_t& value)
{
    // Read wider than int32 so that a value beyond its range is seen as such
    // instead of silently wrapping into some valid-looking number.
    long long read = 0;
    const int converted = std::fscanf(file, "%lli", &read);
    if (converted == EOF)
        return NumberRead::endOfFile;
    if (converted != 1)
        return NumberRead::notANumber;
    // Example: "3000000000" fits in long long but exceeds 2147483647, so it is outOfRange.
    if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
        return NumberRead::outOfRange;
    value = static_cast<int32_t>(read);
    return NumberRead::ok;
}

int lineOfPosition(std::FILE* file)
{
    const long position = std::ftell(file);
    // ftell fails on a pipe, which gives 0. The count moves the read position.
    if (position < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return 0;
    int line = 1;
    int last = EOF;
    for (long at = 0; at < position; ++at) {
        last = std::getc(file);
        if (last == EOF)
            break;
        if (last == '\n')
            ++line;
    }
    // A line feed that ends the file ends its last line; no line follows it.
    if (last == '\n' && std::getc(file) == EOF)
        --line;
    return line;
}

const char* describeNumberRead(NumberRead result)
{
    switch (result) {
    case NumberRead::ok:
        return "number read";
    case NumberRead::endOfFile:
        return "file ends early";
    case NumberRead::notANumber:
        return "not a number";
    case NumberRead::outOfRange:
        return "number out of range";
    }
    return "unreadable number";
}
