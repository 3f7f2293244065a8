#pragma once

#include "backends/wayland/connection.h"
#include "form/backend.h"

#include <memory>
#include <string>

struct xdg_toplevel;

namespace form::wayland {

// What the desktop's shell tells the window.
class ShellEvents {
public:
    virtual ~ShellEvents() = default;
    // The compositor has said how it shows the window (the first time: it may now be drawn).
    virtual void configured() = 0;
    virtual void asked_to_close() = 0;
    // Whether the compositor shows the window as the one the user works in (keyboard focus).
    virtual void activated(bool active) = 0;
};

// What a window asks of the shell: a fixed-size, titled toplevel, framed by the compositor or
// by the client.
struct ToplevelLook {
    std::string title;
    std::string app_id; // the desktop file's id: the compositor finds the icon through it
    int width = 0;      // logical pixels
    int height = 0;
    xdg_toplevel* parent = nullptr; // a dialog's owner: compositors keep the dialog over it
};

// The surface's role as a toplevel window. It is made before the first commit and commits the
// surface once, without a buffer, so that the compositor configures it.
class Shell {
public:
    virtual ~Shell() = default;
    // Whether the window shows a title bar of its own making (client-side decorations).
    virtual bool draws_decorations() const = 0;
    // The toplevel, for the dialogs it owns.
    virtual xdg_toplevel* toplevel() const = 0;
};

// Server-side decorations through xdg-decoration where the compositor offers them; elsewhere
// client-side ones drawn by libdecor when it can be loaded; a bare toplevel otherwise.
std::unique_ptr<Shell> make_shell(
    Connection& connection, wl_surface* surface, const ToplevelLook& look, ShellEvents& events);

} // namespace form::wayland
