/*
 * Paints pictures, text and filled rectangles into a pixel view whose top-left pixel lies at
 * m_origin in the coordinates the callers use. Each drawing method first cuts its clip to that
 * view through bounds(), then walks the remaining area row by row. Pictures come from a list
 * searched by the address of their encoded bytes and their size, and outlast a change of target.
 */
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
        // Division truncates towards zero, so half the divisor is added with delta's own sign to
        // round to nearest. From 200 to 100 at alpha 128, delta is -12800, (-12800 - 127) / 255 is
        // -50 and the channel becomes 150. Alpha 255 gives exactly s.
        return static_cast<Pixel>(d + (delta + (delta >= 0 ? 127 : -127)) / 255) << shift;
    };
    return mix(dst, 16, color.red) | mix(dst, 8, color.green) | mix(dst, 0, color.blue);
}

} // namespace

RasterPainter::RasterPainter(FontEngine& fonts, PixelView target, Point origin)
    : m_fonts(fonts)
    , m_target(target)
    , m_origin(origin)
{
}

void RasterPainter::set_target(PixelView target, Point origin)
{
    m_target = target;
    m_origin = origin;
}

// Registers pixels the caller has already decoded, so that picture() finds them instead of
// decoding. The entry's own image stays empty: decoded is borrowed and must outlive its use here.
// An entry with the same key goes first, as the search would otherwise stop at the older one.
void RasterPainter::use_picture(std::span<const std::uint8_t> encoded, PixelView decoded)
{
    std::erase_if(m_pictures, [&](const CachedPicture& cached) {
        return cached.data == encoded.data() && cached.pixels.width == decoded.width
            && cached.pixels.height == decoded.height;
    });
    m_pictures.push_back({ encoded.data(), decoded, {} });
}

FontMetrics RasterPainter::metrics(const FontSpec& font) { return m_fonts.metrics(font); }

void RasterPainter::advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after)
{
    m_fonts.advances(font, text, x_after);
}

PixelRect RasterPainter::bounds(PixelRect clip) const
{
    return intersect(
        clip, PixelRect { m_origin.x, m_origin.y, m_origin.x + m_target.width, m_origin.y + m_target.height });
}

PixelView RasterPainter::picture(std::span<const std::uint8_t> encoded, int width, int height)
{
    for (const auto& cached : m_pictures) {
        if (cached.data == encoded.data() && cached.pixels.width == width && cached.pixels.height == height)
            return cached.pixels;
    }
    Image image { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
    // A DecodeError leaves here before anything is stored, so the next paint tries again.
    decode_jpeg(encoded, image.view());
    // The view is taken before the move, which hands over the vector's heap buffer without
    // relocating the pixels.
    PixelView pixels = image.view();
    m_pictures.push_back({ encoded.data(), pixels, std::move(image) });
    return pixels;
}

void RasterPainter::draw_picture(std::span<const std::uint8_t> encoded, PixelRect dst, PixelRect clip)
{
    clip = intersect(bounds(clip), dst);
    if (clip.empty())
        return;
    // Asked for at the full size of dst, not of the clip, so one entry serves every partial
    // repaint.
    PixelView image = picture(encoded, dst.width(), dst.height());
    for (int y = clip.top; y < clip.bottom; ++y) {
        const Pixel* source = image.row(y - dst.top) + (clip.left - dst.left);
        Pixel* target = at(clip.left, y);
        // Painting the picture into the buffer it is kept in leaves nothing to do.
        if (source != target)
            std::copy(source, source + clip.width(), target);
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
        // Rows count downwards while bitmap.top counts up from the baseline: a pen at y 50 and a
        // top of 12 put the first row at 38.
        int top = pen.y - bitmap.top;
        PixelRect area = intersect(clip, PixelRect { left, top, left + bitmap.width, top + bitmap.height });
        for (int y = area.top; y < area.bottom; ++y) {
            // Offsets run from the glyph's unclipped corner, so a glyph cut at the top or left
            // starts part-way into its coverage, which holds bitmap.width bytes a row.
            const std::uint8_t* coverage = bitmap.coverage.data() + static_cast<std::ptrdiff_t>(y - top) * bitmap.width;
            Pixel* row = at(area.left, y);
            for (int x = area.left; x < area.right; ++x) {
                unsigned alpha = coverage[x - left];
                if (alpha != 0)
                    row[x - area.left] = blend(row[x - area.left], color, alpha);
            }
        }
    }
}

void RasterPainter::fill_rect(PixelRect rect, Color color, PixelRect clip)
{
    PixelRect area = intersect(bounds(clip), rect);
    Pixel value = (Pixel { color.red } << 16) | (Pixel { color.green } << 8) | color.blue;
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(at(area.left, y), at(area.right, y), value);
}

} // namespace form::software
