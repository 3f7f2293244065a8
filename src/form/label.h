#pragma once

#include "form/control.h"
#include "form/font.h"
#include "form/text_layout.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace form {

struct LabelDesign {
    std::string name;
    UnitRect rect;
    std::u16string caption;
    bool visible = true;
    Alignment alignment = Alignment::Left;
    Color fore_color {};
    FontSpec font {}; // default: the window's default font
    int tab_index = 0;
    std::optional<Color> back_color {}; // none: transparent, only the glyphs are drawn
    int heading_level = 0;              // above 0: assistive technology sees a heading of that level
};

// A text label: the glyphs of its caption, laid out in its fixed rectangle, drawn over whatever
// lies beneath it (the designed labels are transparent); a label with a back colour of its own,
// as a message box's button, fills its rectangle first. Caption (read and write) and Visible (write) are the properties
// the program's handlers use; each access goes through the form's access hook first.
class Label final : public Control {
public:
    Label(ControlHost& host, LabelDesign design);

    std::u16string Caption() const;
    void Caption(std::u16string_view text);
    void Visible(bool visible);

    // Runtime side, no property access: what the runtime and its tests read.
    const std::u16string& caption_text() const { return m_caption; }
    Alignment alignment() const { return m_alignment; }
    Color fore_color() const { return m_fore_color; }
    const FontSpec& font() const { return m_font; }
    int tab_index() const { return m_tab_index; }
    int heading_level() const { return m_heading_level; }
    std::optional<Color> back_color() const { return m_back_color; }
    const std::vector<LaidOutLine>& lines(PixelRect rect, TextMeasurer& measurer) const;
    void on_click(std::function<void()> handler) { m_click = std::move(handler); }
    bool is_clickable() const override { return static_cast<bool>(m_click); }
    void click() override { m_click(); }
    void paint(Painter& painter, PixelRect rect, PixelRect clip) const override;
    void drawn_areas(TextMeasurer& measurer, PixelRect rect, std::vector<PixelRect>& out) const override;

private:
    // What the label has drawn with its current layout; none when it has not been laid out.
    std::optional<std::span<const PixelRect>> drawn_before() const;

    std::u16string m_caption;
    Alignment m_alignment;
    Color m_fore_color;
    FontSpec m_font;
    int m_tab_index;
    int m_heading_level;
    std::optional<Color> m_back_color;
    std::function<void()> m_click;

    // The layout depends only on the caption and the rectangle, so it is kept until either changes,
    // and with it the pixels each line's glyphs (and underline) touch inside the rectangle.
    mutable std::optional<std::vector<LaidOutLine>> m_layout;
    mutable PixelRect m_layout_rect;
    mutable std::vector<PixelRect> m_ink;
};

} // namespace form
