#pragma once

// The Wayland client library, loaded when the program meets a compositor rather than linked, so
// that a start on X11 never maps it (nor libffi, which it brings). The backend includes this
// header where it would include <wayland-client.h>:
// - the protocols' interfaces, the core one's too, are generated into the program from Debian's
//   protocol files (cmake/WaylandProtocol.cmake), so no wl_*_interface comes from the library;
// - the few functions of the library's own that the backend and the protocols' inline requests
//   call are declared here under their own names and call through the loaded table;
// - the generated protocol headers and libdecor's header include "wayland-client.h", which the
//   build finds in loaded_client/ before the system's and which brings them here.
// Connection checks that the library is there before it makes the first call.
#include "backends/posix/system_library.h"

#include <wayland-util.h>
#include <wayland-version.h>

#include <cstdint>

// The system's declarations of the same functions would link the library: its header is kept out.
#define WAYLAND_CLIENT_CORE_H

struct wl_proxy;
struct wl_display;
struct wl_event_queue;

#define WL_MARSHAL_FLAG_DESTROY (1 << 0)

namespace form::wayland {

// The library's functions as its header declares them, for the table's types only: never defined.
namespace declared {
wl_proxy* wl_proxy_marshal_flags(wl_proxy* proxy, std::uint32_t opcode, const wl_interface* interface,
    std::uint32_t version, std::uint32_t flags, ...);
void wl_proxy_destroy(wl_proxy* proxy);
int wl_proxy_add_listener(wl_proxy* proxy, void (**implementation)(void), void* data);
void wl_proxy_set_user_data(wl_proxy* proxy, void* user_data);
void* wl_proxy_get_user_data(wl_proxy* proxy);
std::uint32_t wl_proxy_get_version(wl_proxy* proxy);
wl_display* wl_display_connect(const char* name);
void wl_display_disconnect(wl_display* display);
int wl_display_get_fd(wl_display* display);
int wl_display_dispatch_pending(wl_display* display);
int wl_display_get_error(wl_display* display);
std::uint32_t wl_display_get_protocol_error(wl_display* display, const wl_interface** interface, std::uint32_t* id);
int wl_display_flush(wl_display* display);
int wl_display_roundtrip(wl_display* display);
int wl_display_prepare_read(wl_display* display);
void wl_display_cancel_read(wl_display* display);
int wl_display_read_events(wl_display* display);
} // namespace declared

// clang-format off
#define PAGEWISE_WAYLAND_CLIENT_FUNCTIONS(X)                                                          \
    X(wl_proxy_marshal_flags) X(wl_proxy_destroy) X(wl_proxy_add_listener) X(wl_proxy_set_user_data)  \
    X(wl_proxy_get_user_data) X(wl_proxy_get_version) X(wl_display_connect) X(wl_display_disconnect)  \
    X(wl_display_get_fd) X(wl_display_dispatch_pending) X(wl_display_get_error)                       \
    X(wl_display_get_protocol_error) X(wl_display_flush) X(wl_display_roundtrip)                      \
    X(wl_display_prepare_read) X(wl_display_cancel_read) X(wl_display_read_events)
// clang-format on

struct WaylandClient {
    static constexpr const char* soname = "libwayland-client.so.0";
#define PAGEWISE_WAYLAND_CLIENT_POINTER(name) decltype(&declared::name) name = nullptr;
    PAGEWISE_WAYLAND_CLIENT_FUNCTIONS(PAGEWISE_WAYLAND_CLIENT_POINTER)
#undef PAGEWISE_WAYLAND_CLIENT_POINTER
    template<class Find> bool resolve(Find find)
    {
        return true PAGEWISE_WAYLAND_CLIENT_FUNCTIONS(PAGEWISE_SYSTEM_FUNCTION_FIND);
    }
};

inline const WaylandClient& wayland_client() { return posix::required_library<WaylandClient>(); }

} // namespace form::wayland

// The callees, under the names the generated requests and the backend call them by.

// Each request passes its arguments on as the variadic function receives them: the template
// keeps their types, the call through the pointer promotes them as a direct call would.
template<class... Arguments>
wl_proxy* wl_proxy_marshal_flags(wl_proxy* proxy, std::uint32_t opcode, const wl_interface* interface,
    std::uint32_t version, std::uint32_t flags, Arguments... arguments)
{
    return form::wayland::wayland_client().wl_proxy_marshal_flags(
        proxy, opcode, interface, version, flags, arguments...);
}

inline void wl_proxy_destroy(wl_proxy* proxy) { form::wayland::wayland_client().wl_proxy_destroy(proxy); }
inline int wl_proxy_add_listener(wl_proxy* proxy, void (**implementation)(void), void* data)
{
    return form::wayland::wayland_client().wl_proxy_add_listener(proxy, implementation, data);
}
inline void wl_proxy_set_user_data(wl_proxy* proxy, void* user_data)
{
    form::wayland::wayland_client().wl_proxy_set_user_data(proxy, user_data);
}
inline void* wl_proxy_get_user_data(wl_proxy* proxy)
{
    return form::wayland::wayland_client().wl_proxy_get_user_data(proxy);
}
inline std::uint32_t wl_proxy_get_version(wl_proxy* proxy)
{
    return form::wayland::wayland_client().wl_proxy_get_version(proxy);
}
inline wl_display* wl_display_connect(const char* name)
{
    return form::wayland::wayland_client().wl_display_connect(name);
}
inline void wl_display_disconnect(wl_display* display)
{
    form::wayland::wayland_client().wl_display_disconnect(display);
}
inline int wl_display_get_fd(wl_display* display) { return form::wayland::wayland_client().wl_display_get_fd(display); }
inline int wl_display_dispatch_pending(wl_display* display)
{
    return form::wayland::wayland_client().wl_display_dispatch_pending(display);
}
inline int wl_display_get_error(wl_display* display)
{
    return form::wayland::wayland_client().wl_display_get_error(display);
}
inline std::uint32_t wl_display_get_protocol_error(
    wl_display* display, const wl_interface** interface, std::uint32_t* id)
{
    return form::wayland::wayland_client().wl_display_get_protocol_error(display, interface, id);
}
inline int wl_display_flush(wl_display* display) { return form::wayland::wayland_client().wl_display_flush(display); }
inline int wl_display_roundtrip(wl_display* display)
{
    return form::wayland::wayland_client().wl_display_roundtrip(display);
}
inline int wl_display_prepare_read(wl_display* display)
{
    return form::wayland::wayland_client().wl_display_prepare_read(display);
}
inline void wl_display_cancel_read(wl_display* display)
{
    form::wayland::wayland_client().wl_display_cancel_read(display);
}
inline int wl_display_read_events(wl_display* display)
{
    return form::wayland::wayland_client().wl_display_read_events(display);
}

// The core protocol's objects and requests, generated into the program.
#include "wayland-client-protocol.h"
