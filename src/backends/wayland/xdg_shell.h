/*
 * Declares the Shell that wraps one xdg_surface and its toplevel, with static callbacks that reach
 * the object through libwayland's data pointer.
 */
#pragma once

#include "backends/wayland/shell.h"

struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

namespace form::wayland {

// A plain xdg-shell toplevel; framed by the compositor where it offers xdg-decoration.
class XdgShell final : public Shell {
public:
    // Connection and events are kept by reference and must outlive the shell; the surface is only
    // used during construction and stays the caller's to destroy.
    XdgShell(Connection& connection, wl_surface* surface, const ToplevelLook& look, ShellEvents& events);
    ~XdgShell() override;
    bool draws_decorations() const override { return false; }
    xdg_toplevel* toplevel() const override { return m_toplevel; }

private:
    static void surface_configure(void* data, xdg_surface* surface, std::uint32_t serial);
    static void toplevel_configure(
        void* data, xdg_toplevel* toplevel, std::int32_t width, std::int32_t height, wl_array* states);
    static void toplevel_close(void* data, xdg_toplevel* toplevel);

    Connection& m_connection;
    ShellEvents& m_events;
    xdg_surface* m_xdg_surface = nullptr;
    xdg_toplevel* m_toplevel = nullptr;
    // Null where the connection has no decoration manager; the destructor then skips it.
    zxdg_toplevel_decoration_v1* m_decoration = nullptr;
};

} // namespace form::wayland
