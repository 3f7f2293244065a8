#pragma once

#include "form/control.h"
#include "form/painter.h"

#include <cstdint>
#include <span>

namespace form {

// A picture control: encoded image bytes built into the program, shown scaled to the rectangle.
class Picture final : public Control {
public:
    Picture(ControlHost& host, std::string name, UnitRect rect, std::span<const std::uint8_t> encoded)
        : Control(host, std::move(name), rect, true)
        , m_encoded(encoded)
    {
    }
    std::span<const std::uint8_t> encoded() const { return m_encoded; }
    void paint(Painter& painter, PixelRect rect, PixelRect clip) const override
    {
        painter.draw_picture(m_encoded, rect, clip);
    }

private:
    std::span<const std::uint8_t> m_encoded;
};

} // namespace form
