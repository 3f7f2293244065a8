#pragma once

#include <string>

namespace form::wayland {

// Connects to the compositor's socket, found where the client library would look for it: the
// descriptor in WAYLAND_SOCKET, taken as it is; else the socket `name` (WAYLAND_DISPLAY or
// "wayland-0"), an absolute path or one in XDG_RUNTIME_DIR. Unlike the library's own connect,
// this one never blocks: a socket whose listener accepts nothing and whose queue is full would
// hold the start for ever. Returns the descriptor, closed on exec, for wl_display_connect_to_fd.
// Throws CompositorError where there is no socket to connect to (the session names none that
// can be, or nothing is at the path), UnusableCompositor where a socket is there and does not
// take the connection.
int connect_to_compositor(const std::string& name);

} // namespace form::wayland
