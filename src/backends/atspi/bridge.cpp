#include "backends/atspi/bridge.h"

#include "backends/atspi/sd_bus_library.h"

#include <algorithm>
#include <ctime>

namespace form::atspi {

Bridge::Bridge(Form& form, TextMeasurer& measurer, Host& host, std::string app_name)
    : m_model(form, measurer)
    , m_host(host)
    , m_app_name(std::move(app_name))
{
}

Bridge::~Bridge() { leave(); }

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
    if (m_session)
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
}

void Bridge::leave() { m_tree.reset(); }

bool Bridge::dispatch()
{
    if (m_session && !m_session->process()) {
        // The session bus went away: nothing tells the status any more.
        leave();
        m_session.reset();
    }
    // The accessibility bus until it has nothing more to do; a click stops the round so that
    // the caller shows it before anything else happens.
    while (m_tree) {
        int r = sd_bus_process(m_tree->bus(), nullptr);
        if (r < 0) {
            leave();
            break;
        }
        if (m_tree->take_clicked())
            return true;
        if (r == 0)
            break;
    }
    return false;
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

void Bridge::add_waits(std::vector<pollfd>& fds) const
{
    if (m_session)
        fds.push_back({ m_session->fd(), static_cast<short>(POLLIN | (m_session->wants_write() ? POLLOUT : 0)), 0 });
    if (m_tree) {
        int fd = sd_bus_get_fd(m_tree->bus());
        int events = sd_bus_get_events(m_tree->bus());
        if (fd >= 0 && events >= 0)
            fds.push_back({ fd, static_cast<short>(events), 0 });
    }
}

int Bridge::timeout_ms() const
{
    // Only while a call of ours on the accessibility bus awaits its answer does the library
    // have a deadline; idle, there is none.
    std::uint64_t usec = 0;
    if (!m_tree || sd_bus_get_timeout(m_tree->bus(), &usec) <= 0 || usec == UINT64_MAX)
        return -1;
    // An absolute CLOCK_MONOTONIC time; poll wants a relative one.
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t now_usec
        = static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
    return usec <= now_usec ? 0 : static_cast<int>(std::min<std::uint64_t>((usec - now_usec + 999) / 1000, 60000));
}

} // namespace form::atspi
