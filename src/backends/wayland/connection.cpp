#include "backends/wayland/connection.h"

#include "backends/wayland/socket.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace form::wayland {

namespace {

constexpr std::uint32_t left_button = 0x110; // BTN_LEFT of the kernel's input codes

// What the client library says of a failure, which it would otherwise print on stderr itself
// ("interface 'wl_display' has no event 7"): the program says it in its own one line. Only the
// last is kept, as the one that came with the failure; the library logs only where something has
// gone wrong, and only on the thread that runs the connection.
std::string library_words;

void keep_library_words(const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string_view words(text);
    for (std::string_view prefix : { "error: ", "warning: " })
        if (words.starts_with(prefix))
            words.remove_prefix(prefix.size());
    while (!words.empty() && (words.back() == '\n' || words.back() == '.'))
        words.remove_suffix(1);
    library_words = words;
}

// ": <the library's words>", or nothing where it said none.
std::string because() { return library_words.empty() ? std::string() : ": " + std::exchange(library_words, {}); }

template<class T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface, std::uint32_t offered,
    std::uint32_t wanted)
{
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

} // namespace

// The C listener tables, kept in one place; each forwards to the connection guarded.
struct ConnectionListeners {
    static void ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }

    static void output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
        const char*, const char*, std::int32_t)
    {
    }
    static void output_mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) { }
    static void output_done(void* data, wl_output* output)
    {
        auto* c = static_cast<Connection*>(data);
        for (auto& o : c->m_outputs) {
            if (o->output == output)
                o->described = true;
        }
        c->guarded([c] { c->outputs_changed(); });
    }
    static void output_scale(void* data, wl_output* output, std::int32_t factor)
    {
        auto* c = static_cast<Connection*>(data);
        for (auto& o : c->m_outputs) {
            if (o->output == output)
                o->scale = std::max(1, factor);
        }
    }

    static void enter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
    {
        auto* c = static_cast<Connection*>(data);
        c->guarded([&] {
            if (c->m_pointer_sink)
                c->m_pointer_sink->pointer_enter(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
        });
    }
    static void leave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface)
    {
        auto* c = static_cast<Connection*>(data);
        c->guarded([&] {
            if (c->m_pointer_sink)
                c->m_pointer_sink->pointer_leave(surface);
        });
    }
    static void motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y)
    {
        auto* c = static_cast<Connection*>(data);
        c->guarded([&] {
            if (c->m_pointer_sink)
                c->m_pointer_sink->pointer_motion(wl_fixed_to_double(x), wl_fixed_to_double(y));
        });
    }
    static void button(
        void* data, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t button, std::uint32_t state)
    {
        auto* c = static_cast<Connection*>(data);
        if (button != left_button)
            return;
        c->guarded([&] {
            if (c->m_pointer_sink)
                c->m_pointer_sink->pointer_button(time, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
        });
    }
    static void axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) { }
    static void frame(void*, wl_pointer*) { }
    static void axis_source(void*, wl_pointer*, std::uint32_t) { }
    static void axis_stop(void*, wl_pointer*, std::uint32_t, std::uint32_t) { }
    static void axis_discrete(void*, wl_pointer*, std::uint32_t, std::int32_t) { }

    static constexpr xdg_wm_base_listener wm_base { .ping = ping };
    static constexpr wl_output_listener output { .geometry = output_geometry,
        .mode = output_mode,
        .done = output_done,
        .scale = output_scale,
        .name = nullptr,
        .description = nullptr };
    static constexpr wl_pointer_listener pointer { .enter = enter,
        .leave = leave,
        .motion = motion,
        .button = button,
        .axis = axis,
        .frame = frame,
        .axis_source = axis_source,
        .axis_stop = axis_stop,
        .axis_discrete = axis_discrete,
        .axis_value120 = nullptr };
};

bool Connection::session_offers_wayland()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("WAYLAND_SOCKET") || set("WAYLAND_DISPLAY"))
        return true;
    // The default socket counts only where no X display is named either: an X session may well
    // have a compositor of another session of the same user lying about in the runtime directory.
    if (set("DISPLAY") || !set("XDG_RUNTIME_DIR"))
        return false;
    std::string path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/wayland-0";
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

