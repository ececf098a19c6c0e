#pragma once
// The text of one distance-matrix cell, as printf's "%20f;" writes it, made
// without printf: the matrix has a cell for every pair of road nodes.

#include <cstddef>

// Longest text of one cell: the digits of the largest double in fixed
// notation, a sign, the point, six decimals and the ";".
constexpr std::size_t matrixCellMaxLength = 330;

// Writes `value` at `out` exactly as std::printf("%20f;", value) would and
// returns the end of what was written.
char* formatMatrixCell(char* out, double value);
