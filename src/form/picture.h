#pragma once

#include "form/control.h"
#include "form/painter.h"

#include <cstdint>
#include <span>

namespace form {

// A picture control: encoded image bytes built into the program, shown scaled to the rectangle.
class Picture final : public Control {
public:
    Picture(ControlHost& host, std::string name, UnitRect rect, PictureBytes bytes)
        : Control(host, std::move(name), rect, true)
        , m_bytes(bytes)
    {
    }
    const PictureBytes& bytes() const { return m_bytes; }
    void paint(Painter& painter, PixelRect rect, PixelRect clip) const override
    {
        painter.draw_picture(m_bytes, rect, clip);
    }

private:
    PictureBytes m_bytes;
};

} // namespace form
