#include "matrix_cell.h"

#include <charconv>
#include <cstring>

namespace {
constexpr std::size_t fieldWidth = 20;
}

char* formatMatrixCell(char* out, double value)
{
    // std::to_chars with a precision is specified to give printf's "%.*f"
    // digits in the C locale; only the padding is added here.
    char digits[matrixCellMaxLength];
    const auto result
        = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
    if (length < fieldWidth) {
        std::memset(out, ' ', fieldWidth - length);
        out += fieldWidth - length;
    }
    std::memcpy(out, digits, length);
    out += length;
    *out++ = ';';
    return out;
}
