#include "backends/wayland/window.h"

#include "backends/software/builtin_font.h"
#include "form/stamp.h"
#include "form/utf8.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"

#include <algorithm>

namespace form::wayland {

namespace {

// Before the surface is on an output, the best guess is the scale every output shares, or the
// largest: a first frame too sharp is scaled down, one too coarse would look blurred.
Scale initial_scale(const Connection& connection)
{
    int factor = 1;
    for (const auto& output : connection.outputs())
        factor = std::max(factor, output->scale);
    return Scale::integer(factor);
}

// The surface's size in logical pixels: the form's at 96 dpi.
PixelRect logical_rect(const Form& form)
{
    return Density(96).to_pixels(UnitRect { 0, 0, form.design().client_width, form.design().client_height });
}

} // namespace

std::size_t Window::first_buffer_bytes(const Form& form)
{
    const PixelRect logical = logical_rect(form);
    return static_cast<std::size_t>(logical.width()) * static_cast<std::size_t>(logical.height())
        * sizeof(software::Pixel);
}

Window::Window(
    Connection& connection, Form& form, const ProgramIdentity& identity, const Window* owner, ShmFile* prepared)
    : m_connection(connection)
    , m_form(form)
{
    const PixelRect logical = logical_rect(form);
    m_logical_width = logical.width();
    m_logical_height = logical.height();

    static constexpr wl_surface_listener surface_listener { .enter = enter, .leave = leave };
    m_surface = wl_compositor_create_surface(connection.compositor());
    wl_surface_add_listener(m_surface, &surface_listener, this);
    // The destructor does not run for a constructor that throws (a compositor that stops
    // answering before the first frame): what was made is destroyed here.
    try {
        start(identity, owner, prepared);
    } catch (...) {
        release();
        throw;
    }
}

void Window::start(const ProgramIdentity& identity, const Window* owner, ShmFile* prepared)
{
    if (m_connection.fractional_scale_manager() && m_connection.viewporter()) {
        static constexpr wp_fractional_scale_v1_listener fractional_listener { .preferred_scale = preferred_scale };
        m_fractional
            = wp_fractional_scale_manager_v1_get_fractional_scale(m_connection.fractional_scale_manager(), m_surface);
        wp_fractional_scale_v1_add_listener(m_fractional, &fractional_listener, this);
        m_viewport = wp_viewporter_get_viewport(m_connection.viewporter(), m_surface);
    }
    m_connection.on_outputs_changed([this] { follow_outputs(); });

    ToplevelLook look { to_utf8(m_form.caption()), std::string(identity.desktop_id), m_logical_width, m_logical_height,
        owner ? owner->toplevel() : nullptr };
    m_shell = make_shell(m_connection, m_surface, look, *this);
    // Sent before the first frame is painted, so that the compositor configures the window
    // meanwhile instead of afterwards.
    m_connection.flush();
    stamp("mapped");
    // The outputs' scales come before the configuration, as answers to requests sent before the
    // window's: waiting for them costs the start no round trip of its own.
    m_connection.await_outputs();
    if (!m_scale_told)
        m_scale = initial_scale(m_connection);
    rebuild(prepared);
    compose();
    stamp("composed");
    present();
    m_connection.flush();
}

Window::~Window() { release(); }

void Window::release() noexcept
{
    m_connection.on_outputs_changed(nullptr);
    m_painter.reset();
    m_buffers.reset();
    m_shell.reset();
    if (m_viewport)
        wp_viewport_destroy(m_viewport);
    if (m_fractional)
        wp_fractional_scale_v1_destroy(m_fractional);
    wl_surface_destroy(m_surface);
    wl_display_flush(m_connection.display());
}

void Window::rebuild(ShmFile* memory)
{
    m_ready = nullptr;
    m_painter.reset(); // it uses the fonts and the buffers
    m_buffers.reset();
    m_form.set_density(m_scale.density());
    m_fonts = std::make_unique<software::FontEngine>(software::builtin_font(), m_scale.density());
    const PixelRect client = m_form.client_rect();
    m_buffers = std::make_unique<ShmBuffers>(
        m_connection.shm(), client.width(), client.height(), [this] { m_connection.guarded([this] { update(); }); },
        memory ? std::move(*memory) : ShmFile(first_buffer_bytes(m_form)));
    m_painter = std::make_unique<software::RasterPainter>(*m_fonts, m_buffers->free_buffer()->pixels);
    // The buffer's pixels map to the logical size: exactly through the integer buffer scale, or
    // through the viewport for a fractional one. Both take effect with the next commit, together
    // with the buffer of the new size.
    if (m_viewport) {
        wl_surface_set_buffer_scale(m_surface, 1);
        wp_viewport_set_destination(m_viewport, m_logical_width, m_logical_height);
    } else {
        wl_surface_set_buffer_scale(m_surface, m_scale.factor());
    }
}

void Window::set_scale(Scale scale)
{
    if (!m_painter) { // told before the first frame: painted at this scale from the start
        m_scale = scale;
        m_scale_told = true;
        return;
    }
    if (scale == m_scale)
        return;
    m_form.cancel_press(); // a press at the old density does not become a click at the new one
    m_scale = scale;
    rebuild();
    update();
}

void Window::update()
{
    compose();
    present();
}

void Window::compose()
{
    m_unpainted = unite(m_unpainted, m_form.take_dirty(*m_painter).bounds());
    if (m_unpainted.empty())
        return;
    ShmBuffer* target = m_ready ? m_ready : m_buffers->free_buffer();
    if (!target)
        return; // painted when the compositor hands a buffer back
    m_painter->set_target(target->pixels, {});
    m_form.paint(*m_painter, unite(m_unpainted, target->missed));
    m_painter->end_frame();
    m_buffers->painted(*target, m_unpainted);
    m_uncommitted = unite(m_uncommitted, m_unpainted);
    m_unpainted = {};
    m_ready = target;
}

void Window::present()
{
    if (!m_configured || !m_ready)
        return;
    wl_surface_attach(m_surface, m_ready->buffer, 0, 0);
    wl_surface_damage_buffer(
        m_surface, m_uncommitted.left, m_uncommitted.top, m_uncommitted.width(), m_uncommitted.height());
    wl_surface_commit(m_surface);
    m_ready->held = true;
    m_ready = nullptr;
    m_uncommitted = {};
    if (!m_shown)
        stamp("presented");
    m_shown = true;
    m_connection.flush();
}

void Window::configured()
{
    // Later configures (activation, focus) change nothing in the window's content; a commit
    // applies what was acknowledged.
    if (m_configured) {
        wl_surface_commit(m_surface);
        return;
    }
    m_configured = true;
    stamp("configured");
    if (!m_painter)
        return; // configured before the outputs have all been described: presented once painted
    update();
}

void Window::follow_outputs()
{
    std::erase_if(m_entered, [this](wl_output* entered) {
        const auto& outputs = m_connection.outputs();
        return std::none_of(outputs.begin(), outputs.end(), [entered](auto& o) { return o->output == entered; });
    });
    if (m_fractional || m_entered.empty())
        return;
    int factor = 1;
    for (const auto& output : m_connection.outputs()) {
        if (std::find(m_entered.begin(), m_entered.end(), output->output) != m_entered.end())
            factor = std::max(factor, output->scale);
    }
    set_scale(Scale::integer(factor));
}

void Window::enter(void* data, wl_surface*, wl_output* output)
{
    auto* self = static_cast<Window*>(data);
    self->m_connection.guarded([self, output] {
        self->m_entered.push_back(output);
        self->follow_outputs();
    });
}

void Window::leave(void* data, wl_surface*, wl_output* output)
{
    auto* self = static_cast<Window*>(data);
    self->m_connection.guarded([self, output] {
        std::erase(self->m_entered, output);
        self->follow_outputs();
    });
}

void Window::preferred_scale(void* data, wp_fractional_scale_v1*, std::uint32_t scale)
{
    auto* self = static_cast<Window*>(data);
    self->m_connection.guarded([self, scale] { self->set_scale(Scale(static_cast<int>(scale))); });
}

} // namespace form::wayland
