// The label font against a real GL context (Mesa software GL on a private X
// display): uploaded images, state left behind, and what a drawn text looks like.

#include "gl_driver_pin.h"
#include "label_font.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Two character cells of 80 x 160 pixels: every texel covers 10 x 10 pixels.
constexpr int windowWidth = 160;
// The projection set in SetUp maps x from 0 to 2 and y from 0 to 1 onto these pixels, so one
// drawing unit is 80 pixels across and 160 up; a cell of 8 texel columns by 16 texel rows
// therefore gives texelPixels = 80 / 8 = 160 / 16 = 10.
constexpr int windowHeight = 160;
constexpr int texelPixels = 10;

using Rgb = std::array<unsigned char, 3>;

// Shared by every test in the file and built once, so the texture names it holds stay valid only
// while the single window created in main keeps its GL context.
LabelFont labelFont;

class LabelFontGl : public testing::Test {
protected:
    // RUN_ALL_TESTS calls this, and main creates the window before it, so the textures checked
    // below are made with a current context.
    static void SetUpTestSuite() { labelFont.build(); }

    void SetUp() override
    {
        // Reset before every test so a projection or modelview left by an earlier test cannot move
        // the glyphs.
        glViewport(0, 0, windowWidth, windowHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Origin at the bottom-left pixel; with drawText's advance (1, 0, 0) and height (0, 1, 0)
        // each character cell is one unit square, so two characters fill the window exactly.
        glOrtho(0, 2, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
    }

    // Draws text in two cells filling the window, in the given colour.
    std::vector<unsigned char> render(const char* text, Rgb colour = {255, 255, 0})
    {
        // Clearing first keeps pixels of the previous render out of this one; the empty-text check
        // relies on it.
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3ub(colour[0], colour[1], colour[2]);
        labelFont.drawText({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, text);
        glFinish();
        std::vector<unsigned char> pixels(windowWidth * windowHeight * 3);
        // Tight packing makes each row exactly windowWidth * 3 bytes, matching the vector's size
        // whatever the width.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The display mode is double-buffered and no swap happens, so the drawing is still in the
        // back buffer.
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, windowWidth, windowHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The pixel at the centre of texel (column, row) of character cell `cell`;
    // row 0 lies along the origin edge (GL's bottom row of pixels).
    static Rgb texelCentre(const std::vector<unsigned char>& pixels, int cell, int column, int row)
    {
        // Example: cell 1, column 2, row 3 gives x = 80 + 20 + 5 = 105 and y = 30 + 5 = 35; the
        // half-texel offset lands mid-texel, away from edges blurred by filtering.
        const int x = cell * 8 * texelPixels + column * texelPixels + texelPixels / 2;
        const int y = row * texelPixels + texelPixels / 2;
        // glReadPixels fills rows from the bottom, 3 bytes per pixel, so pixel (x, y) starts at (y
        // * 160 + x) * 3.
        const unsigned char* at = &pixels[(y * windowWidth + x) * 3];
        return {at[0], at[1], at[2]};
    }
};

TEST_F(LabelFontGl, EveryCodeButTheLastHoldsItsGlyphImage)
{
    // Sorting a copy lets the smallest name prove none is zero and adjacent_find prove none
    // repeats.
    std::array<GLuint, 256> sorted = labelFont.textureNames;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(sorted.front(), 0u);
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "names are distinct";

    // A second font using a stack buffer in place of build() produces the reference texels for
    // each code.
    LabelFont expected;
    char buffer[LabelFont::patternBufferSize];
    expected.patternBuffer = buffer;
    // Codes 0 to 254 must hold an 8 x 16 image equal to the expanded pattern; code 255 is checked
    // separately below.
    for (int code = 0; code < 255; ++code) {
        glBindTexture(GL_TEXTURE_2D, labelFont.textureNames[code]);
        GLint width = 0, height = 0, minFilter = 0, magFilter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        ASSERT_EQ(width, 8) << "code " << code;
        ASSERT_EQ(height, 16) << "code " << code;
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        std::array<unsigned char, 8 * 16 * 4> image {};
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        expected.glyphPatternFor(static_cast<unsigned char>(code));
        expected.expandPattern();
        EXPECT_TRUE(std::equal(image.begin(), image.end(), expected.texels.begin()))
            << "code " << code;
    }
    // A name with no image reports width 0 for level 0.
    glBindTexture(GL_TEXTURE_2D, labelFont.textureNames[255]);
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0) << "code 255 has a name but no image";
    // None of the queries above may have raised a GL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LabelFontGl, TexturingIsOffAfterwardsEvenForAnEmptyText)
{
    // Texturing is switched on beforehand so the check shows drawText turns it off even when there
    // is nothing to draw.
    for (const char* text : {"", "10"}) {
        glEnable(GL_TEXTURE_2D);
        render(text);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << '"' << text << '"';
    }
    // Nothing is drawn for an empty text, so every byte keeps the black clear colour.
    const std::vector<unsigned char> empty = render("");
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](unsigned char b) { return b == 0; }));
}

TEST_F(LabelFontGl, SetCellsTakeTheCurrentColourAndRowZeroLiesAlongTheOrigin)
{
    const std::vector<unsigned char> pixels = render("10");
    for (int cell = 0; cell < 2; ++cell) {
        // Cell 0 shows '1' and cell 1 shows '0', the order of render("10").
        const std::string pattern(glyphPatternOf(cell == 0 ? '1' : '0').data());
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 8; ++column) {
                // Linear filtering mixes in a little of the neighbours half a pixel away.
                const Rgb pixel = texelCentre(pixels, cell, column, row);
                // Pattern row 0 is compared with the bottom pixel row, so a glyph's first row is
                // drawn along the origin edge; each pattern row is 8 cells plus a '|', hence the
                // stride of 9.
                const bool set = pattern[row * 9 + column] == '0';
                // The default colour is yellow (255, 255, 0), so red must equal green and blue
                // stay 0.
                EXPECT_EQ(pixel[0], pixel[1]) << "yellow or black only";
                EXPECT_EQ(pixel[2], 0);
                // The thresholds 200 and 55 leave room for the blending that linear filtering
                // adds.
                EXPECT_TRUE(set ? pixel[0] >= 200 : pixel[0] <= 55)
                    << "cell " << cell << " row " << row << " column " << column << " value "
                    << int(pixel[0]);
            }
        }
    }
}

