#pragma once
// `routemap --picture`: the window's first frame rendered without a display
// server, written as a PNG file, with the set-up's len.txt and mat.csv.

#include <string>

// Rows drawn and read back at a time, each band in a framebuffer of its own
// size. Each band costs its rows of colour, depth and read-back copy (11
// bytes a pixel, 22 MiB at 8192 pixels wide) and one more pass over the
// scene; 256 rows keep the memory a small part of an 8192 x 8192 picture
// while 32 passes cost little next to filling the pixels. A picture of one
// band is drawn exactly as the window draws it; bands drawn with a frustum of
// their own round a few pixels differently (a level off, or a thin line's
// pixel one over): at most one in 2000, as tests/viewer/gl states.
constexpr int pictureBandHeight = 256;

// Returns runFileMode's status: 0 when the town was read whole and the
// picture and both export files were written. Without a drawing it writes no
// picture. A band as high as the picture draws it in one pass.
int runOffscreenPicture(
    const std::string& pngName, int width, int height, int bandHeight = pictureBandHeight);
