#include "backends/win32/gdi_painter.h"

#include "backends/win32/text.h"

#include <algorithm>

namespace form::win32 {

namespace {

COLORREF colour_ref(Color color) { return RGB(color.red, color.green, color.blue); }

} // namespace

GdiPainter::GdiPainter(HDC dc, int dpi)
    : m_dc(dc)
    , m_fonts(dpi)
{
    // Labels draw only their glyphs, with the pen on the baseline as the runtime places it.
    SetBkMode(m_dc, TRANSPARENT);
    SetTextAlign(m_dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
}

void GdiPainter::select(const FontSpec& font) { SelectObject(m_dc, m_fonts.font(font)); }

FontMetrics GdiPainter::metrics(const FontSpec& font)
{
    select(font);
    TEXTMETRICW tm {};
    GetTextMetricsW(m_dc, &tm);
    // An underlined font is created underlined, so ExtTextOutW draws the line where the face
    // wants it; a zero thickness keeps the runtime from drawing a second one.
    return { .ascent = tm.tmAscent, .line_height = tm.tmHeight, .underline_offset = 0, .underline_thickness = 0 };
}

void GdiPainter::advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after)
{
    x_after.assign(text.size(), 0);
    if (text.empty())
        return;
    select(font);
    SIZE size {};
    GetTextExtentExPointW(m_dc, wide(text), static_cast<int>(text.size()), 0, nullptr, x_after.data(), &size);
    // Kerning pairs can pull a pen position back; the layout needs it never to decrease.
    for (std::size_t i = 1; i < x_after.size(); ++i)
        x_after[i] = std::max(x_after[i], x_after[i - 1]);
}

// The build's pixels of the picture (built_picture.h): finding them reads a few bytes, so
// nothing is kept between paints.
void GdiPainter::draw_picture(const PictureBytes& bytes, PixelRect dst, PixelRect clip)
{
    clip = intersect(clip, dst);
    if (!clip.empty())
        BuiltPicture(bytes.jpeg).draw(m_dc, dst, clip);
}

void GdiPainter::draw_text(const FontSpec& font, std::u16string_view text, Point pen, Color color, PixelRect clip)
{
    if (text.empty() || clip.empty())
        return;
    select(font);
    SetTextColor(m_dc, colour_ref(color));
    RECT rect { clip.left, clip.top, clip.right, clip.bottom };
    ExtTextOutW(m_dc, pen.x, pen.y, ETO_CLIPPED, &rect, wide(text), static_cast<UINT>(text.size()), nullptr);
}

void GdiPainter::fill_rect(PixelRect rect, Color color, PixelRect clip)
{
    PixelRect area = intersect(rect, clip);
    if (area.empty())
        return;
    RECT r { area.left, area.top, area.right, area.bottom };
    HBRUSH brush = CreateSolidBrush(colour_ref(color));
    FillRect(m_dc, &r, brush);
    DeleteObject(brush);
}

} // namespace form::win32
