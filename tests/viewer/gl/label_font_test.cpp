// The glyph table, the pattern strings derived from it, the texel expansion
// and the quad geometry of the label font. No GL context needed.

#include "label_font.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Codes listed together share one glyph image; hexRows holds 16 bytes, one per row, whose most
// significant bit is column 0.
struct GlyphRowsCase {
    std::vector<int> codes;
    const char* hexRows;
};

// The font as published: rows 0 to 15 of every glyph, top row first.
const GlyphRowsCase publishedGlyphs[] = {
    {{34}, "00 66 66 24 00 00 00 00 00 00 00 00 00 00 00 00"},
    {{40}, "00 00 00 08 18 30 30 30 30 30 30 18 08 00 00 00"},
    {{41}, "00 00 00 20 30 18 18 18 18 18 18 30 20 00 00 00"},
    {{44}, "00 00 00 00 00 00 00 00 00 00 00 18 18 08 10 00"},
    {{45}, "00 00 00 00 00 00 00 00 FE 00 00 00 00 00 00 00"},
    {{46}, "00 00 00 00 00 00 00 00 00 00 00 18 18 00 00 00"},
    {{47}, "00 00 00 00 00 02 06 0C 18 30 60 C0 80 00 00 00"},
    {{48}, "00 00 00 38 6C C6 C6 D6 D6 C6 C6 6C 38 00 00 00"},
    {{49}, "00 00 00 18 38 78 18 18 18 18 18 18 7E 00 00 00"},
    {{50}, "00 00 00 7C C6 06 0C 18 30 60 C0 C6 FE 00 00 00"},
    {{51}, "00 00 00 7C C6 06 06 3C 06 06 06 C6 7C 00 00 00"},
    {{52}, "00 00 00 0C 1C 3C 6C CC FE 0C 0C 0C 1E 00 00 00"},
    {{53}, "00 00 00 FE C0 C0 C0 FC 06 06 06 C6 7C 00 00 00"},
    {{54}, "00 00 00 38 60 C0 C0 FC C6 C6 C6 C6 7C 00 00 00"},
    {{55}, "00 00 00 FE C6 06 06 0C 18 30 30 30 30 00 00 00"},
    {{56}, "00 00 00 7C C6 C6 C6 7C C6 C6 C6 C6 7C 00 00 00"},
    {{57}, "00 00 00 7C C6 C6 C6 7E 06 06 06 0C 78 00 00 00"},
    {{58}, "00 00 00 00 00 00 10 00 00 00 00 00 10 00 00 00"},
    {{61}, "00 00 00 00 00 00 00 7E 00 7E 00 00 00 00 00 00"},
    {{64, 219}, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
    {{65, 97}, "00 00 00 00 00 00 78 0C 7C CC CC CC 76 00 00 00"},
    {{66, 98}, "00 00 00 E0 60 60 78 6C 66 66 66 66 7C 00 00 00"},
    {{67, 99}, "00 00 00 00 00 00 7C C6 C0 C0 C0 C6 7C 00 00 00"},
    {{68, 100}, "00 00 00 1C 0C 0C 3C 6C CC CC CC CC 76 00 00 00"},
    {{69, 101}, "00 00 00 00 00 00 7C C6 FE C0 C0 C6 7C 00 00 00"},
    {{70, 102}, "00 00 00 00 38 6C 64 60 F0 60 60 60 F0 00 00 00"},
    {{71, 103}, "00 00 00 00 00 00 76 CC CC CC CC CC 7C 0C CC 78"},
    {{72, 104}, "00 00 00 E0 60 60 6C 76 66 66 66 66 E6 00 00 00"},
    {{73, 105}, "00 00 00 30 30 00 70 30 30 30 30 30 78 00 00 00"},
    {{74, 106}, "00 00 00 0C 0C 00 1C 0C 0C 0C 0C 0C 0C CC CC 78"},
    {{75, 107}, "00 00 00 E0 60 60 66 6C 78 78 6C 66 E6 00 00 00"},
    {{76, 108}, "00 00 00 70 30 30 30 30 30 30 30 30 78 00 00 00"},
    {{77, 109}, "00 00 00 00 00 00 EC FE D6 D6 D6 D6 C6 00 00 00"},
    {{78, 110}, "00 00 00 00 00 00 DC 66 66 66 66 66 66 00 00 00"},
    {{79, 111}, "00 00 00 00 00 00 7C C6 C6 C6 C6 C6 7C 00 00 00"},
    {{80, 112}, "00 00 00 00 00 00 DC 66 66 66 66 66 7C 60 60 F0"},
    {{81, 113}, "00 00 00 00 00 00 76 CC CC CC CC CC 7C 0C 0C 1E"},
    {{82, 114}, "00 00 00 00 00 00 DC 76 66 60 60 60 F0 00 00 00"},
    {{83, 115}, "00 00 00 00 00 00 7C C6 60 38 0C C6 7C 00 00 00"},
    {{84, 116}, "00 00 00 10 30 30 FC 30 30 30 30 36 1C 00 00 00"},
    {{85, 117}, "00 00 00 00 00 00 CC CC CC CC CC CC 76 00 00 00"},
    {{86, 118}, "00 00 00 00 00 00 C6 C6 C6 C6 C6 6C 38 00 00 00"},
    {{87, 119}, "00 00 00 00 00 00 C6 C6 D6 D6 D6 FE 6C 00 00 00"},
    {{88, 120}, "00 00 00 00 00 00 C6 6C 38 38 38 6C C6 00 00 00"},
    {{89, 121}, "00 00 00 00 00 00 C6 C6 C6 C6 C6 C6 7E 06 0C F8"},
    {{90, 122}, "00 00 00 00 00 00 FE CC 18 30 60 C6 FE 00 00 00"},
    {{91}, "FF FF 7F 7F 3F 3F 1F 1F 0F 0F 07 07 03 03 01 01"},
    {{93}, "FF FF FE FE FC FC F8 F8 F0 F0 E0 E0 C0 C0 80 80"},
    {{95}, "00 00 00 00 00 00 00 00 00 00 00 00 00 FE 00 00"},
    {{123}, "01 01 03 03 07 07 0F 0F 1F 1F 3F 3F 7F 7F FF FF"},
    {{125}, "80 80 C0 C0 E0 E0 F0 F0 F8 F8 FC FC FE FE FF FF"},
};

// 16 rows of 8 dots joined by 15 '|' separators: 143 characters, with no separator after the last
// row.
const std::string blankPattern
    = "........|........|........|........|........|........|........|........|"
      "........|........|........|........|........|........|........|........";

// Cell (column, row) of a pattern string: is it set?
bool cellSet(const std::string& pattern, int column, int row)
{
    // Each row takes 8 cells plus a '|', so column 3 of row 2 is at index 21; at() throws rather
    // than reading past the string.
    return pattern.at(static_cast<std::size_t>(row * 9 + column)) == '0';
}

// The stored pattern must end in NUL at its last slot; the string stops there.
std::string patternText(unsigned char code)
{
    const GlyphPattern& pattern = glyphPatternOf(code);
    EXPECT_EQ(pattern[glyphPatternSize - 1], '\0');
    return std::string(pattern.data());
}

class GlyphRowsTest : public testing::TestWithParam<GlyphRowsCase> {};

TEST_P(GlyphRowsTest, PatternHasTheBitsOfEveryRow)
{
    const GlyphRowsCase& glyph = GetParam();
    std::istringstream hex(glyph.hexRows);
    std::vector<unsigned> rows;
    // Reads whitespace-separated hex bytes until the stream fails at the end.
    for (unsigned byte; hex >> std::hex >> byte;)
        rows.push_back(byte);
    ASSERT_EQ(rows.size(), 16u);
    for (int code : glyph.codes) {
        const std::string pattern = patternText(static_cast<unsigned char>(code));
        // 16 rows of 8 cells plus 15 separators make 143 characters.
        ASSERT_EQ(pattern.size(), 143u) << "code " << code;
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 8; ++c) {
                // Bit 7 - c gives column c, so a row byte 0x18 (00011000) sets columns 3 and 4
                // only.
                EXPECT_EQ(cellSet(pattern, c, r), ((rows[r] >> (7 - c)) & 1) != 0)
                    << "code " << code << " row " << r << " column " << c;
            }
            // Row 15 has no separator after it; its index 15 * 9 + 8 = 143 would be past the end.
            if (r < 15) {
                EXPECT_EQ(pattern[r * 9 + 8], '|') << "code " << code;
            }
        }
    }
}

