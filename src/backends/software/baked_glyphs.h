#pragma once

#include "form/painter.h"

#include <cstdint>
#include <span>

// The built-in face as FreeType rasterises it, done once when the program is built
// (tools/bake_glyphs.cpp): the characters of both editions and printable ASCII, at every size the
// labels use at 72, 96, 120, 144 and 192 dpi. The font engine takes glyphs from here and starts
// FreeType only for what is not baked, so a start at those densities needs no rasteriser.
namespace form::software::baked {

// A character and the face's glyph for it (0 where the face has none).
struct Character {
    char32_t code;
    std::uint16_t glyph;
};

// One glyph at one size: its box from the pen position, its advance and where its coverage
// starts in the blob (width * height bytes, row by row, nothing outside the box).
struct Glyph {
    std::uint16_t glyph;
    std::int16_t left;
    std::int16_t top;
    std::uint16_t width;
    std::uint16_t height;
    std::int32_t advance; // 26.6 pixels
    std::uint32_t coverage;
};

// The kerning between two glyphs at one size, where it is not zero.
struct Kerning {
    std::uint16_t left;
    std::uint16_t right;
    std::int32_t x; // 26.6 pixels
};

// A size is known by the 26.6 pixels per em the face is set to: densities and point sizes that
// come to the same size share it.
struct Size {
    std::int32_t char_size;
    FontMetrics metrics;
    std::span<const Glyph> glyphs;    // by glyph
    std::span<const Kerning> kerning; // by left glyph, then right glyph

    const Glyph* find(unsigned glyph) const;
    // Only for two glyphs of this size: zero where the face does not kern them.
    long kerning_of(unsigned left, unsigned right) const;
};

struct Tables {
    std::span<const Character> characters; // by code
    std::span<const Size> sizes;           // by char_size
    std::span<const std::uint8_t> coverage;

    const Character* find(char32_t code) const;
    const Size* find_size(long char_size) const;
};

// Made by the build (the program's tables) or empty (the baker itself).
const Tables& tables();

} // namespace form::software::baked