Connection::Connection()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    m_name = name && *name ? name : "wayland-0";
    if (const posix::LoadedLibrary& client = posix::load_library<WaylandClient>(); !client.loaded)
        throw CompositorError(client.failure);
    wl_log_set_handler_client(keep_library_words);
    library_words.clear();
    // The library takes the descriptor: it closes it with the display, or at once should it fail.
    m_display = wl_display_connect_to_fd(connect_to_compositor(m_name));
    if (!m_display)
        throw CompositorError("cannot connect to the Wayland compositor \"" + m_name + "\"" + because());
    // From here on a socket has taken the connection, so a failure is the compositor's. The
    // destructor does not run for a constructor that throws: the connection is closed here,
    // before the caller tries another display.
    try {
        // One deadline for every wait of the start: a peer that trickles bytes must not earn
        // more time.
        m_start_deadline = posix::Waiter::now_usec() + start_limit_usec;
        static constexpr wl_registry_listener registry_listener { .global = global, .global_remove = global_remove };
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &registry_listener, this);
        roundtrip_by(m_start_deadline); // the globals
        if (!m_compositor || !m_shm || !m_wm_base)
            throw CompositorError("the Wayland compositor \"" + m_name + "\" offers no shared-memory desktop windows");
    } catch (const CompositorError& error) {
        disconnect();
        throw UnusableCompositor(error.what());
    } catch (...) {
        disconnect();
        throw;
    }
}

Connection::~Connection() { disconnect(); }

void Connection::disconnect() noexcept
{
    if (m_pointer)
        wl_pointer_release(std::exchange(m_pointer, nullptr));
    if (m_seat)
        wl_seat_destroy(std::exchange(m_seat, nullptr));
    for (auto& o : m_outputs)
        wl_output_destroy(o->output);
    m_outputs.clear();
    if (m_viewporter)
        wp_viewporter_destroy(std::exchange(m_viewporter, nullptr));
    if (m_fractional_scale_manager)
        wp_fractional_scale_manager_v1_destroy(std::exchange(m_fractional_scale_manager, nullptr));
    if (m_decoration_manager)
        zxdg_decoration_manager_v1_destroy(std::exchange(m_decoration_manager, nullptr));
    if (m_wm_base)
        xdg_wm_base_destroy(std::exchange(m_wm_base, nullptr));
    if (m_shm)
        wl_shm_destroy(std::exchange(m_shm, nullptr));
    if (m_compositor)
        wl_compositor_destroy(std::exchange(m_compositor, nullptr));
    if (m_registry)
        wl_registry_destroy(std::exchange(m_registry, nullptr));
    if (m_display) {
        wl_display_flush(m_display);
        wl_display_disconnect(std::exchange(m_display, nullptr));
    }
}

