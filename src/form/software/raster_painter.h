#pragma once

#include "form/painter.h"
#include "form/software/font_engine.h"
#include "form/software/pixel_buffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace form::software {

// Paints into a pixel buffer in memory: the back buffer of the X11 window and the target of
// the headless backend. Pictures are decoded once and kept at the size they are shown.
class RasterPainter final : public Painter {
public:
    RasterPainter(FontEngine& fonts, PixelView target);

    FontMetrics metrics(const FontSpec& font) override;
    void advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after) override;
    void draw_picture(std::span<const std::uint8_t> encoded, PixelRect dst, PixelRect clip) override;
    void draw_text(const FontSpec& font, std::u16string_view text, Point pen, Color color, PixelRect clip) override;
    void fill_rect(PixelRect rect, Color color, PixelRect clip) override;

private:
    struct CachedPicture {
        const std::uint8_t* data;
        int width;
        int height;
        Image image;
    };
    const Image& picture(std::span<const std::uint8_t> encoded, int width, int height);
    PixelRect bounds(PixelRect clip) const;

    FontEngine& m_fonts;
    PixelView m_target;
    std::vector<CachedPicture> m_pictures;
    std::vector<PositionedGlyph> m_glyphs;
};

} // namespace form::software
