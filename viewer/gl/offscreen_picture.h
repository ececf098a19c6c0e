#pragma once
// `routemap --picture`: the window's first frame rendered without a display
// server, written as a PNG file, with the set-up's len.txt and mat.csv.

#include <string>

// Returns runFileMode's status: 0 when the town was read whole and the
// picture and both export files were written. Without a drawing it writes no
// picture.
int runOffscreenPicture(const std::string& pngName, int width, int height);
