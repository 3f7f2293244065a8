#pragma once

#include "backends/win32/built_picture.h"
#include "backends/win32/font_cache.h"
#include "form/painter.h"

#include <windows.h>

#include <vector>

namespace form::win32 {

// Measures and draws with GDI into a DC, normally the window's back buffer; the picture is the
// build's pixels.
class GdiPainter final : public Painter {
public:
    GdiPainter(HDC dc, int dpi);

    FontMetrics metrics(const FontSpec& font) override;
    void advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after) override;
    void draw_picture(const PictureBytes& bytes, PixelRect dst, PixelRect clip) override;
    void draw_text(const FontSpec& font, std::u16string_view text, Point pen, Color color, PixelRect clip) override;
    void fill_rect(PixelRect rect, Color color, PixelRect clip) override;

private:
    void select(const FontSpec& font);

    HDC m_dc;
    FontCache m_fonts;
};

} // namespace form::win32
