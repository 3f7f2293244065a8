#pragma once

#include "backends/wayland/shell.h"

#include <memory>

namespace form::wayland {

// A toplevel framed by libdecor: a title bar with the caption and a close button drawn by the
// client, for compositors that draw no frames of their own. The library is loaded only then,
// so that a start on any other desktop maps none of it.
// Returns none when the library or its plugin cannot be loaded.
std::unique_ptr<Shell> make_libdecor_shell(
    Connection& connection, wl_surface* surface, const ToplevelLook& look, ShellEvents& events);

} // namespace form::wayland
