// PNG files through libpng, into the one output file.

#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <string_view>

namespace {

// libpng hands its bytes here; a failed write is kept by the output file,
// which then is not committed.
void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<OutputFile*>(png_get_io_ptr(png))
        ->Write(std::string_view(reinterpret_cast<const char*>(data), length));
}

void flushNothing(png_structp)
{
}

// libpng reports its errors by a long jump back here; nothing between the
// setjmp and the jump owns anything, so nothing is skipped.
bool encodePng(OutputFile& out, const RgbPicture& picture, png_bytep* rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, writeBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
        static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(OutputFile& file, const RgbPicture& picture)
{
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 3;
    // PNG counts rows from the top.
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = const_cast<png_bytep>(picture.pixels.data() + (rows.size() - 1 - row) * stride);
    return encodePng(file, picture, rows.data()) && !file.Failed();
}
