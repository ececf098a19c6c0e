#pragma once
// Reading the numbers of the town drawing and the route file the way C's
// scanf reads them ("%f" into a float, "%i" into an int32), while telling a
// number apart from the end of the file or something that is no number.

#include <cstdint>
#include <cstdio>

enum class NumberRead {
    ok,
    endOfFile,   // the file ended (or could not be read) before the number
    notANumber,  // the next text is no number, or is "nan"
    outOfRange,  // a number that the field cannot hold (infinite, beyond int32)
};

// Reads one number as "%f" reads it. Only finite values are accepted: an
// infinite or NaN coordinate would poison every later computation.
NumberRead readFloat(std::FILE* file, float& value);

// Reads one integer as "%i" reads it: optional sign, then decimal digits,
// "0x"/"0X" and hexadecimal digits, or a leading "0" and octal digits.
NumberRead readInteger(std::FILE* file, int32_t& value);

// The line (counted from 1) that the file's read position is on, for a
// reader that stops there; at the end of a file that ends in a line feed,
// its last line. 0 when the file cannot go back to count.
int lineOfPosition(std::FILE* file);

// A few words for messages, such as "file ends early".
const char* describeNumberRead(NumberRead result);

// Makes scanf read numbers in the C locale (decimal point) on this thread for
// as long as it lives, whatever locale the process has chosen.
class CNumberLocale {
public:
    CNumberLocale();
    ~CNumberLocale();
    CNumberLocale(const CNumberLocale&) = delete;
    CNumberLocale& operator=(const CNumberLocale&) = delete;

private:
    void* previous_;
};
