#pragma once

#include "form/geometry.h"

#include <string>

namespace form {

class Form;

// What every control of a form has: a designed name, a fixed rectangle in layout units and
// whether it is shown. Controls are owned by their form and never move or resize.
class Control {
public:
    Control(Form& form, std::string name, UnitRect rect, bool visible)
        : m_form(form)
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

protected:
    Form& m_form;
    std::string m_name;
    UnitRect m_rect;
    bool m_visible;
};

} // namespace form
