#pragma once

#include "form/form.h"
#include "support/page_state.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// What the density sweeps of both painters share: a painter that leaves the picture black, so
// that every pixel that is not black is a glyph pixel, and the check that every line the layout
// keeps for a label (all of it inside, or only its top) shows glyph pixels in its own band.

// Forwards everything to a painter but draws the picture as black: decoding and scaling it at
// every density would cost most of a sweep and tell nothing about which lines are drawn.
class TextOnBlack final : public form::Painter {
public:
    explicit TextOnBlack(form::Painter& painter)
        : m_painter(painter)
    {
    }
    form::FontMetrics metrics(const form::FontSpec& font) override { return m_painter.metrics(font); }
    void advances(const form::FontSpec& font, std::u16string_view text, std::vector<int>& x_after) override
    {
        m_painter.advances(font, text, x_after);
    }
    void draw_picture(const form::PictureBytes&, form::PixelRect, form::PixelRect clip) override
    {
        m_painter.fill_rect(clip, {}, clip);
    }
    void draw_text(const form::FontSpec& font, std::u16string_view text, form::Point pen, form::Color color,
        form::PixelRect clip) override
    {
        m_painter.draw_text(font, text, pen, color, clip);
    }
    void fill_rect(form::PixelRect rect, form::Color color, form::PixelRect clip) override
    {
        m_painter.fill_rect(rect, color, clip);
    }

private:
    form::Painter& m_painter;
};

struct MissingLine {
    std::string label;
    std::size_t line;  // its index in the label's layout
    std::size_t lines; // how many lines the layout keeps
    form::PixelRect rect;
};

// The lines of shown labels that the layout keeps but that left no glyph pixel in the label,
// where is_ink(x, y) tells a glyph pixel from the black of TextOnBlack's picture. Blank lines
// have nothing to show. Nor has a line of which only the font's leading above its tallest
// glyphs lies inside the label: such a line is drawn again, clipped to the label, and counts as
// missing only if that puts glyph pixels there (reread() makes is_ink see them).
template<class IsInk, class Reread>
std::vector<MissingLine> lines_laid_out_but_not_drawn(
    const form::Form& form, form::Painter& painter, IsInk is_ink, Reread reread)
{
    std::vector<MissingLine> missing;
    for (const auto& control : form.controls()) {
        const auto* label = dynamic_cast<const form::Label*>(control.get());
        if (!label || !label->is_visible())
            continue;
        form::PixelRect rect = form.pixel_rect(*label);
        form::FontMetrics metrics = painter.metrics(label->font());
        const auto& lines = label->lines(rect, painter);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const form::LaidOutLine& line = lines[i];
            if (std::all_of(line.text.begin(), line.text.end(), [](char16_t c) { return c == u' '; }))
                continue;
            int top = line.baseline - metrics.ascent;
            form::PixelRect band
                = form::intersect(rect, { line.x, top, line.x + line.width, top + metrics.line_height });
            auto inked = [&] {
                for (int y = band.top; y < band.bottom; ++y) {
                    for (int x = band.left; x < band.right; ++x) {
                        if (is_ink(x, y))
                            return true;
                    }
                }
                return false;
            };
            if (inked())
                continue;
            painter.draw_text(label->font(), line.text, { line.x, line.baseline }, label->fore_color(), band);
            reread();
            if (inked())
                missing.push_back({ label->name(), i, lines.size(), rect });
        }
    }
    return missing;
}

// Runs check(page description) on the start-up screen and then on every page of the window's
// catalogue, repainting what each page changed with the painter first.
template<class Check> void for_every_page(viewer::Form1& window, form::Painter& painter, Check check)
{
    form::Form& form = window.form();
    form.paint(painter, form.take_dirty(painter).bounds());
    check(std::string("start-up"));
    for (const manual::PageRecord& page : window.catalogue().pages()) {
        put_page(window, page.page);
        form.paint(painter, form.take_dirty(painter).bounds());
        check(std::string(page.name));
    }
}

inline std::string describe(const MissingLine& m)
{
    return m.label + " (rows " + std::to_string(m.rect.top) + " to " + std::to_string(m.rect.bottom) + "): line "
        + std::to_string(m.line) + " of " + std::to_string(m.lines) + " is laid out but not drawn";
}