// One test per table entry, covering each code the table lists.
INSTANTIATE_TEST_SUITE_P(EveryGlyph, GlyphRowsTest, testing::ValuesIn(publishedGlyphs));

TEST(GlyphPattern, DigitOneReadsAsPublished)
{
    EXPECT_EQ(patternText('1'),
        "........|........|........|...00...|..000...|.0000...|...00...|...00...|"
        "...00...|...00...|...00...|...00...|.000000.|........|........|........");
}

TEST(GlyphPattern, UpperAndLowerCaseShareTheLowerCaseShape)
{
    // In ASCII, upper + 32 is the same letter in lower case.
    for (unsigned char upper = 'A'; upper <= 'Z'; ++upper)
        EXPECT_EQ(patternText(upper), patternText(static_cast<unsigned char>(upper + 32)))
            << "letter " << upper;
    // Guards against every letter sharing one pattern, which would also pass the loop.
    EXPECT_NE(patternText('a'), patternText('b'));
}

TEST(GlyphPattern, CodesOutsideTheTableAreBlank)
{
    // A code in the table must differ from blankPattern, and every other code from 0 to 255 must
    // equal it.
    std::set<int> withGlyph;
    for (const GlyphRowsCase& glyph : publishedGlyphs)
        withGlyph.insert(glyph.codes.begin(), glyph.codes.end());
    for (int code = 0; code < 256; ++code) {
        const bool blank = patternText(static_cast<unsigned char>(code)) == blankPattern;
        EXPECT_EQ(blank, withGlyph.count(code) == 0) << "code " << code;
    }
}

