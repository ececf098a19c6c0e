#pragma once
// Writes an 8-bit RGB picture as a PNG file through libpng. The file replaces
// an older copy only once it is complete; a file that cannot be written gives
// one line on stdout naming it and leaves nothing behind.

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

bool writePngFile(const std::string& name, const RgbPicture& picture);
