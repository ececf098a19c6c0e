#pragma once
// `routemap --picture`: the window's first frame rendered without a display
// server, written as a PNG file, with the set-up's len.txt and mat.csv.

#include <string>

// Returns 0 when the picture and both export files were written, 1 otherwise
// (one line on stdout says why).
int runOffscreenPicture(const std::string& pngName, int width, int height);
