// The offscreen picture drawn in bands of rows against the same picture in
// one pass, which is the window's first frame: a band as high as the picture
// gives the same PNG file byte for byte; smaller bands, each drawn with a
// frustum of its own, differ from it on no more pixels than the tolerance
// allows, whether or not the band height divides the picture's height.

#include "offscreen_picture.h"
#include "town_test_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tablerows::operator<<;

// The tolerance, stated in CMakeLists.txt for this test and the window's.
constexpr long pictureDifferingOneIn = PICTURE_DIFFERING_ONE_IN;

struct BandCase {
    const char* name;
    int width;
    int height;
    int bandHeight;
    bool showsTown;  // large enough for the town's lines to show
};

// A PNG file's RGB pixels; none when it is no PNG.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgb;
};

Pixels pixelsOf(const std::string& bytes)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    return {static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgb)};
}

std::set<std::tuple<int, int, int>> coloursOf(const Pixels& pixels)
{
    std::set<std::tuple<int, int, int>> colours;
    for (std::size_t at = 0; at + 2 < pixels.rgb.size(); at += 3)
        colours.emplace(pixels.rgb[at], pixels.rgb[at + 1], pixels.rgb[at + 2]);
    return colours;
}

// How many pixels differ between two pictures of the same size.
long differingPixels(const Pixels& a, const Pixels& b)
{
    long differing = 0;
    for (std::size_t at = 0; at + 2 < std::min(a.rgb.size(), b.rgb.size()); at += 3)
        differing += !std::equal(&a.rgb[at], &a.rgb[at + 3], &b.rgb[at]);
    return differing;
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

TEST_P(PictureBands, AreTheWholePictureWithinTheTolerance)
{
    const BandCase& row = GetParam();
    const auto [whole, wholePrinted] = picture("whole.png", row.height);
    const auto [banded, bandedPrinted] = picture("banded.png", row.bandHeight);
    EXPECT_EQ(wholePrinted, "");
    EXPECT_EQ(bandedPrinted, "");
    ASSERT_FALSE(whole.empty());
    const Pixels wholePixels = pixelsOf(whole);
    const Pixels bandedPixels = pixelsOf(banded);
    ASSERT_EQ(bandedPixels.width, row.width);
    ASSERT_EQ(bandedPixels.height, row.height);
    ASSERT_EQ(bandedPixels.rgb.size(), wholePixels.rgb.size());
    if (row.bandHeight >= row.height) {
        EXPECT_TRUE(banded == whole) << "a picture of one band differs from the whole one";
    } else {
        const long pixels = static_cast<long>(row.width) * row.height;
        EXPECT_LE(differingPixels(wholePixels, bandedPixels), pixels / pictureDifferingOneIn)
            << "pixels that differ, of " << pixels;
    }
    // Equal pictures prove nothing when both are blank.
    if (row.showsTown) {
        EXPECT_GT(coloursOf(wholePixels).size(), 2u);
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
        BandCase {"OneColumn", 1, 300, 64, false}, BandCase {"TwoRowsWide", 2000, 2, 1, false},
        BandCase {"BandsOfOneRowAcrossTheTown", 640, 480, 1, true},
        BandCase {"BandsNarrowerThanAMarker", 640, 480, 3, true}),
    rowName);

}  // namespace
