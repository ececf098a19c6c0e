#pragma once
// The few UTF-8 rules the calculator needs: field texts arrive as UTF-8 and
// are counted, cut and quoted by character, not by byte.

#include <cstddef>
#include <string_view>

// True for a byte that continues a character (10xxxxxx) rather than
// starting one.
inline bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Length in bytes of the well-formed character that starts at `at`, or 0 when
// the bytes there are not one (a stray continuation, an overlong form, a
// surrogate, a code point past U+10FFFF, or a sequence cut short).
std::size_t WellFormedLength(std::string_view text, std::size_t at);
