#pragma once
// The number written into each block of the shipped town, by block number
// (the order of the block outlines in the drawing); "" for a block without
// one. tools/make_town.py reads this table to draw the town.

#include <array>

inline constexpr std::array<const char*, 27> blockLabels = {
    "4",
    "5",
    "10",
    "9",
    "",
    "",
    "1",
    "2",
    "",
    "",
    "",
    "6",
    "",
    "7",
    "12",
    "15",
    "16",
    "19",
    "18",
    "20",
    "21",
    "17",
    "14",
    "13",
    "",
    "",
    "",
};
