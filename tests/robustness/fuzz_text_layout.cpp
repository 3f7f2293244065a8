#include "backends/software/builtin_font.h"
#include "backends/software/font_engine.h"
#include "backends/software/raster_painter.h"
#include "form/form.h"
#include "form/label.h"
#include "form/text_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Arbitrary captions in arbitrary rectangles, laid out and painted with the software painter
// into a buffer that has a guard border around it. Whatever the text, no pixel may change
// outside the label's rectangle: neither in the buffer nor in the guard.
namespace {

using form::software::Pixel;

constexpr int guard = 24;
constexpr form::Color text_colour { 0xff, 0xc0, 0x80 };
constexpr std::array<int, 6> densities { 96, 48, 72, 120, 144, 192 };

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int u16() { return byte() | (byte() << 8); }
    int s16() { return static_cast<std::int16_t>(u16()); }
    std::u16string rest()
    {
        std::u16string text;
        while (m_at + 1 < m_size)
            text += static_cast<char16_t>(u16());
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

form::software::FontEngine& fonts(int dpi)
{
    static std::map<int, std::unique_ptr<form::software::FontEngine>> engines;
    auto& engine = engines[dpi];
    if (!engine)
        engine = std::make_unique<form::software::FontEngine>(form::software::builtin_font(), form::Density(dpi));
    return *engine;
}

// A buffer of width x height pixels inside a guard border, every pixel a value that painting in
// the text colour always changes.
class GuardedBuffer {
public:
    GuardedBuffer(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_stride(width + 2 * guard)
        , m_pixels(static_cast<std::size_t>(m_stride) * (height + 2 * guard))
    {
        for (std::size_t i = 0; i < m_pixels.size(); ++i)
            m_pixels[i] = 0x00102030 + static_cast<Pixel>(i % 61);
        m_original = m_pixels;
    }

    form::software::PixelView view()
    {
        return { m_pixels.data() + static_cast<std::ptrdiff_t>(guard) * m_stride + guard, m_width, m_height, m_stride };
    }

    // Aborts on the first changed pixel outside `allowed` (buffer coordinates).
    void check_untouched_outside(form::PixelRect allowed) const
    {
        for (int y = -guard; y < m_height + guard; ++y) {
            for (int x = -guard; x < m_width + guard; ++x) {
                std::size_t i = static_cast<std::size_t>(y + guard) * m_stride + (x + guard);
                bool inside = x >= 0 && y >= 0 && x < m_width && y < m_height && allowed.contains({ x, y });
                if (!inside && m_pixels[i] != m_original[i]) {
                    std::fprintf(stderr, "pixel (%d,%d) painted outside (%d,%d)-(%d,%d) in a %dx%d buffer\n", x, y,
                        allowed.left, allowed.top, allowed.right, allowed.bottom, m_width, m_height);
                    std::abort();
                }
            }
        }
    }

private:
    int m_width;
    int m_height;
    int m_stride;
    std::vector<Pixel> m_pixels;
    std::vector<Pixel> m_original;
};

form::FontSpec font_for(std::uint8_t flags)
{
    form::FontSpec font;
    if (flags & 2) {
        font.face = "MS Sans Serif";
        font.points = 12;
        font.underline = true;
    }
    if (flags & 8)
        font.points = 1 + (flags >> 4) * 3; // 1 to 46 points
    return font;
}

// The layout alone, in a rectangle that may lie partly or wholly outside the buffer, painted as
// the form paints a label: each line's glyphs and underline clipped to the rectangle.
void lay_out_and_paint(Input& in, std::uint8_t flags)
{
    int width = 1 + in.byte() % 160;
    int height = 1 + in.byte() % 120;
    int left = in.s16() % 400;
    int top = in.s16() % 400;
    form::PixelRect rect { left, top, left + in.u16() % 400, top + in.u16() % 400 };
    form::Alignment alignment = (flags & 1) ? form::Alignment::Centre : form::Alignment::Left;
    form::FontSpec font = font_for(flags);
    std::u16string text = in.rest();

    GuardedBuffer buffer(width, height);
    form::software::RasterPainter painter(fonts(96), buffer.view());
    std::vector<form::LaidOutLine> lines = form::lay_out_text(text, font, alignment, rect, painter);
    form::FontMetrics metrics = painter.metrics(font);
    for (const form::LaidOutLine& line : lines) {
        // Every line is a piece of the caption, in order, and starts inside the rectangle.
        if (line.text.data() < text.data() || line.text.data() + line.text.size() > text.data() + text.size())
            std::abort();
        if (line.baseline - metrics.ascent >= rect.bottom || line.baseline - metrics.ascent < rect.top)
            std::abort();
        painter.draw_text(font, line.text, { line.x, line.baseline }, text_colour, rect);
        if (font.underline && line.width > 0) {
            int underline_top = line.baseline + metrics.underline_offset;
            painter.fill_rect(
                { line.x, underline_top, line.x + line.width, underline_top + metrics.underline_thickness },
                text_colour, rect);
        }
    }
    buffer.check_untouched_outside(rect);
}

// A whole form with one label, painted and then repainted after a caption change the way the
// window does it: only what the form reports dirty.
void paint_form(Input& in, std::uint8_t flags)
{
    int dpi = densities[in.byte() % densities.size()];
    form::FormDesign design { "Form1", u"fuzz", 1 + in.u16() % 3000, 1 + in.u16() % 2250, {} };
    form::UnitRect rect { in.u16() % 9000, in.u16() % 7000, in.u16() % 9000, in.u16() % 7000 };
    std::u16string text = in.rest();
    std::u16string second(text.rbegin(), text.rend());

    form::Form form(design);
    form::Label& label = form.add_label({ .name = "Label1",
        .rect = rect,
        .caption = text,
        .visible = true,
        .alignment = (flags & 1) ? form::Alignment::Centre : form::Alignment::Left,
        .fore_color = text_colour,
        .font = font_for(flags),
        .tab_index = 0 });
    form.set_density(form::Density(dpi));
    form::PixelRect client = form.client_rect();
    GuardedBuffer buffer(client.width(), client.height());
    form::software::RasterPainter painter(fonts(dpi), buffer.view());
    form.paint(painter, form.take_dirty(painter).bounds());
    label.Caption(second);
    form.paint(painter, form.take_dirty(painter).bounds());
    buffer.check_untouched_outside(form::intersect(form.pixel_rect(label), client));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    std::uint8_t flags = in.byte();
    if (flags & 4)
        paint_form(in, flags);
    else
        lay_out_and_paint(in, flags);
    return 0;
}
