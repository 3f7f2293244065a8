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

struct GlyphBitmap {
    int left = 0; // from the pen position
    int top = 0;  // above the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

struct PositionedGlyph {
    const GlyphBitmap* bitmap;
    int x; // pen position relative to the text's start, on its baseline
};

// Shapes and rasterises text in the one face built into the program. Every font a design
// names maps to this face at the design's size, so the program needs no font on the system.
class FontEngine {
public:
    FontEngine(std::span<const std::uint8_t> face_data, Density density);
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    FontMetrics metrics(const FontSpec& font);
    void advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after);
    void glyphs(const FontSpec& font, std::u16string_view text, std::vector<PositionedGlyph>& out);

    // The point size of the window's default font, used by labels without a font of their own.
    static constexpr double default_points = 8;

private:
    struct Sized;
    Sized& sized(const FontSpec& font);

    struct Library;
    std::unique_ptr<Library> m_library;
    std::span<const std::uint8_t> m_face_data;
    Density m_density;
    std::vector<std::unique_ptr<Sized>> m_sizes;
};

} // namespace form::software
