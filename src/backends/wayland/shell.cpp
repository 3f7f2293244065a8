#include "backends/wayland/shell.h"

#include "backends/wayland/libdecor_shell.h"
#include "backends/wayland/xdg_shell.h"

namespace form::wayland {

std::unique_ptr<Shell> make_shell(
    Connection& connection, wl_surface* surface, const ToplevelLook& look, ShellEvents& events)
{
    if (!connection.decoration_manager()) {
        // libdecor makes round trips of its own, which wait without a limit: a compositor that
        // has stopped answering is given up on first, within the start's limit.
        connection.roundtrip_within_start();
        if (auto shell = make_libdecor_shell(connection, surface, look, events))
            return shell;
    }
    return std::make_unique<XdgShell>(connection, surface, look, events);
}

} // namespace form::wayland
