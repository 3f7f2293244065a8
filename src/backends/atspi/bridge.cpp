#include "backends/atspi/bridge.h"

#include "backends/atspi/sd_bus_library.h"
#include "backends/posix/system_library.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace form::atspi {

Bridge::Bridge(posix::Waiter& waiter, Form& form, TextMeasurer& measurer, Host& host, std::string app_name)
    : m_waiter(waiter)
    , m_model(form, measurer)
    , m_host(host)
    , m_app_name(std::move(app_name))
{
}

Bridge::~Bridge()
{
    leave();
    if (m_session)
        m_waiter.remove(m_session->fd());
}

namespace {

constexpr const char* without_screen_readers = "screen readers cannot reach the window";

} // namespace

void Bridge::start()
{
    if (m_session)
        return;
    // Screen readers switch the status on and off while the program runs; the bus launcher
    // itself may start later or go away.
    SessionEvents events {
        .status = [this](bool enabled) { on_status(enabled); },
        .address = [this](std::string address) { on_address(address); },
        .status_changed = [this] { m_session->query_status(); },
        .launcher_changed =
            [this](bool owned) {
                if (!owned)
                    leave();
                m_session->query_status();
            },
    };
    std::string failure;
    m_session = SessionBus::connect(std::move(events), failure);
    if (!m_session) {
        if (!failure.empty())
            posix::report_doing_without(failure, without_screen_readers);
        return;
    }
    // Input left from a turn that reached its bound is served at once, after the display's.
    m_waiter.add(
        m_session->fd(),
        [this] {
            return posix::Waiter::Interest { m_session->events(),
                m_session->has_work() ? std::optional<std::uint64_t>(0) : std::nullopt };
        },
        [this](short) { serve_session(); });
    // Asked once the handshake is through, after the subscriptions to its changes.
    m_session->query_status();
}

void Bridge::on_status(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        leave();
        return;
    }
    if (m_tree || m_address_asked)
        return;
    m_address_asked = true;
    m_session->query_address();
}

void Bridge::on_address(const std::string& address)
{
    m_address_asked = false;
    if (!address.empty() && m_enabled && !m_tree)
        join(address);
}

void Bridge::join(const std::string& address)
{
    // Nothing here waits for the bus: the library connects, authenticates and says Hello as the
    // waiter finds the descriptor ready, and the tree joins the registry once the bus is ready.
    sd_bus* bus = nullptr;
    if (!posix::load_optional<SdBus>("screen readers cannot reach the window") || sd_bus_new(&bus) < 0)
        return;
    int r = sd_bus_set_address(bus, address.c_str());
    if (r >= 0)
        r = sd_bus_set_bus_client(bus, 1);
    if (r >= 0)
        r = sd_bus_start(bus);
    int fd = r < 0 ? r : sd_bus_get_fd(bus);
    if (fd < 0) {
        sd_bus_close_unref(bus);
        drop_tree(fd);
        return;
    }
    // Kept: once the bus has failed, the library no longer tells its descriptor.
    m_tree_fd = fd;
    m_tree = std::make_unique<AccessibleTree>(bus, m_model, m_host, m_app_name);
    m_tree->set_active(m_active);
    m_waiter.add(
        m_tree_fd, [this] { return tree_interest(); }, [this](short) { serve_tree(); });
}

void Bridge::leave()
{
    if (m_tree_fd >= 0)
        m_waiter.remove(std::exchange(m_tree_fd, -1));
    m_tree.reset();
}

void Bridge::serve_session()
{
    if (m_session->process())
        return;
    // The session bus went away or was given up: nothing tells the status any more.
    if (!m_session->failure().empty())
        posix::report_doing_without(m_session->failure(), without_screen_readers);
    leave();
    m_waiter.remove(m_session->fd());
    m_session.reset();
}

// A few of the accessibility bus's messages at a time, so that a flood of requests waits on the
// bus while the loop draws and carries out what was asked. The waiter comes back at once for the
// rest: the descriptor stays readable while the socket holds more, and the library's deadline is
// now while it holds a message it has read and not handled (tree_interest).
void Bridge::serve_tree()
{
    if (m_tree && m_tree->overflowing()) {
        drop_tree(-ENOBUFS);
        return;
    }
    for (int i = 0; m_tree && i < max_messages_per_turn; ++i) {
        int r = sd_bus_process(m_tree->bus(), nullptr);
        if (r < 0) {
            drop_tree(r);
            return;
        }
        m_tree->embed_once_ready();
        if (r == 0)
            return;
    }
}

// A bus that failed: one line, and the window goes on without it until the status changes.
void Bridge::drop_tree(int error)
{
    leave();
    posix::report_doing_without(
        std::string("the accessibility bus failed (") + std::strerror(-error) + ")", without_screen_readers);
}

bool Bridge::run_click()
{
    std::optional<int> object = m_tree ? m_tree->take_click() : std::nullopt;
    if (!object)
        return false;
    // Nothing runs where the control has lost its action since it was asked for (a click
    // before it hid it); the loop then finds nothing changed.
    m_model.do_action(*object, 0);
    return true;
}

void Bridge::shown()
{
    if (m_tree)
        m_tree->announce(m_model.take_changes());
}

void Bridge::set_active(bool active)
{
    m_active = active;
    if (m_tree)
        m_tree->set_active(active);
}

posix::Waiter::Interest Bridge::tree_interest() const
{
    posix::Waiter::Interest interest;
    if (!m_tree)
        return interest;
    int events = sd_bus_get_events(m_tree->bus());
    interest.events = static_cast<short>(events < 0 ? 0 : events);
    // Only while the connection is set up or a call of ours awaits its answer is there a
    // deadline, and it is now while the library holds a message it has read and not handled, or
    // while the bus takes nothing more (then it is dropped); idle, there is none. It is an
    // absolute CLOCK_MONOTONIC time, as the waiter's are.
    std::uint64_t usec = 0;
    if (m_tree->overflowing())
        interest.deadline = 0;
    else if (sd_bus_get_timeout(m_tree->bus(), &usec) > 0 && usec != UINT64_MAX)
        interest.deadline = usec;
    return interest;
}

} // namespace form::atspi
