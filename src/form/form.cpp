/*
 * Holds a window's controls, topmost first, and routes pointer input, painting and repaint
 * requests through that one order. A press remembers a control and the release clicks it, storing
 * any error its handler lets escape. Changes reach invalidate(), which records what was drawn
 * before; take_dirty() later adds what is drawn now and hands the region over. Rectangles are
 * computed from layout units at the current density whenever they are needed.
 */
#include "form/form.h"

#include "form/failure_report.h"

#include <algorithm>

namespace form {

Form::Form(FormDesign design)
    : m_design(std::move(design))
{
}

Label& Form::add_label(LabelDesign design)
{
    auto label = std::make_unique<Label>(*this, std::move(design));
    // The control lives on the heap, so this reference stays valid as m_controls grows.
    Label& ref = *label;
    m_controls.push_back(std::move(label));
    return ref;
}

Picture& Form::add_picture(std::string name, UnitRect rect, PictureBytes bytes)
{
    auto picture = std::make_unique<Picture>(*this, std::move(name), rect, bytes);
    Picture& ref = *picture;
    m_controls.push_back(std::move(picture));
    return ref;
}

Control* Form::find(std::string_view name) const
{
    for (const auto& control : m_controls) {
        if (control->name() == name)
            return control.get();
    }
    return nullptr;
}

void Form::set_density(Density density)
{
    m_density = density;
    // Pixel rectangles all follow from the density, so dirty areas recorded at the old one no
    // longer fit.
    invalidate_all();
}

PixelRect Form::client_rect() const
{
    return m_density.to_pixels(UnitRect { 0, 0, m_design.client_width, m_design.client_height });
}

Control* Form::control_at(Point p) const
{
    if (!client_rect().contains(p))
        return nullptr;
    // The first hit wins even if it is not clickable, so a plain control shields a clickable one
    // beneath it.
    for (const auto& control : m_controls) {
        if (control->is_visible() && pixel_rect(*control).contains(p))
            return control.get();
    }
    return nullptr;
}

void Form::press(Point p, bool second_of_double_click)
{
    // Cleared before the early return, so the release after a double-click's second press finds
    // nothing to click.
    m_pressed = nullptr;
    if (second_of_double_click)
        return;
    Control* target = control_at(p);
    if (target && target->is_clickable())
        m_pressed = target;
}

void Form::release(Point p)
{
    // The press is forgotten before the handler runs, and dropped too when the pointer was
    // released over another control.
    Control* pressed = std::exchange(m_pressed, nullptr);
    if (pressed && control_at(p) == pressed)
        click(*pressed);
}

void Form::click(Control& control)
{
    // The event loop is the only boundary errors cross: whatever a handler lets escape is an
    // untrapped error that ends the run.
    try {
        control.click();
    } catch (...) {
        m_untrapped_error = current_error_message();
    }
}

const Picture* Form::backdrop() const
{
    if (m_controls.empty() || m_design.back_color)
        return nullptr;
    // The last control added is the lowest; a picture anywhere else in the order does not count.
    const auto* picture = dynamic_cast<const Picture*>(m_controls.back().get());
    if (!picture || !picture->is_visible())
        return nullptr;
    PixelRect rect = pixel_rect(*picture);
    return intersect(rect, client_rect()) == client_rect() ? picture : nullptr;
}

void Form::paint(Painter& painter, PixelRect area) const
{
    area = intersect(area, client_rect());
    if (area.empty())
        return;
    if (m_design.back_color)
        painter.fill_rect(area, *m_design.back_color, area);
    // Painting runs from the back of the list, so that upper controls are drawn over lower ones.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        const Control& control = **it;
        if (!control.is_visible())
            continue;
        PixelRect rect = pixel_rect(control);
        PixelRect clip = intersect(area, rect);
        if (clip.empty())
            continue;
        control.paint(painter, rect, clip);
    }
}

void Form::invalidate(const Control& control, std::optional<std::span<const PixelRect>> drawn_before)
{
    PixelRect rect = intersect(pixel_rect(control), client_rect());
    // Without a record of what was drawn, the whole rectangle is dirty, as when a caption changes
    // twice before a repaint. An empty span, as from a label that was hidden, adds nothing.
    if (!drawn_before) {
        m_dirty.add(rect);
    } else {
        for (const PixelRect& drawn : *drawn_before)
            m_dirty.add(intersect(drawn, rect));
    }
    if (std::find(m_changed.begin(), m_changed.end(), &control) == m_changed.end())
        m_changed.push_back(&control);
}

DirtyRegion Form::take_dirty(TextMeasurer& measurer)
{
    // Measuring waits until here, so several changes to one control need only its final state; a
    // control now hidden adds nothing beyond what it drew before.
    for (const Control* control : m_changed) {
        if (!control->is_visible())
            continue;
        PixelRect rect = pixel_rect(*control);
        control->drawn_areas(measurer, rect, m_drawn);
        for (const PixelRect& drawn : m_drawn)
            m_dirty.add(intersect(intersect(drawn, rect), client_rect()));
    }
    m_changed.clear();
    return std::exchange(m_dirty, DirtyRegion {});
}

void Form::set_announcing(bool on)
{
    m_announcing = on;
    if (!on)
        m_writes.clear();
}

void Form::invalidate_all()
{
    m_dirty = {};
    // The whole client area takes in whatever these controls draw, so they need no measuring.
    m_changed.clear();
    m_dirty.add(client_rect());
}

} // namespace form
