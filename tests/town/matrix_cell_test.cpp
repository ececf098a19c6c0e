// The cell text of the distance matrix against printf's "%20f;".

#include "matrix_cell.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

class MatrixCell : public ::testing::TestWithParam<double> {};

TEST_P(MatrixCell, IsWhatPrintfWrites)
{
    const double value = GetParam();
    // 512 bytes hold printf's longest cell here: DBL_MAX prints 309 integer digits, then
    // ".000000;", about 318 characters.
    char expected[512];
    std::snprintf(expected, sizeof expected, "%20f;", value);
    char cell[matrixCellMaxLength + 1];
    // formatMatrixCell's return value is used as the count of characters it wrote into `cell`.
    EXPECT_EQ(std::string(cell, formatMatrixCell(cell, value)), expected);
}

// The values include ones near halfway at the sixth decimal, negative zero, and floats widened to
// double.
INSTANTIATE_TEST_SUITE_P(TownModel, MatrixCell,
    ::testing::Values(0.0, 100000.0, 1234.5, 999.99994, 0.0000005, 0.0000015, 0.0000025, 2.5e-7,
        1414.2135009765625, 123456789012.5, 9999999999999.999, 1e13, 1e20,
        static_cast<double>(FLT_MAX), DBL_MAX, -0.0, -1234.5, 1.0 / 3.0, static_cast<double>(0.1f),
        static_cast<double>(16777217.0f)));

}  // namespace
