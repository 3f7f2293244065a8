// The headless backend: includes only the form runtime, the software painter and the POSIX
// services; the tests, tools and benchmarks include it, never a program.
#pragma once

#include "backends/software/font_engine.h"
#include "backends/software/pixel_buffer.h"
#include "backends/software/raster_painter.h"
#include "form/form.h"

namespace form::headless {

// A form shown on no display: painted into an image in memory exactly as the window paints
// its back buffer. Tests, the page renderer and the benchmarks look at the form through it.
class Screen {
public:
    explicit Screen(Form& form, Density density = Density(96));

    // Repaints what changed since the last call (everything, the first time).
    void update();
    const software::Image& image() const { return m_image; }
    software::Pixel pixel(int x, int y) const
    {
        return m_image.pixels[static_cast<std::size_t>(y) * m_image.width + x];
    }
    Form& form() { return m_form; }
    software::RasterPainter& painter() { return m_painter; }

private:
    Form& m_form;
    software::FontEngine m_fonts;
    software::Image m_image;
    software::RasterPainter m_painter;
};

// A press and a release of the primary button at the control's centre, as a mouse gives them.
// The form decides what is hit there, so a control covered by another is not clicked.
void click(Form& form, const Control& control);

} // namespace form::headless