TEST_F(LabelFontGl, LetterCaseDoesNotChangeThePicture)
{
    const std::vector<unsigned char> reference = render("ab");
    for (const char* text : {"Ab", "aB", "AB"})
        EXPECT_EQ(render(text), reference) << text;
    // A different second letter must change the picture, so the equalities above are not met by
    // any two renders.
    EXPECT_NE(render("ac"), reference);
}

struct FillCase {
    const char* text;
    bool filled;
};

TEST_F(LabelFontGl, FullBlocksFillTheCellAndCodesWithoutGlyphStayEmpty)
{
    // 64 ('@') and 0xDB have full-block glyphs; space, '!' and 0xC8 have no glyph and must draw
    // nothing.
    const FillCase cases[] = {{"@@", true}, {"\xDB\xDB", true}, {"  ", false}, {"!\xC8", false}};
    for (const FillCase& c : cases) {
        const std::vector<unsigned char> pixels = render(c.text, {255, 255, 255});
        // Drawing in white makes a filled cell 255 in every channel; uniform texels stay uniform
        // under linear filtering, even at cell edges.
        const unsigned char want = c.filled ? 255 : 0;
        EXPECT_TRUE(std::all_of(
            pixels.begin(), pixels.end(), [want](unsigned char b) { return b == want; }))
            << "text bytes " << int(static_cast<unsigned char>(c.text[0]));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as the build does to register them) needs no window.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow("label font");
    pinGlDriverLibraries();
    // freeglut needs a display callback for a shown window; one pass of the event loop then
    // processes the window's pending events before the tests read pixels.
    glutDisplayFunc([] {});
    glutMainLoopEvent();
    return RUN_ALL_TESTS();
}
