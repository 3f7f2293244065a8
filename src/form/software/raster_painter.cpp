#include "form/software/raster_painter.h"

#include "form/software/jpeg_image.h"

#include <algorithm>

namespace form::software {

namespace {

Pixel blend(Pixel dst, Color color, unsigned alpha)
{
    auto mix = [a = static_cast<int>(alpha)](Pixel d_pixel, int shift, int s) {
        int d = static_cast<int>((d_pixel >> shift) & 0xff);
        int delta = (s - d) * a;
        return static_cast<Pixel>(d + (delta + (delta >= 0 ? 127 : -127)) / 255) << shift;
    };
    return mix(dst, 16, color.red) | mix(dst, 8, color.green) | mix(dst, 0, color.blue);
}

} // namespace

RasterPainter::RasterPainter(FontEngine& fonts, PixelView target)
    : m_fonts(fonts)
    , m_target(target)
{
}

FontMetrics RasterPainter::metrics(const FontSpec& font) { return m_fonts.metrics(font); }

void RasterPainter::advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after)
{
    m_fonts.advances(font, text, x_after);
}

PixelRect RasterPainter::bounds(PixelRect clip) const
{
    return intersect(clip, PixelRect { 0, 0, m_target.width, m_target.height });
}

const Image& RasterPainter::picture(std::span<const std::uint8_t> encoded, int width, int height)
{
    for (const auto& cached : m_pictures) {
        if (cached.data == encoded.data() && cached.width == width && cached.height == height)
            return cached.image;
    }
    Image image = decode_jpeg(encoded);
    if (image.width != width || image.height != height)
        image = scale_image(image, width, height);
    m_pictures.push_back({ encoded.data(), width, height, std::move(image) });
    return m_pictures.back().image;
}

void RasterPainter::draw_picture(std::span<const std::uint8_t> encoded, PixelRect dst, PixelRect clip)
{
    clip = intersect(bounds(clip), dst);
    if (clip.empty())
        return;
    const Image& image = picture(encoded, dst.width(), dst.height());
    for (int y = clip.top; y < clip.bottom; ++y) {
        const Pixel* source = image.pixels.data() + static_cast<std::ptrdiff_t>(y - dst.top) * image.width
            + (clip.left - dst.left);
        std::copy(source, source + clip.width(), m_target.row(y) + clip.left);
    }
}

void RasterPainter::draw_text(const FontSpec& font, std::u16string_view text, Point pen, Color color, PixelRect clip)
{
    clip = bounds(clip);
    if (clip.empty())
        return;
    m_fonts.glyphs(font, text, m_glyphs);
    for (const PositionedGlyph& glyph : m_glyphs) {
        const GlyphBitmap& bitmap = *glyph.bitmap;
        int left = pen.x + glyph.x + bitmap.left;
        int top = pen.y + glyph.y - bitmap.top;
        PixelRect area = intersect(clip, PixelRect { left, top, left + bitmap.width, top + bitmap.height });
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint8_t* coverage = bitmap.coverage.data() + static_cast<std::ptrdiff_t>(y - top) * bitmap.width;
            Pixel* row = m_target.row(y);
            for (int x = area.left; x < area.right; ++x) {
                unsigned alpha = coverage[x - left];
                if (alpha != 0)
                    row[x] = blend(row[x], color, alpha);
            }
        }
    }
}

void RasterPainter::fill_rect(PixelRect rect, Color color, PixelRect clip)
{
    PixelRect area = intersect(bounds(clip), rect);
    Pixel value = (Pixel { color.red } << 16) | (Pixel { color.green } << 8) | color.blue;
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(m_target.row(y) + area.left, m_target.row(y) + area.right, value);
}

} // namespace form::software
