#include "form/label.h"

#include "form/form.h"

namespace form {

Label::Label(Form& form, LabelDesign design)
    : Control(form, std::move(design.name), design.rect, design.visible)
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
    m_form.check_access({ m_name, Property::Caption, AccessKind::Read, {}, false });
    return m_caption;
}

void Label::Caption(std::u16string_view text)
{
    m_form.check_access({ m_name, Property::Caption, AccessKind::Write, text, false });
    if (text == m_caption)
        return;
    m_caption.assign(text);
    m_layout.reset();
    if (m_visible)
        m_form.invalidate(*this);
    m_form.note_write(*this, Property::Caption);
}

void Label::Visible(bool visible)
{
    m_form.check_access({ m_name, Property::Visible, AccessKind::Write, {}, visible });
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_form.invalidate(*this);
    m_form.note_write(*this, Property::Visible);
}

const std::vector<LaidOutLine>& Label::lines(PixelRect rect, TextMeasurer& measurer) const
{
    if (!m_layout || !(m_layout_rect == rect)) {
        m_layout = lay_out_text(m_caption, m_font, m_alignment, rect, measurer);
        m_layout_rect = rect;
    }
    return *m_layout;
}

} // namespace form
