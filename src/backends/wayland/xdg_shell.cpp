/*
 * Gives a surface the toplevel role through xdg-shell and passes the compositor's events on to
 * ShellEvents. The constructor attaches the listeners before its commit, whose answer is the first
 * configure. The static callbacks get their object back from the data pointer and call the owner
 * inside the connection's guarded().
 */
#include "backends/wayland/xdg_shell.h"

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace form::wayland {

XdgShell::XdgShell(Connection& connection, wl_surface* surface, const ToplevelLook& look, ShellEvents& events)
    : m_connection(connection)
    , m_events(events)
{
    // Static because libwayland keeps the pointer to a listener, not a copy of it.
    static constexpr xdg_surface_listener surface_listener { .configure = surface_configure };
    static constexpr xdg_toplevel_listener toplevel_listener { .configure = toplevel_configure,
        .close = toplevel_close,
        .configure_bounds = nullptr,
        .wm_capabilities = nullptr };
    m_xdg_surface = xdg_wm_base_get_xdg_surface(connection.wm_base(), surface);
    xdg_surface_add_listener(m_xdg_surface, &surface_listener, this);
    m_toplevel = xdg_surface_get_toplevel(m_xdg_surface);
    xdg_toplevel_add_listener(m_toplevel, &toplevel_listener, this);
    xdg_toplevel_set_title(m_toplevel, look.title.c_str());
    xdg_toplevel_set_app_id(m_toplevel, look.app_id.c_str());
    if (look.parent)
        xdg_toplevel_set_parent(m_toplevel, look.parent);
    // Minimum equal to maximum: a fixed size, which compositors show floating and never resize.
    xdg_toplevel_set_min_size(m_toplevel, look.width, look.height);
    xdg_toplevel_set_max_size(m_toplevel, look.width, look.height);
    if (auto* manager = connection.decoration_manager()) {
        m_decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(manager, m_toplevel);
        zxdg_toplevel_decoration_v1_set_mode(m_decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    // Committed with no buffer attached: this asks for the first configure, and xdg-shell forbids
    // attaching a buffer before that one is acknowledged.
    wl_surface_commit(surface);
}

XdgShell::~XdgShell()
{
    // The protocol fixes this order: the decoration goes before its toplevel, and the toplevel
    // before its xdg_surface.
    if (m_decoration)
        zxdg_toplevel_decoration_v1_destroy(m_decoration);
    xdg_toplevel_destroy(m_toplevel);
    xdg_surface_destroy(m_xdg_surface);
}

void XdgShell::surface_configure(void* data, xdg_surface* surface, std::uint32_t serial)
{
    auto* self = static_cast<XdgShell*>(data);
    // Acknowledged before the owner is told, so that a frame it commits from configured() already
    // answers this serial.
    xdg_surface_ack_configure(surface, serial);
    self->m_connection.guarded([self] { self->m_events.configured(); });
}

// The size is ours alone, and the states change nothing in what is drawn; only whether the
// window is activated is passed on, for screen readers.
void XdgShell::toplevel_configure(void* data, xdg_toplevel*, std::int32_t, std::int32_t, wl_array* states)
{
    auto* self = static_cast<XdgShell*>(data);
    bool active = false;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    // The array's size is in bytes: 8 bytes hold two states. An empty array leaves the window
    // inactive.
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i)
        active = active || state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
    self->m_connection.guarded([self, active] { self->m_events.activated(active); });
}

void XdgShell::toplevel_close(void* data, xdg_toplevel*)
{
    auto* self = static_cast<XdgShell*>(data);
    self->m_connection.guarded([self] { self->m_events.asked_to_close(); });
}

} // namespace form::wayland