TEST(GlyphPattern, FullBlockCodesAreSetEverywhere)
{
    for (unsigned char code : {64, 219}) {
        const std::string pattern = patternText(code);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_TRUE(cellSet(pattern, c, r)) << "code " << int(code);
    }
}

// A font whose pattern buffer is owned by the test, as build() would own it.
class LabelFontExpansion : public testing::Test {
protected:
    LabelFont font;
    char buffer[LabelFont::patternBufferSize] = {};
    // glyphPatternFor and expandPattern use this test-owned buffer, which each test starts out
    // zeroed.
    void SetUp() override { font.patternBuffer = buffer; }

    std::vector<std::uint8_t> texel(int column, int row) const
    {
        // Texels run 8 to a row, 4 bytes (RGBA) each, row 0 first; texel (3, 3) starts at (3 * 8 +
        // 3) * 4 = 108.
        const auto* at = &font.texels[static_cast<std::size_t>(row * 8 + column) * 4];
        return {at[0], at[1], at[2], at[3]};
    }
};

TEST_F(LabelFontExpansion, LookupCopiesTheWholePatternWithItsTerminator)
{
    // Filling the buffer with 'x' shows exactly which bytes the lookup writes.
    std::memset(buffer, 'x', sizeof buffer);
    font.glyphPatternFor('7');
    EXPECT_EQ(std::memcmp(buffer, glyphPatternOf('7').data(), glyphPatternSize), 0);
    // The byte just past the pattern keeps its 'x', so the copy ends at the terminator's slot.
    EXPECT_EQ(buffer[glyphPatternSize], 'x') << "only 144 bytes are copied";
}

