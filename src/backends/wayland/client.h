#pragma once

// The Wayland client library, loaded when the program meets a compositor rather than linked, so
// that a start on X11 never maps it (nor libffi, which it brings). The backend includes this
// header where it would include <wayland-client.h>:
// - the protocols' interfaces, the core one's too, are generated into the program from Debian's
//   protocol files (cmake/WaylandProtocol.cmake), so no wl_*_interface comes from the library;
// - the functions of the library's own that the backend and the protocols' inline requests call
//   are its list: within form::wayland each of these names is the loaded library's function;
// - the generated protocol headers and libdecor's header include "wayland-client.h", which the
//   build finds in loaded_client/ before the system's and which brings them here.
// Connection loads the library before it makes the first call.
#include "backends/posix/system_library.h"

#include <wayland-client-core.h>

namespace form::wayland {

// clang-format off
#define PAGEWISE_WAYLAND_CLIENT_SYMBOLS(SYMBOL, OPTIONAL)                                           \
    SYMBOL(wl_proxy_marshal_flags) SYMBOL(wl_proxy_destroy) SYMBOL(wl_proxy_add_listener)           \
    SYMBOL(wl_proxy_set_user_data) SYMBOL(wl_proxy_get_user_data) SYMBOL(wl_proxy_get_version)      \
    SYMBOL(wl_display_connect_to_fd) SYMBOL(wl_display_disconnect) SYMBOL(wl_display_get_fd)              \
    SYMBOL(wl_display_dispatch_pending) SYMBOL(wl_display_get_error)                                \
    SYMBOL(wl_display_get_protocol_error) SYMBOL(wl_display_flush) SYMBOL(wl_display_prepare_read)  \
    SYMBOL(wl_display_cancel_read) SYMBOL(wl_display_read_events) SYMBOL(wl_log_set_handler_client)
// clang-format on

PAGEWISE_SYSTEM_LIBRARY(WaylandClient, "libwayland-client.so.0", PAGEWISE_WAYLAND_CLIENT_SYMBOLS);

} // namespace form::wayland

// The protocols' requests are inline functions outside the backend's namespace, where these
// names would find the library's own declarations: there they stand for the loaded ones too.
// A function the generated code calls that is missing here fails the link, as the library is
// not linked.
#define wl_proxy_marshal_flags ::form::wayland::wl_proxy_marshal_flags
#define wl_proxy_destroy ::form::wayland::wl_proxy_destroy
#define wl_proxy_add_listener ::form::wayland::wl_proxy_add_listener
#define wl_proxy_set_user_data ::form::wayland::wl_proxy_set_user_data
#define wl_proxy_get_user_data ::form::wayland::wl_proxy_get_user_data
#define wl_proxy_get_version ::form::wayland::wl_proxy_get_version

// The core protocol's objects and requests, generated into the program.
#include "wayland-client-protocol.h"
