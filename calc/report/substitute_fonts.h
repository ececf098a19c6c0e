#pragma once
// The families that stand in for the Windows fonts the windows and the
// printed report were laid out for ("Verdana", "MS Sans Serif").

inline constexpr char kVerdanaSubstitute[] = "DejaVu Sans";
inline constexpr char kMsSansSerifSubstitute[] = "DejaVu Sans";
