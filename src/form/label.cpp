#include "form/label.h"

#include "form/painter.h"

namespace form {

Label::Label(ControlHost& host, LabelDesign design)
    : Control(host, std::move(design.name), design.rect, design.visible)
    , m_caption(std::move(design.caption))
    , m_alignment(design.alignment)
    , m_fore_color(design.fore_color)
    , m_font(std::move(design.font))
    , m_tab_index(design.tab_index)
    , m_heading_level(design.heading_level)
    , m_back_color(design.back_color)
{
}

std::u16string Label::Caption() const
{
    m_host.check_access({ m_name, Property::Caption, AccessKind::Read, {}, false });
    return m_caption;
}

void Label::Caption(std::u16string_view text)
{
    m_host.check_access({ m_name, Property::Caption, AccessKind::Write, text, false });
    if (text == m_caption)
        return;
    std::optional<std::span<const PixelRect>> before = drawn_before();
    m_caption.assign(text);
    m_layout.reset();
    if (m_visible)
        m_host.invalidate(*this, before);
    m_host.note_write(*this, Property::Caption);
}

void Label::Visible(bool visible)
{
    m_host.check_access({ m_name, Property::Visible, AccessKind::Write, {}, visible });
    if (visible == m_visible)
        return;
    // Hidden, it drew nothing.
    auto before = m_visible ? drawn_before() : std::optional<std::span<const PixelRect>>(std::in_place);
    m_visible = visible;
    m_host.invalidate(*this, before);
    m_host.note_write(*this, Property::Visible);
}

void Label::paint(Painter& painter, PixelRect rect, PixelRect clip) const
{
    if (m_back_color)
        painter.fill_rect(rect, *m_back_color, clip);
    // No glyph reaches a whole line height above or below its baseline: lines farther from the
    // clip than that have nothing in it (the clip may be a band of the label). The layout keeps
    // every line that starts inside the label; the last of them may reach below its bottom edge
    // and is cut off there by the clip, not dropped.
    FontMetrics metrics = painter.metrics(m_font);
    for (const LaidOutLine& line : lines(rect, painter)) {
        if (line.baseline - metrics.line_height >= clip.bottom)
            break;
        if (line.baseline + metrics.line_height <= clip.top)
            continue;
        painter.draw_text(m_font, line.text, { line.x, line.baseline }, m_fore_color, clip);
        if (m_font.underline && line.width > 0) {
            int top = line.baseline + metrics.underline_offset;
            painter.fill_rect(
                { line.x, top, line.x + line.width, top + metrics.underline_thickness }, m_fore_color, clip);
        }
    }
}

const std::vector<LaidOutLine>& Label::lines(PixelRect rect, TextMeasurer& measurer) const
{
    if (!m_layout || !(m_layout_rect == rect)) {
        m_layout = lay_out_text(m_caption, m_font, m_alignment, rect, measurer);
        m_layout_rect = rect;
        m_ink.clear();
        if (m_back_color) {
            m_ink.push_back(rect);
        } else {
            FontMetrics metrics = measurer.metrics(m_font);
            for (const LaidOutLine& line : *m_layout) {
                PixelRect ink = measurer.text_ink(m_font, line.text, { line.x, line.baseline }, line.width);
                if (m_font.underline && line.width > 0) {
                    int top = line.baseline + metrics.underline_offset;
                    ink = unite(ink, { line.x, top, line.x + line.width, top + metrics.underline_thickness });
                }
                ink = intersect(ink, rect); // painting is clipped to the rectangle
                if (!ink.empty())
                    m_ink.push_back(ink);
            }
        }
    }
    return *m_layout;
}

void Label::drawn_areas(TextMeasurer& measurer, PixelRect rect, std::vector<PixelRect>& out) const
{
    lines(rect, measurer);
    out = m_ink;
}

std::optional<std::span<const PixelRect>> Label::drawn_before() const
{
    if (!m_layout)
        return std::nullopt;
    return m_ink;
}

} // namespace form
