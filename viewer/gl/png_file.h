#pragma once
// Writes an 8-bit RGB picture as PNG through libpng into an output of a
// run, which commits it.

#include "output_file.h"

#include <cstdint>
#include <string>
#include <vector>

// Rows bottom first, as GL reads them back: the encoder takes them in
// reverse order, so a picture is never held twice.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows bottom first, three bytes a pixel
};

// False when the encoder or a write failed.
bool writePng(OutputFile& file, const RgbPicture& picture);
