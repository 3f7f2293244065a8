/*
 * Gives a surface a client-side frame through libdecor, which is loaded at run time, and turns the
 * frame's callbacks into ShellEvents calls. The factory at the end loads the library before it
 * builds the shell, since the constructor calls straight into it. Mapping the frame starts the
 * exchange; after that, control arrives through the static callbacks, which get the shell back
 * from their data pointer. Calls into ShellEvents go through Connection::guarded, so an exception
 * waits for Connection::dispatch() and does not unwind through C code.
 */
#include "backends/wayland/libdecor_shell.h"

#include <libdecor.h>

#include "xdg-shell-client-protocol.h"

#include "backends/posix/system_library.h"

namespace form::wayland {

namespace {

// clang-format off
#define PAGEWISE_LIBDECOR_SYMBOLS(SYMBOL, OPTIONAL)                                                 \
    SYMBOL(libdecor_new) SYMBOL(libdecor_unref) SYMBOL(libdecor_decorate)                           \
    SYMBOL(libdecor_frame_unref) SYMBOL(libdecor_frame_set_title)                                   \
    SYMBOL(libdecor_frame_set_app_id) SYMBOL(libdecor_frame_set_min_content_size)                   \
    SYMBOL(libdecor_frame_set_max_content_size) SYMBOL(libdecor_frame_unset_capabilities)           \
    SYMBOL(libdecor_frame_map) SYMBOL(libdecor_state_new) SYMBOL(libdecor_state_free)               \
    SYMBOL(libdecor_frame_commit) SYMBOL(libdecor_frame_get_xdg_toplevel)                           \
    SYMBOL(libdecor_configuration_get_window_state)
// clang-format on

// It links libwayland-client itself: the connection has loaded that library before, so both use
// the one copy.
PAGEWISE_SYSTEM_LIBRARY(Libdecor, "libdecor-0.so.0", PAGEWISE_LIBDECOR_SYMBOLS);

// Owns the libdecor context and frame. The connection, surface and event receiver are borrowed and
// must outlive it.
class LibdecorShell final : public Shell {
public:
    LibdecorShell(Connection& connection, wl_surface* surface, const ToplevelLook& look, ShellEvents& events)
        : m_connection(connection)
        , m_surface(surface)
        , m_events(events)
        , m_look(look)
    {
        // Static because libdecor keeps the pointer, not a copy. The empty initialiser nulls the
        // entries that are not set by name.
        static libdecor_interface context_interface = [] {
            libdecor_interface i {};
            i.error = context_error;
            return i;
        }();
        static libdecor_frame_interface frame_interface = [] {
            libdecor_frame_interface i {};
            i.configure = configure;
            i.close = close;
            i.commit = commit;
            i.dismiss_popup = dismiss_popup;
            return i;
        }();
        m_context = libdecor_new(connection.display(), &context_interface);
        if (!m_context)
            throw CompositorError("cannot start the window decorations");
        // The callback table is shared by every shell; `this` tells them apart, so the object must
        // stay at its address while the frame lives.
        m_frame = libdecor_decorate(m_context, surface, &frame_interface, this);
        if (!m_frame)
            throw CompositorError("cannot decorate the window");
        libdecor_frame_set_title(m_frame, look.title.c_str());
        libdecor_frame_set_app_id(m_frame, look.app_id.c_str());
        // Equal minimum and maximum fix the size: a look of 640x480 allows 640x480 only.
        libdecor_frame_set_min_content_size(m_frame, look.width, look.height);
        libdecor_frame_set_max_content_size(m_frame, look.width, look.height);
        // Move, minimise and close; the window keeps its size. (Debian 12's plugin shows its
        // maximise button all the same; clicked, it does nothing.)
        libdecor_frame_unset_capabilities(
            m_frame, static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN));
        libdecor_frame_map(m_frame);
        // The toplevel exists once the frame is mapped; the parent goes with its first commit.
        if (look.parent) {
            if (xdg_toplevel* own = libdecor_frame_get_xdg_toplevel(m_frame))
                xdg_toplevel_set_parent(own, look.parent);
        }
    }

    ~LibdecorShell() override
    {
        // The frame goes first, as its teardown still uses the context.
        if (m_frame)
            libdecor_frame_unref(m_frame);
        if (m_context)
            libdecor_unref(m_context);
        // The library stays loaded: its plugin may have left handlers with the display.
    }

    bool draws_decorations() const override { return true; }
    xdg_toplevel* toplevel() const override { return libdecor_frame_get_xdg_toplevel(m_frame); }

private:
    static void context_error(libdecor*, libdecor_error, const char*) { }

    // If the compositor suggests 800x600 for a 640x480 look, the state committed is still 640x480.
    static void configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data)
    {
        auto* self = static_cast<LibdecorShell*>(data);
        // The content keeps its one size whatever the compositor suggests.
        libdecor_state* state = libdecor_state_new(self->m_look.width, self->m_look.height);
        // This also acknowledges the configuration, which xdg-shell requires before content is
        // committed in answer to it; hence it precedes configured().
        libdecor_frame_commit(frame, state, configuration);
        libdecor_state_free(state);
        libdecor_window_state window_state = LIBDECOR_WINDOW_STATE_NONE;
        // The states are bit flags, so a window both maximised and active counts as active. A
        // configuration without a state counts as inactive.
        bool active = libdecor_configuration_get_window_state(configuration, &window_state)
            && (window_state & LIBDECOR_WINDOW_STATE_ACTIVE);
        // One guarded body for both calls: if activated() throws, configured() is not run.
        self->m_connection.guarded([self, active] {
            self->m_events.activated(active);
            self->m_events.configured();
        });
    }

    static void close(libdecor_frame*, void* data)
    {
        auto* self = static_cast<LibdecorShell*>(data);
        self->m_connection.guarded([self] { self->m_events.asked_to_close(); });
    }

    // libdecor asks for this when frame changes need a commit of the parent surface to take
    // effect.
    static void commit(libdecor_frame*, void* data) { wl_surface_commit(static_cast<LibdecorShell*>(data)->m_surface); }
    static void dismiss_popup(libdecor_frame*, const char*, void*) { }

    Connection& m_connection;
    wl_surface* m_surface;
    ShellEvents& m_events;
    // A copy, since configure() needs the size long after the constructor's argument may be gone.
    ToplevelLook m_look;
    libdecor* m_context = nullptr;
    libdecor_frame* m_frame = nullptr;
};

} // namespace

// Null means the library could not be loaded; one that loads but cannot create its context or
// frame throws CompositorError instead.
std::unique_ptr<Shell> make_libdecor_shell(
    Connection& connection, wl_surface* surface, const ToplevelLook& look, ShellEvents& events)
{
    if (!posix::load_optional<Libdecor>("the window has no frame on a compositor that draws none itself"))
        return nullptr;
    return std::make_unique<LibdecorShell>(connection, surface, look, events);
}

} // namespace form::wayland
