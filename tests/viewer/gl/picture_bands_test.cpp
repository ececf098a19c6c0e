// The offscreen picture drawn in bands of rows is, byte for byte, the same
// PNG file as the picture drawn in one pass, whether or not the band height
// divides the picture's height.

#include "offscreen_picture.h"
#include "town_test_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tablerows::operator<<;

struct BandCase {
    const char* name;
    int width;
    int height;
    int bandHeight;
    bool showsTown;  // large enough for the town's lines to show
};

// The distinct colours of a PNG file's pixels; none when it is no PNG.
std::set<std::tuple<int, int, int>> coloursOf(const std::string& bytes)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    std::set<std::tuple<int, int, int>> colours;
    for (std::size_t at = 0; at + 2 < pixels.size(); at += 3)
        colours.emplace(pixels[at], pixels[at + 1], pixels[at + 2]);
    return colours;
}

class PictureBands : public testing::TestWithParam<BandCase> {
protected:
    // The PNG file's bytes, and what the run printed.
    std::pair<std::string, std::string> picture(const std::string& name, int bandHeight)
    {
        resetRecords();
        const BandCase& row = GetParam();
        int status = -1;
        const std::string printed = messagesOf(
            [&] { status = runOffscreenPicture(name, row.width, row.height, bandHeight); });
        EXPECT_EQ(status, 0) << printed;
        return {readText(folder.file(name)), printed};
    }

    void TearDown() override { resetRecords(); }

    ShippedTownFolder folder;
};

TEST_P(PictureBands, AreTheWholePictureByteForByte)
{
    const auto [whole, wholePrinted] = picture("whole.png", GetParam().height);
    const auto [banded, bandedPrinted] = picture("banded.png", GetParam().bandHeight);
    EXPECT_EQ(wholePrinted, "");
    EXPECT_EQ(bandedPrinted, "");
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(banded == whole) << "the banded PNG differs from the whole one";
    // Equal pictures prove nothing when both are blank.
    if (GetParam().showsTown) {
        EXPECT_GT(coloursOf(whole).size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureBands,
    testing::Values(BandCase {"BandsOfOneRow", 9, 7, 1, false},
        BandCase {"BandsDividingTheHeight", 320, 256, 64, true},
        BandCase {"LastBandShorter", 333, 203, 64, true},
        BandCase {"BandOneRowShorterThanThePicture", 200, 65, 64, true},
        BandCase {"BandOneRowTallerThanThePicture", 200, 63, 64, true},
        BandCase {"ShippedBandsWithALastOfThreeRows", 640, 2 * pictureBandHeight + 3,
            pictureBandHeight, true},
        BandCase {"OneColumn", 1, 300, 64, false}, BandCase {"TwoRowsWide", 2000, 2, 1, false}),
    rowName);

}  // namespace
