/*
 * Paints a form into memory through the software painter, and clicks its controls without a
 * pointer device.
 */
#include "backends/headless/screen.h"

#include "backends/software/builtin_font.h"

namespace form::headless {

namespace {

software::Image blank_image(const Form& form)
{
    PixelRect client = form.client_rect();
    return { client.width(), client.height(),
        std::vector<software::Pixel>(static_cast<std::size_t>(client.width()) * client.height()) };
}

} // namespace

// The comma expression sets the density before blank_image() measures the client area, so the
// image gets the scaled size. The painter draws through a view of m_image, which must therefore be
// constructed first; the form is held by reference and must outlive the screen.
Screen::Screen(Form& form, Density density)
    : m_form(form)
    , m_fonts(software::builtin_font(), density)
    , m_image((form.set_density(density), blank_image(form)))
    , m_painter(m_fonts, m_image.view())
{
}

void Screen::update()
{
    // Only what changed is painted over the last frame, as a window does.
    DirtyRegion dirty = m_form.take_dirty(m_painter);
    for (const PixelRect& rect : dirty.rects())
        m_form.paint(m_painter, rect);
    m_painter.end_frame();
}

void click(Form& form, const Control& control)
{
    PixelRect rect = form.pixel_rect(control);
    Point centre { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
    form.press(centre, false);
    form.release(centre);
}

} // namespace form::headless
