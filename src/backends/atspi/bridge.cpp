#include "backends/atspi/bridge.h"

#include "backends/atspi/sd_bus_library.h"

#include <cstdint>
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

void Bridge::start()
{
    if (m_session)
        return;
    // Screen readers switch the status on and off while the program runs; the bus launcher
    // itself may start later or go away.
    m_session = SessionBus::connect({
        .status = [this](bool enabled) { on_status(enabled); },
        .address = [this](std::string address) { on_address(address); },
        .status_changed = [this] { m_session->query_status(); },
        .launcher_changed =
            [this](bool owned) {
                if (!owned)
                    leave();
                m_session->query_status();
            },
    });
    if (!m_session)
        return;
    m_waiter.add(
        m_session->fd(),
        [this] {
            return posix::Waiter::Interest { static_cast<short>(POLLIN | (m_session->wants_write() ? POLLOUT : 0)),
                {} };
        },
        [this](short) { serve_session(); });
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
    sd_bus* bus = nullptr;
    if (!posix::load_optional<SdBus>("screen readers cannot reach the window") || sd_bus_new(&bus) < 0)
        return;
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
        sd_bus_flush_close_unref(bus);
        return;
    }
    m_tree = std::make_unique<AccessibleTree>(bus, m_model, m_host, m_app_name);
    m_tree->set_active(m_active);
    // Kept: once the bus has failed, the library no longer tells its descriptor.
    m_tree_fd = sd_bus_get_fd(bus);
    if (m_tree_fd < 0) {
        leave();
        return;
    }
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
    // The session bus went away: nothing tells the status any more.
    leave();
    m_waiter.remove(m_session->fd());
    m_session.reset();
}

// The accessibility bus until it has nothing more to do; the clicks it asks for wait for the
// loop.
void Bridge::serve_tree()
{
    while (m_tree) {
        int r = sd_bus_process(m_tree->bus(), nullptr);
        if (r < 0) {
            leave();
            break;
        }
        if (r == 0)
            break;
    }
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
    // Only while a call of ours on the accessibility bus awaits its answer (or the library has
    // read a message it has not yet handled) is there a deadline; idle, there is none. It is
    // an absolute CLOCK_MONOTONIC time, as the waiter's are.
    std::uint64_t usec = 0;
    if (sd_bus_get_timeout(m_tree->bus(), &usec) > 0 && usec != UINT64_MAX)
        interest.deadline = usec;
    return interest;
}

} // namespace form::atspi
