/*
 * Draws pictures, text and rectangles by clipping them to the target and shifting form coordinates
 * to buffer coordinates, and keeps decoded pictures, measured stretches and glyph runs for reuse
 * between bands. Layout goes through advances, which leaves shaped stretches in m_measured; run,
 * which serves both text_ink and draw_text, cuts a line's glyphs out of those where it can and
 * otherwise asks the font engine. Runs are stamped with m_frame, and end_frame drops the stale
 * ones, so it belongs after the last band of a frame.
 */
#include "backends/software/raster_painter.h"

#include "backends/software/coverage_blend.h"
#include "backends/software/picture_pixels.h"
#include "backends/software/picture_scaler.h"

#include <algorithm>

namespace form::software {

RasterPainter::RasterPainter(FontEngine& fonts, PixelView target, Point origin)
    : m_fonts(fonts)
    , m_target(target)
    , m_origin(origin)
{
}

// The caches stay as they are, so the bands of one frame can share shaped lines and decoded
// pictures while the target moves.
void RasterPainter::set_target(PixelView target, Point origin)
{
    m_target = target;
    m_origin = origin;
}

void RasterPainter::prepare_picture(const PictureBytes& bytes, int width, int height)
{
    // picture() decodes and caches here, so a later draw_picture with the same bytes finds the
    // pixels ready.
    prepare_scaling(picture(bytes), width, height);
}

FontMetrics RasterPainter::metrics(const FontSpec& font) { return m_fonts.metrics(font); }

void RasterPainter::advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after)
{
    // A label is laid out again for each band it is painted in: the same stretch at the same
    // place is shaped once.
    auto source = reinterpret_cast<std::uintptr_t>(text.data());
    // The address alone would not do: the memory may since hold other text, so font and contents
    // are compared too.
    auto same = std::find_if(m_measured.begin(), m_measured.end(), [&](const Measured& measured) {
        return measured.source == source && measured.font == font && measured.text == text;
    });
    if (same == m_measured.end()) {
        Measured& measured = m_measured.emplace_back();
        measured.font = font;
        measured.text.assign(text);
        measured.source = source;
        measured.end = m_fonts.shape(font, text, measured.glyphs);
        // emplace_back may have moved the vector's storage, so the iterator is taken afresh from
        // its end.
        same = m_measured.end() - 1;
    }
    FontEngine::advances_of(same->glyphs, same->end, text.size(), x_after);
}

void RasterPainter::end_frame()
{
    // A stretch is measured to lay its lines out and shape them once for drawing, both within
    // one frame.
    m_measured.clear();
    // A run stamped 5 survives the end of frame 5; if frame 6 does not ask for it, the end of
    // frame 6 removes it. The counter must advance after this sweep, or the runs just used would
    // look stale.
    std::erase_if(m_runs, [&](const auto& entry) { return entry.second.used != m_frame; });
    ++m_frame;
}

// Looks for a measured stretch whose memory range encloses the text, newest first, and hands the
// glyphs of that part to the font engine for positioning. On false, the caller has to shape the
// text itself.
bool RasterPainter::glyphs_from_measured(
    const FontSpec& font, std::u16string_view text, std::vector<PositionedGlyph>& out)
{
    auto start = reinterpret_cast<std::uintptr_t>(text.data());
    for (auto it = m_measured.rbegin(); it != m_measured.rend(); ++it) {
        const Measured& measured = *it;
        std::size_t bytes = measured.text.size() * sizeof(char16_t);
        // Addresses are compared in bytes, while the text sizes count 2-byte units. A stretch of 5
        // units at 1000 ends at 1010, so a line of 2 units at 1006 fits, at offset 3.
        if (!(measured.font == font) || start < measured.source
            || start + text.size() * sizeof(char16_t) > measured.source + bytes)
            continue;
        // The same code units at the same place: a line shaped alone gets the same glyphs, each
        // pen as far from the first glyph's as in the whole stretch (kerning lies between the
        // glyphs of the line, and none goes before its first).
        std::size_t offset = (start - measured.source) / sizeof(char16_t);
        // Guards against a buffer that was rewritten or reused since the stretch was measured.
        if (measured.text.compare(offset, text.size(), text) != 0)
            continue;
        // The binary search relies on the glyphs being in ascending order of the text unit they
        // start at.
        auto first = std::lower_bound(measured.glyphs.begin(), measured.glyphs.end(), offset,
            [](const ShapedGlyph& glyph, std::size_t unit) { return glyph.first < unit; });
        // No glyph starts exactly at the line's first unit, for example where one glyph covers
        // units on both sides of the cut, so the stretch cannot be split here.
        if (first == measured.glyphs.end() || first->first != offset)
            return false;
        auto last = first;
        while (last != measured.glyphs.end() && last->first < offset + text.size())
            ++last;
        m_fonts.positioned(font, std::span(first, last), first->pen, out);
        return true;
    }
    return false;
}

