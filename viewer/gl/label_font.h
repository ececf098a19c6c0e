#pragma once
// The bitmap font of the block labels: an 8 x 16 glyph per character code,
// uploaded once as small RGBA textures and drawn as textured quads.

#include "vec3.h"

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>

// A glyph in text form: 16 rows of 8 cells ('.' empty, '0' set), top row
// first, rows joined by '|', NUL-terminated: 143 characters in 144 bytes.
constexpr std::size_t glyphColumns = 8;
constexpr std::size_t glyphRows = 16;
constexpr std::size_t glyphPatternSize = glyphRows * (glyphColumns + 1);
using GlyphPattern = std::array<char, glyphPatternSize>;

// The pattern of a code: its glyph, or the blank pattern when it has none.
const GlyphPattern& glyphPatternOf(unsigned char code);

// The four corners of the quad of the character at position `index` of a
// text, in drawing order: P0, P1, P1 + height, P0 + height.
std::array<Vec3, 4> glyphQuadCorners(
    const Vec3& origin, const Vec3& advance, const Vec3& height, int index);

class LabelFont {
public:
    static constexpr std::size_t codeCount = 256;
    static constexpr std::size_t texelCount = glyphColumns * glyphRows;
    static constexpr std::size_t patternBufferSize = 200;

    std::array<GLuint, codeCount> textureNames {};
    // The image of the glyph being built: texel (column c, row r) at r * 8 + c,
    // four bytes R, G, B, A each.
    std::array<std::uint8_t, texelCount * 4> texels {};
    // Receives one pattern at a time; exists only while build() runs, unless
    // a caller provides one to look up and expand glyphs without GL.
    char* patternBuffer = nullptr;

    // Copies the pattern of `code` (or the blank one) into patternBuffer.
    void glyphPatternFor(unsigned char code);
    // Turns patternBuffer into texels.
    void expandPattern();
    // Creates the 256 texture names and uploads the images of codes 0 to 254.
    // Needs a current GL context.
    void build();
    // Draws text as one textured quad per byte, starting at origin, each
    // character `advance` further, `height` tall. Leaves GL_TEXTURE_2D off.
    void drawText(const Vec3& origin, const Vec3& advance, const Vec3& height, const char* text);
};
