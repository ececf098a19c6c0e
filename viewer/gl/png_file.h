#pragma once
// Writes an 8-bit RGB picture as PNG through libpng into an output of a
// run, which commits it. The rows are taken one at a time, top first, so a
// picture never has to be held whole.

#include "output_file.h"

#include <png.h>

#include <cstdint>

class PngRowWriter {
public:
    // Writes the header of a picture of this size into `file`.
    PngRowWriter(OutputFile& file, int width, int height);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // The next row from the top: width pixels, three bytes each.
    bool writeRow(const std::uint8_t* row);
    // After the last row: the end of the file. False when the encoder or
    // any write failed; once failed, every call does nothing.
    bool finish();

private:
    OutputFile& file_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool failed_ = false;
};
