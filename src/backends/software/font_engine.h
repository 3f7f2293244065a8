#pragma once

#include "form/font.h"
#include "form/geometry.h"
#include "form/painter.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace form::software {

namespace baked {
struct Tables;
}

struct GlyphBitmap {
    int left = 0; // from the pen position
    int top = 0;  // above the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// A glyph of shaped text: the face's glyph and its exact pen position.
struct ShapedGlyph {
    unsigned glyph;
    std::size_t first; // the code unit it came from
    long pen;          // 26.6 pixels from the start of the text
};

struct PositionedGlyph {
    const GlyphBitmap* bitmap;
    int x; // pen position relative to the text's start, on its baseline
};

// Shapes and rasterises text in the one face built into the program. Every font a design
// names maps to this face at the design's size, so the program needs no font on the system.
// The built-in face's glyphs come from the tables the build bakes (baked_glyphs.h) where they
// hold them, from FreeType otherwise; FreeType starts only when a text first needs it.
class FontEngine {
public:
    FontEngine(std::span<const std::uint8_t> face_data, Density density);
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    FontMetrics metrics(const FontSpec& font);
    void advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after);
    void glyphs(const FontSpec& font, std::u16string_view text, std::vector<PositionedGlyph>& out);

    // The exact figures behind advances() and glyphs(): the glyph baker records them.
    // Returns the pen after the text, in 26.6 pixels.
    long shape(const FontSpec& font, std::u16string_view text, std::vector<ShapedGlyph>& out);
    const GlyphBitmap& bitmap(const FontSpec& font, unsigned glyph);
    // The bitmaps of glyphs shape() gave for the font, each at its pen less `origin`.
    void positioned(
        const FontSpec& font, std::span<const ShapedGlyph> shaped, long origin, std::vector<PositionedGlyph>& out);
    // The 26.6 pixels per em the face is set to for the font at the density.
    static long char_size(Density density, const FontSpec& font);

    // Whether any text so far needed FreeType, which the baked glyphs did not hold.
    bool uses_freetype() const { return m_library != nullptr; }
    // What advances() makes of a shaped text of `length` code units.
    static void advances_of(
        std::span<const ShapedGlyph> shaped, long end, std::size_t length, std::vector<int>& x_after);
    static int round_26_6(long value) { return static_cast<int>((value + 32) >> 6); }

    // The point size of the window's default font, used by labels without a font of their own.
    static constexpr double default_points = 8;

private:
    struct Sized;
    Sized& sized(const FontSpec& font);
    void open_face(Sized* s);
    static void positioned(
        Sized& s, std::span<const ShapedGlyph> shaped, long origin, std::vector<PositionedGlyph>& out);

    struct Library;
    std::unique_ptr<Library> m_library;
    std::span<const std::uint8_t> m_face_data;
    const baked::Tables* m_baked = nullptr; // for the built-in face only
    Density m_density;
    std::vector<std::unique_ptr<Sized>> m_sizes;
};

} // namespace form::software
