#pragma once

#include "backends/posix/waiter.h"
#include "backends/wayland/client.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;

namespace form::wayland {

// The compositor cannot be used or went away. The message is one line for the user.
class CompositorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A socket is there and does not serve as a compositor: it refused the connection or had no room
// for it, or took it and then said nothing within the start's limit, nothing the client library
// could read, or lacked what the window needs. Unlike a compositor that is not there at all,
// worth a line where the program goes on without.
class UnusableCompositor : public CompositorError {
public:
    using CompositorError::CompositorError;
};

// What the pointer does over a surface, in the surface's logical coordinates.
class PointerSink {
public:
    virtual ~PointerSink() = default;
    virtual void pointer_enter(wl_surface* surface, double x, double y) = 0;
    virtual void pointer_leave(wl_surface* surface) = 0;
    virtual void pointer_motion(double x, double y) = 0;
    virtual void pointer_button(std::uint32_t time_ms, std::uint32_t button, bool pressed) = 0;
};

struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0; // the registry's
    int scale = 1;
    bool described = false; // its first description (the scale among it) is complete
};

// The connection to the compositor and the globals the window uses. Listeners run inside
// libwayland's dispatch, where nothing may be thrown: an error raised in one is kept and thrown
// again by dispatch() once libwayland has returned.
class Connection {
public:
    // Whether the session offers a compositor: the platform's own variables, nothing else.
    static bool session_offers_wayland();

    // Throws CompositorError when there is no compositor to talk to, UnusableCompositor when
    // the socket there does not take the connection, or what took it cannot serve as one (it
    // has not told its globals within start_limit_usec, say), which is closed again then.
    // One round trip: the outputs' scales and the seat's capabilities come after it, while the
    // compositor configures the first window (await_outputs).
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    wl_display* display() const { return m_display; }
    wl_compositor* compositor() const { return m_compositor; }
    wl_shm* shm() const { return m_shm; }
    xdg_wm_base* wm_base() const { return m_wm_base; }
    zxdg_decoration_manager_v1* decoration_manager() const { return m_decoration_manager; }
    wp_fractional_scale_manager_v1* fractional_scale_manager() const { return m_fractional_scale_manager; }
    wp_viewporter* viewporter() const { return m_viewporter; }
    const std::vector<std::unique_ptr<Output>>& outputs() const { return m_outputs; }
    const std::string& name() const { return m_name; }

    void set_pointer_sink(PointerSink* sink) { m_pointer_sink = sink; }
    // Called when an output appears, goes or changes its scale.
    void on_outputs_changed(std::function<void()> callback) { m_outputs_changed = std::move(callback); }

    // Blocks in `waiter` until the compositor sends something or another of its descriptors is
    // served, and runs the listeners: one wait for the compositor and whatever else the loop
    // serves. Throws CompositorError when the connection is lost, or what a listener raised.
    // With a deadline (Waiter::now_usec's clock) it returns by then at the latest.
    void dispatch(posix::Waiter& waiter, std::optional<std::uint64_t> deadline = std::nullopt);
    void flush();
    // For the first window: until every output has described itself, within what is left of
    // the start's limit. The outputs were bound on the first round trip, so their descriptions
    // come before the answer to any request sent since: the window's requests are sent first
    // and the wait for its configuration takes no longer.
    void await_outputs();
    // Until the compositor has answered every request so far, within what is left of the
    // start's limit: before anything that waits for it without a limit of its own. Once the
    // first window is made, nothing.
    void roundtrip_within_start();
    // What either throws: UnusableCompositor, as the constructor does, whatever went wrong.

    // What a compositor may take to tell its globals and describe its outputs: two round
    // trips' worth, each a few milliseconds even on a loaded machine.
    static constexpr std::uint64_t start_limit_usec = 1000000;

    // Runs a listener's body; keeps what it throws for dispatch().
    template<class F> void guarded(F&& body) noexcept
    {
        if (m_pending_error)
            return;
        try {
            body();
        } catch (...) {
            m_pending_error = std::current_exception();
        }
    }

private:
    static void global(
        void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);
    static void global_remove(void* data, wl_registry* registry, std::uint32_t name);
    static void seat_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    void outputs_changed();
    // Until the compositor has answered every request so far, or throws at `deadline`.
    void roundtrip_by(std::uint64_t deadline);
    // Dispatches until `done` says so, or throws at `deadline`.
    template<class Done> void dispatch_until(Done done, std::uint64_t deadline);
    void disconnect() noexcept;
    [[noreturn]] void lost();
    void rethrow_pending();

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    xdg_wm_base* m_wm_base = nullptr;
    zxdg_decoration_manager_v1* m_decoration_manager = nullptr;
    wp_fractional_scale_manager_v1* m_fractional_scale_manager = nullptr;
    wp_viewporter* m_viewporter = nullptr;
    wl_seat* m_seat = nullptr;
    wl_pointer* m_pointer = nullptr;
    std::vector<std::unique_ptr<Output>> m_outputs;
    std::uint64_t m_start_deadline = 0; // the start's one limit, for every wait of the start
    bool m_outputs_awaited = false;
    std::string m_name;
    PointerSink* m_pointer_sink = nullptr;
    std::function<void()> m_outputs_changed;
    std::exception_ptr m_pending_error;

    friend struct ConnectionListeners;
};

} // namespace form::wayland