TEST_F(LabelFontExpansion, SetCellsAreOpaqueWhiteAndEmptyCellsTransparentBlack)
{
    font.glyphPatternFor('1');
    // Expansion reads whatever the lookup just wrote into the buffer, so the two calls go in this
    // order.
    font.expandPattern();
    const std::string pattern = patternText('1');
    const std::vector<std::uint8_t> white {0xFF, 0xFF, 0xFF, 0xFF};
    const std::vector<std::uint8_t> clear {0, 0, 0, 0};
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(texel(c, r), cellSet(pattern, c, r) ? white : clear)
                << "row " << r << " column " << c;
    // Row 0 is the top row, at the start of the image.
    EXPECT_EQ(texel(3, 3), white);
    EXPECT_EQ(texel(0, 0), clear);
}

TEST_F(LabelFontExpansion, ExpansionReplacesTheTexelsOfThePreviousGlyph)
{
    // '@' sets every texel first; expanding a blank pattern must then clear each one, not merely
    // skip the empty cells.
    font.glyphPatternFor('@');
    font.expandPattern();
    font.glyphPatternFor(' ');
    font.expandPattern();
    for (std::uint8_t byte : font.texels)
        EXPECT_EQ(byte, 0);
}

TEST_F(LabelFontExpansion, CellsThatAreNeitherDotNorZeroLeaveTheTexel)
{
    font.glyphPatternFor('@');
    font.expandPattern();
    // Copies the blank pattern with its terminator straight into the buffer, bypassing the lookup.
    std::memcpy(buffer, blankPattern.c_str(), glyphPatternSize);
    buffer[0] = '*';
    // Index 9 + 2 is row 1, column 2.
    buffer[9 + 2] = '?';
    font.expandPattern();
    // Texels under '*' and '?' keep the white left by '@', while a '.' cell beside them is
    // cleared.
    EXPECT_EQ(texel(0, 0), (std::vector<std::uint8_t> {0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(texel(2, 1), (std::vector<std::uint8_t> {0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(texel(1, 0), (std::vector<std::uint8_t> {0, 0, 0, 0}));
}

struct QuadCase {
    const char* name;
    Vec3 origin, advance, height;
    int index;
    Vec3 corners[4];
};

class GlyphQuadTest : public testing::TestWithParam<QuadCase> {};

TEST_P(GlyphQuadTest, CornersRunP0P1ThenUpByHeight)
{
    const QuadCase& q = GetParam();
    // Corner 0 is origin + index * advance, corner 1 adds advance, corner 2 adds height to corner
    // 1, and corner 3 adds height to corner 0.
    const std::array<Vec3, 4> corners = glyphQuadCorners(q.origin, q.advance, q.height, q.index);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(corners[i].x, q.corners[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(corners[i].y, q.corners[i].y) << "corner " << i;
        EXPECT_FLOAT_EQ(corners[i].z, q.corners[i].z) << "corner " << i;
    }
}

// For "slanted", corner 0 is (1, 2, 3) + 2 * (0, 1, 0) = (1, 4, 3); adding advance gives (1, 5,
// 3), then height (0, 0, -2) gives (1, 5, 1) and (1, 4, 1).
INSTANTIATE_TEST_SUITE_P(Texts, GlyphQuadTest,
    testing::Values(
        // "10" from the origin, half-unit cells one unit tall: side by side, no gap.
        QuadCase {"first_of_10", {0, 0, 0}, {0.5f, 0, 0}, {0, 1, 0}, 0,
            {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {0, 1, 0}}},
        QuadCase {"second_of_10", {0, 0, 0}, {0.5f, 0, 0}, {0, 1, 0}, 1,
            {{0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5f, 1, 0}}},
        // Any placement in space: a slanted advance and a height with depth.
        QuadCase {"slanted", {1, 2, 3}, {0, 1, 0}, {0, 0, -2}, 2,
            {{1, 4, 3}, {1, 5, 3}, {1, 5, 1}, {1, 4, 1}}}),
    rowName);

}  // namespace
