// The form runtime: includes nothing but the C++ library and itself; the backends include it,
// never the reverse.
#pragma once

#include "form/access.h"
#include "form/control.h"
#include "form/dirty_region.h"
#include "form/geometry.h"
#include "form/label.h"
#include "form/painter.h"
#include "form/picture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace form {

struct FormDesign {
    std::string name;
    std::u16string caption;
    int client_width = 0;               // layout units
    int client_height = 0;              // layout units
    std::span<const std::uint8_t> icon; // .ico bytes
    std::optional<Color> back_color {}; // none: the controls cover the whole client area
};

// A window's contents, independent of any platform: the controls in their stacking order, hit
// testing and click dispatch, the paint order and the region that needs repainting. A backend
// feeds it pointer events and paints what it reports dirty.
class Form final : public ControlHost {
public:
    explicit Form(FormDesign design);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Controls are added topmost first: the first one lies on top of all the others.
    Label& add_label(LabelDesign design);
    Picture& add_picture(std::string name, UnitRect rect, PictureBytes bytes);

    const FormDesign& design() const { return m_design; }
    std::u16string_view caption() const { return m_design.caption; }
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }
    Control* find(std::string_view name) const;

    void set_density(Density density);
    Density density() const { return m_density; }
    PixelRect client_rect() const;
    PixelRect pixel_rect(const Control& control) const { return m_density.to_pixels(control.rect()); }

    // The topmost shown control whose rectangle holds the point, or none.
    Control* control_at(Point p) const;

    // Pointer input. A click is a primary-button press and release on the same shown clickable
    // control; its handler runs once, on the release. The second press of a double-click
    // starts no click.
    void press(Point p, bool second_of_double_click);
    void release(Point p);
    void cancel_press() { m_pressed = nullptr; }
    // Runs a clickable control's handler as a click does; what it lets escape becomes the
    // untrapped error. Mouse clicks and assistive technology's "click" action both come here.
    void click(Control& control);

    // A handler that let an error escape ended the program's run: the backend shows what was
    // written before the failure, reports the error and ends the program.
    std::optional<std::string> take_untrapped_error() { return std::exchange(m_untrapped_error, std::nullopt); }

    // A handler may end its form's window, as a dialog's OK button does; the backend closes the
    // window once the click is over.
    void close() { m_closed = true; }
    bool is_closed() const { return m_closed; }

    // Paints the area: the picture first, then the shown labels from the bottom of the stacking
    // order up, each clipped to its rectangle and to the area.
    void paint(Painter& painter, PixelRect area) const;
    // The picture that covers the whole client area from under everything, if there is one: a
    // backend can make ready what painting it takes before the first paint.
    const Picture* backdrop() const;
    void invalidate(const Control& control, std::optional<std::span<const PixelRect>> drawn_before) override;
    void invalidate_all();
    // What must be painted again since the last call: what changed controls drew before and
    // what they draw now, measured with the backend's own text measurer.
    DirtyRegion take_dirty(TextMeasurer& measurer);

    // Caption and visibility writes that changed something, in order, kept only while
    // assistive technology listens (see form/accessibility.h).
    struct Write {
        const Control* control;
        Property property;
    };
    void set_announcing(bool on);
    void note_write(const Control& control, Property property) override
    {
        if (m_announcing)
            m_writes.push_back({ &control, property });
    }
    std::vector<Write> take_writes() { return std::exchange(m_writes, {}); }

    void set_access_hook(AccessHook hook) { m_access_hook = std::move(hook); }
    void check_access(const Access& access) const override
    {
        if (m_access_hook)
            m_access_hook(access);
    }

private:
    FormDesign m_design;
    std::vector<std::unique_ptr<Control>> m_controls;
    Density m_density;
    DirtyRegion m_dirty;
    std::vector<const Control*> m_changed; // what they draw now is measured when the region is taken
    std::vector<PixelRect> m_drawn;
    Control* m_pressed = nullptr;
    std::optional<std::string> m_untrapped_error;
    bool m_closed = false;
    AccessHook m_access_hook;
    bool m_announcing = false;
    std::vector<Write> m_writes;
};

} // namespace form
