// PNG files through libpng, into the one output file.

#include "png_file.h"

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

}  // namespace

// libpng reports its errors by a long jump back to the setjmp of the call
// that failed; nothing between a setjmp and the jump owns anything, so
// nothing is skipped. The structures are released by the destructor.

PngRowWriter::PngRowWriter(OutputFile& file, int width, int height)
    : file_(file)
{
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_)
        info_ = png_create_info_struct(png_);
    if (!info_ || setjmp(png_jmpbuf(png_))) {
        failed_ = true;
        return;
    }
    png_set_write_fn(png_, &file_, writeBytes, flushNothing);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png_, info_);
}

PngRowWriter::~PngRowWriter()
{
    png_destroy_write_struct(&png_, &info_);
}

bool PngRowWriter::writeRow(const std::uint8_t* row)
{
    if (failed_ || file_.Failed())
        return false;
    if (setjmp(png_jmpbuf(png_))) {
        failed_ = true;
        return false;
    }
    png_write_row(png_, row);
    return true;
}

bool PngRowWriter::finish()
{
    if (failed_ || file_.Failed())
        return false;
    if (setjmp(png_jmpbuf(png_))) {
        failed_ = true;
        return false;
    }
    png_write_end(png_, nullptr);
    return !file_.Failed();
}
