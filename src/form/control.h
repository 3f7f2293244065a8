#pragma once

#include "form/access.h"
#include "form/geometry.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace form {

class Control;
class Painter;
class TextMeasurer;

// What a control tells the form that holds it: each property access before it is made, and each
// change it made, so that the form repaints it and can tell assistive technology.
class ControlHost {
public:
    virtual void check_access(const Access& access) const = 0;
    // The control changed what it shows: what it drew before (rectangles in pixels; none known:
    // anywhere in its rectangle) and whatever it draws now must be painted again.
    virtual void invalidate(const Control& control, std::optional<std::span<const PixelRect>> drawn_before) = 0;
    virtual void note_write(const Control& control, Property property) = 0;

protected:
    ~ControlHost() = default;
};

// What every control of a form has: a designed name, a fixed rectangle in layout units and
// whether it is shown. Controls are owned by their form and never move or resize.
class Control {
public:
    Control(ControlHost& host, std::string name, UnitRect rect, bool visible)
        : m_host(host)
        , m_name(std::move(name))
        , m_rect(rect)
        , m_visible(visible)
    {
    }
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return m_name; }
    UnitRect rect() const { return m_rect; }
    bool is_visible() const { return m_visible; }
    virtual bool is_clickable() const { return false; }
    virtual void click() { }
    // Draws the control as it now is into rect, its place in pixels, touching only clip (a part
    // of rect). The form calls this for shown controls only, bottom of the stacking order first.
    virtual void paint(Painter& painter, PixelRect rect, PixelRect clip) const = 0;
    // The parts of rect that painting the control as it now is touches: all of it, unless the
    // control knows better (a transparent label touches only its lines' glyphs).
    virtual void drawn_areas(TextMeasurer&, PixelRect rect, std::vector<PixelRect>& out) const { out.assign(1, rect); }

protected:
    ControlHost& m_host;
    std::string m_name;
    UnitRect m_rect;
    bool m_visible;
};

} // namespace form