void Connection::global(
    void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    auto* c = static_cast<Connection*>(data);
    std::string_view is(interface);
    if (is == wl_compositor_interface.name && !c->m_compositor) {
        // Version 4 damages in buffer pixels, which is what a scaled buffer needs.
        if (version >= 4)
            c->m_compositor = bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
    } else if (is == wl_shm_interface.name && !c->m_shm) {
        c->m_shm = bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
    } else if (is == xdg_wm_base_interface.name && !c->m_wm_base) {
        c->m_wm_base = bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(c->m_wm_base, &ConnectionListeners::wm_base, c);
    } else if (is == zxdg_decoration_manager_v1_interface.name && !c->m_decoration_manager) {
        c->m_decoration_manager
            = bind<zxdg_decoration_manager_v1>(registry, name, zxdg_decoration_manager_v1_interface, version, 1);
    } else if (is == wp_fractional_scale_manager_v1_interface.name && !c->m_fractional_scale_manager) {
        c->m_fractional_scale_manager = bind<wp_fractional_scale_manager_v1>(
            registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (is == wp_viewporter_interface.name && !c->m_viewporter) {
        c->m_viewporter = bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
    } else if (is == wl_seat_interface.name && !c->m_seat) {
        static constexpr wl_seat_listener seat_listener { .capabilities = seat_capabilities,
            .name = [](void*, wl_seat*, const char*) {} };
        c->m_seat = bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
        wl_seat_add_listener(c->m_seat, &seat_listener, c);
    } else if (is == wl_output_interface.name && version >= 2) {
        auto output = std::make_unique<Output>();
        output->name = name;
        output->output = bind<wl_output>(registry, name, wl_output_interface, version, 2);
        wl_output_add_listener(output->output, &ConnectionListeners::output, c);
        c->m_outputs.push_back(std::move(output));
    }
}

void Connection::global_remove(void* data, wl_registry*, std::uint32_t name)
{
    auto* c = static_cast<Connection*>(data);
    auto gone = std::find_if(c->m_outputs.begin(), c->m_outputs.end(), [name](auto& o) { return o->name == name; });
    if (gone == c->m_outputs.end())
        return;
    wl_output_destroy((*gone)->output);
    c->m_outputs.erase(gone);
    c->guarded([c] { c->outputs_changed(); });
}

void Connection::seat_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities)
{
    auto* c = static_cast<Connection*>(data);
    const bool has_pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (has_pointer && !c->m_pointer) {
        c->m_pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(c->m_pointer, &ConnectionListeners::pointer, c);
    } else if (!has_pointer && c->m_pointer) {
        wl_pointer_release(c->m_pointer);
        c->m_pointer = nullptr;
    }
}

void Connection::outputs_changed()
{
    if (m_outputs_changed)
        m_outputs_changed();
}

void Connection::lost()
{
    int code = wl_display_get_error(m_display);
    if (code == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        std::uint32_t protocol_code = wl_display_get_protocol_error(m_display, &interface, &id);
        throw CompositorError("the Wayland compositor \"" + m_name + "\" refused a request ("
            + (interface ? interface->name : "unknown") + " error " + std::to_string(protocol_code) + ")");
    }
    throw CompositorError("lost the connection to the Wayland compositor \"" + m_name + "\"" + because());
}

void Connection::rethrow_pending()
{
    if (m_pending_error)
        std::rethrow_exception(std::exchange(m_pending_error, nullptr));
}

void Connection::dispatch(posix::Waiter& waiter, std::optional<std::uint64_t> deadline)
{
    // Events already queued are run without waiting.
    if (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0)
            lost();
        rethrow_pending();
        return;
    }
    // A full socket (EAGAIN) is flushed the next time round; the requests stay queued.
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(m_display);
        lost();
    }
    // The read prepared above is either done or cancelled, whatever the wait runs or throws.
    const int fd = wl_display_get_fd(m_display);
    bool readable = false;
    waiter.add(
        fd,
        [deadline] {
            return posix::Waiter::Interest { POLLIN, deadline };
        },
        [&readable](short revents) { readable = revents & (POLLIN | POLLHUP | POLLERR); });
    struct Unwatch {
        posix::Waiter& waiter;
        int fd;
        wl_display* cancel; // the read to cancel should the wait throw
        ~Unwatch()
        {
            waiter.remove(fd);
            if (cancel)
                wl_display_cancel_read(cancel);
        }
    } unwatch { waiter, fd, m_display };
    // Blocks until the compositor or another descriptor has something, or the deadline has
    // come: nothing to do idle.
    waiter.wait();
    unwatch.cancel = nullptr;
    if (readable) {
        if (wl_display_read_events(m_display) < 0)
            lost();
    } else
        wl_display_cancel_read(m_display);
    if (wl_display_dispatch_pending(m_display) < 0)
        lost();
    rethrow_pending();
}

template<class Done> void Connection::dispatch_until(Done done, std::uint64_t deadline)
{
    posix::Waiter waiter;
    while (!done()) {
        if (posix::Waiter::now_usec() >= deadline)
            throw CompositorError("the Wayland compositor \"" + m_name + "\" did not answer within "
                + std::to_string(start_limit_usec / 1000000) + " s");
        dispatch(waiter, deadline);
    }
}

void Connection::roundtrip_by(std::uint64_t deadline)
{
    // Not the client library's own round trip, which waits without a limit: a peer that took
    // the connection and says nothing, or bytes that never make a whole message, would hold the
    // start for ever.
    bool done = false;
    static constexpr wl_callback_listener answered { .done
        = [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; } };
    struct Callback {
        wl_callback* callback;
        ~Callback() { wl_callback_destroy(callback); }
    } sync { wl_display_sync(m_display) };
    wl_callback_add_listener(sync.callback, &answered, &done);
    dispatch_until([&done] { return done; }, deadline);
}

void Connection::await_outputs()
{
    if (m_outputs_awaited)
        return; // later windows take the outputs as they are known then
    try {
        dispatch_until(
            [this] { return std::all_of(m_outputs.begin(), m_outputs.end(), [](auto& o) { return o->described; }); },
            m_start_deadline);
    } catch (const CompositorError& error) {
        throw UnusableCompositor(error.what());
    }
    m_outputs_awaited = true;
}

void Connection::roundtrip_within_start()
{
    if (m_outputs_awaited)
        return; // the first window is made: the start is over, and its limit with it
    try {
        roundtrip_by(m_start_deadline);
    } catch (const CompositorError& error) {
        throw UnusableCompositor(error.what());
    }
}

void Connection::flush()
{
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN)
        lost();
}

} // namespace form::wayland
