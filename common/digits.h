#pragma once
// The decimal digit test of the calculator's number texts and key filters:
// only '0' to '9', whatever the locale says.

inline bool IsDecimalDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsDecimalDigit(char c)
{
    return IsDecimalDigit(static_cast<unsigned char>(c));
}