// The run's box is relative to a pen at (0, 0) and is moved to the real pen here; an empty box is
// returned unmoved. The width argument plays no part.
PixelRect RasterPainter::text_ink(const FontSpec& font, std::u16string_view text, Point pen, int)
{
    PixelRect ink = run(font, text).ink;
    return ink.empty() ? ink : PixelRect { ink.left + pen.x, ink.top + pen.y, ink.right + pen.x, ink.bottom + pen.y };
}

// Entries are found by text alone, so the same text in another font overwrites the earlier entry.
// The returned reference therefore holds only until such a call or until end_frame erases the run.
const RasterPainter::Run& RasterPainter::run(const FontSpec& font, std::u16string_view text)
{
    auto found = m_runs.find(text);
    if (found != m_runs.end() && found->second.font == font) {
        found->second.used = m_frame;
        return found->second;
    }
    Run& run = found != m_runs.end() ? found->second : m_runs[std::u16string(text)];
    run.used = m_frame;
    run.font = font;
    if (text.empty() || !glyphs_from_measured(font, text, run.glyphs))
        m_fonts.glyphs(font, text, run.glyphs);
    run.ink = {};
    for (const PositionedGlyph& glyph : run.glyphs) {
        const GlyphBitmap& bitmap = *glyph.bitmap;
        // Bitmap tops count upwards from the baseline while y grows downwards: a top of 9 and a
        // height of 12 cover rows -9 up to, but not including, 3.
        int left = glyph.x + bitmap.left;
        run.ink = unite(run.ink, { left, -bitmap.top, left + bitmap.width, bitmap.height - bitmap.top });
    }
    return run;
}

// Limits a clip to the form pixels the target shows: origin (0, 200) with 100 rows admits y from
// 200 to 299. The pointer arithmetic in at() has no check of its own and depends on this.
PixelRect RasterPainter::bounds(PixelRect clip) const
{
    return intersect(
        clip, PixelRect { m_origin.x, m_origin.y, m_origin.x + m_target.width, m_origin.y + m_target.height });
}

PixelView RasterPainter::picture(const PictureBytes& bytes)
{
    // Pictures are recognised by the address of their JPEG data, not by content, so those bytes
    // must stay in place and unchanged while the painter lives.
    for (const auto& cached : m_pictures) {
        if (cached.data == bytes.jpeg.data())
            return cached.source.pixels;
    }
    m_pictures.push_back({ bytes.jpeg.data(), own_size_pixels(source_of(bytes)) });
    return m_pictures.back().source.pixels;
}

void RasterPainter::draw_picture(const PictureBytes& bytes, PixelRect dst, PixelRect clip)
{
    clip = intersect(bounds(clip), dst);
    if (clip.empty())
        return;
    // The full destination size sets the scale, and the offset picks the visible part: with
    // dst.top 50 and a band starting at 200, drawing begins 150 rows into the scaled picture. The
    // view keeps the whole target's stride, so its rows land below one another.
    show_picture(picture(bytes), dst.width(), dst.height(), { clip.left - dst.left, clip.top - dst.top },
        { at(clip.left, clip.top), clip.width(), clip.height(), m_target.stride });
}

void RasterPainter::draw_text(const FontSpec& font, std::u16string_view text, Point pen, Color color, PixelRect clip)
{
    clip = bounds(clip);
    if (clip.empty())
        return;
    const Run& glyphs = run(font, text);
    // Testing the whole line's ink first skips the glyph loop for a line that lies outside this
    // band.
    PixelRect ink = intersect(
        clip, { glyphs.ink.left + pen.x, glyphs.ink.top + pen.y, glyphs.ink.right + pen.x, glyphs.ink.bottom + pen.y });
    if (ink.empty())
        return;
    Pixel colour = (Pixel { color.red } << 16) | (Pixel { color.green } << 8) | color.blue;
    for (const PositionedGlyph& glyph : glyphs.glyphs) {
        const GlyphBitmap& bitmap = *glyph.bitmap;
        int left = pen.x + glyph.x + bitmap.left;
        int top = pen.y - bitmap.top;
        PixelRect area = intersect(clip, PixelRect { left, top, left + bitmap.width, top + bitmap.height });
        if (area.empty())
            continue;
        // Skips the coverage that was clipped away: a bitmap 8 wide at (10, 95), clipped to start
        // at (12, 100), begins at 5 * 8 + 2 = 42. Its rows are still bitmap.width apart, however
        // narrow the clipped area is.
        const std::uint8_t* coverage
            = bitmap.coverage.data() + static_cast<std::ptrdiff_t>(area.top - top) * bitmap.width + (area.left - left);
        blend_coverage_rows(
            at(area.left, area.top), m_target.stride, coverage, bitmap.width, area.width(), area.height(), colour);
    }
}

void RasterPainter::fill_rect(PixelRect rect, Color color, PixelRect clip)
{
    PixelRect area = intersect(bounds(clip), rect);
    Pixel value = (Pixel { color.red } << 16) | (Pixel { color.green } << 8) | color.blue;
    // Right and bottom are exclusive, so the second pointer is one past the row's last pixel, and
    // an area without rows writes nothing.
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(at(area.left, y), at(area.right, y), value);
}

} // namespace form::software
