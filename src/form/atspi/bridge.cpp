/*
 * Follows the desktop's accessibility status over the session bus and, while it is on, keeps a
 * second connection through which the form is exposed. Control runs as a chain of asynchronous
 * calls: start() subscribes to signals and calls query_status(), whose reply reaches on_status();
 * that asks for an address, and its reply reaches on_address(), which joins. Replies and signals
 * are handled while dispatch() processes the session bus, so the event loop has to keep calling
 * it. A non-null m_session also means that m_lib is set, which the other methods rely on.
 */
#include "form/atspi/bridge.h"

#include "form/atspi/sd_bus_library.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

namespace form::atspi {

namespace {

constexpr const char* a11y_name = "org.a11y.Bus";
constexpr const char* a11y_path = "/org/a11y/bus";

// Whether the session has a bus at all, known without loading anything.
bool session_bus_exists()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat st {};
    // With XDG_RUNTIME_DIR set to /run/user/1000 this looks for /run/user/1000/bus, and a file
    // there that is not a socket does not count.
    return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

int on_status_reply(sd_bus_message* m, void* userdata, sd_bus_error*);
int on_address_reply(sd_bus_message* m, void* userdata, sd_bus_error*);

int on_properties_changed(sd_bus_message*, void* userdata, sd_bus_error*)
{
    // The signal's contents are ignored and the whole status is asked for again, so there is no
    // partial update to merge.
    static_cast<Bridge*>(userdata)->query_status();
    return 0;
}

int on_owner_changed(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const SdBus* lib = sd_bus_library();
    const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    // NameOwnerChanged carries an empty new owner when the name is lost, so a non-empty string
    // means the launcher is there.
    if (lib->sd_bus_message_read(m, "sss", &name, &old_owner, &new_owner) >= 0 && new_owner)
        static_cast<Bridge*>(userdata)->on_bus_owner_changed(*new_owner != 0);
    return 0;
}

} // namespace

Bridge::Bridge(Form& form, TextMeasurer& measurer, Host& host, std::string app_name)
    : m_model(form, measurer)
    , m_host(host)
    , m_app_name(std::move(app_name))
{
}

Bridge::~Bridge()
{
    // The slots registered on the session carry this object as their userdata, so they must be
    // released before it goes.
    leave();
    close_session();
}

void Bridge::start()
{
    if (m_session || !session_bus_exists())
        return;
    m_lib = sd_bus_library();
    if (!m_lib || m_lib->sd_bus_open_user(&m_session) < 0) {
        // m_session must be null after a failure, because the other methods take it as the sign
        // that a session is open.
        m_session = nullptr;
        return;
    }
    // Screen readers switch the status on and off while the program runs; the bus launcher
    // itself may start later or go away.
    sd_bus_slot* slot = nullptr;
    if (m_lib->sd_bus_add_match_async(m_session, &slot,
            "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
            "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',arg0='org.a11y.Status'",
            on_properties_changed, nullptr, this)
        >= 0)
        m_slots.push_back(slot);
    if (m_lib->sd_bus_add_match_async(m_session, &slot,
            "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
            "member='NameOwnerChanged',arg0='org.a11y.Bus'",
            on_owner_changed, nullptr, this)
        >= 0)
        m_slots.push_back(slot);
    query_status();
}

void Bridge::query_status()
{
    if (!m_session)
        return;
    // Dropping the slot cancels a query still under way, so only the latest one can report.
    // Unreferencing null does nothing, which covers the first call.
    m_lib->sd_bus_slot_unref(std::exchange(m_pending_status, nullptr));
    sd_bus_message* call = nullptr;
    if (m_lib->sd_bus_message_new_method_call(m_session, &call, a11y_name, a11y_path, "org.freedesktop.DBus.Properties", "GetAll") < 0)
        return;
    // Asking must not start the launcher: a session without one has no assistive technology.
    m_lib->sd_bus_message_set_auto_start(call, 0);
    if (m_lib->sd_bus_message_append(call, "s", "org.a11y.Status") >= 0)
        m_lib->sd_bus_call_async(m_session, &m_pending_status, call, on_status_reply, this, 0);
    m_lib->sd_bus_message_unref(call);
}

namespace {

int on_status_reply(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const SdBus* lib = sd_bus_library();
    bool enabled = false;
    // The reply is an array of name and variant pairs. An error reply skips the loop and counts as
    // disabled.
    if (!lib->sd_bus_message_is_method_error(m, nullptr) && lib->sd_bus_message_enter_container(m, 'a', "{sv}") > 0) {
        while (lib->sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* name = nullptr;
            int value = 0;
            if (lib->sd_bus_message_read(m, "s", &name) >= 0) {
                if (lib->sd_bus_message_read(m, "v", "b", &value) >= 0) {
                    // Either property is enough: IsEnabled false with ScreenReaderEnabled true
                    // still gives enabled.
                    if (value && (std::strcmp(name, "IsEnabled") == 0 || std::strcmp(name, "ScreenReaderEnabled") == 0))
                        enabled = true;
                } else {
                    // A value that is not a boolean is stepped over, so that the entry can be left
                    // and the next one read.
                    lib->sd_bus_message_skip(m, "v");
                }
            }
            lib->sd_bus_message_exit_container(m);
        }
        lib->sd_bus_message_exit_container(m);
    }
    static_cast<Bridge*>(userdata)->on_status(enabled);
    return 0;
}

int on_address_reply(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const SdBus* lib = sd_bus_library();
    const char* address = nullptr;
    if (lib->sd_bus_message_is_method_error(m, nullptr) || lib->sd_bus_message_read(m, "s", &address) < 0)
        address = nullptr;
    static_cast<Bridge*>(userdata)->on_address(address);
    return 0;
}

} // namespace

void Bridge::on_status(bool enabled)
{
    // Stored before anything else because on_address() checks it: the status may go off while the
    // address is still awaited.
    m_enabled = enabled;
    if (!enabled) {
        leave();
        return;
    }
    // A repeated "enabled" neither joins twice nor asks for the address twice.
    if (m_tree || m_pending_address)
        return;
    m_lib->sd_bus_call_method_async(m_session, &m_pending_address, a11y_name, a11y_path, "org.a11y.Bus", "GetAddress",
        on_address_reply, this, "");
}

void Bridge::on_address(const char* address)
{
    // Clearing the slot first lets a later on_status() ask again if this address is missing or
    // joining fails.
    m_lib->sd_bus_slot_unref(std::exchange(m_pending_address, nullptr));
    if (address && *address && m_enabled && !m_tree)
        join(address);
}

void Bridge::on_bus_owner_changed(bool owned)
{
    // The launcher went away (its bus with it) or came back: the status says what to do.
    if (!owned)
        leave();
    else
        query_status();
}

void Bridge::join(const char* address)
{
    sd_bus* bus = nullptr;
    if (m_lib->sd_bus_new(&bus) < 0)
        return;
    if (m_lib->sd_bus_set_address(bus, address) < 0 || m_lib->sd_bus_set_bus_client(bus, 1) < 0
        || m_lib->sd_bus_start(bus) < 0) {
        // m_tree stays null here, so the next enabled status makes a new attempt.
        m_lib->sd_bus_flush_close_unref(bus);
        return;
    }
    m_tree = std::make_unique<AccessibleTree>(*m_lib, bus, m_model, m_host, m_app_name);
}

void Bridge::leave() { m_tree.reset(); }

void Bridge::close_session()
{
    // Without a session m_lib may be null, so nothing below may run.
    if (!m_session)
        return;
    for (sd_bus_slot* slot : m_slots)
        m_lib->sd_bus_slot_unref(slot);
    m_slots.clear();
    m_lib->sd_bus_slot_unref(std::exchange(m_pending_status, nullptr));
    m_lib->sd_bus_slot_unref(std::exchange(m_pending_address, nullptr));
    m_lib->sd_bus_flush_close_unref(std::exchange(m_session, nullptr));
}

bool Bridge::dispatch()
{
    // Each bus until it has nothing more to do; a click stops the round so that the caller shows
    // it before anything else happens.
    while (m_session) {
        int r = m_lib->sd_bus_process(m_session, nullptr);
        if (r < 0) {
            // Without the session bus the status can no longer be followed, so the accessibility
            // bus is given up too.
            leave();
            close_session();
            break;
        }
        if (r == 0)
            break;
    }
    while (m_tree) {
        int r = m_lib->sd_bus_process(m_tree->bus(), nullptr);
        if (r < 0) {
            leave();
            break;
        }
        // Checked before the test for an idle bus, so a click is reported whatever r says.
        // Messages still queued wait for the next call.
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

void Bridge::add_waits(std::vector<pollfd>& fds) const
{
    auto add = [&](sd_bus* bus) {
        int fd = m_lib->sd_bus_get_fd(bus);
        int events = m_lib->sd_bus_get_events(bus);
        if (fd >= 0 && events >= 0)
            fds.push_back({ fd, static_cast<short>(events), 0 });
    };
    if (m_session)
        add(m_session);
    if (m_tree)
        add(m_tree->bus());
}

int Bridge::timeout_ms() const
{
    // Only while a call of ours awaits its answer does the library have a deadline; idle, none.
    int timeout = -1;
    for (sd_bus* bus : { m_session, m_tree ? m_tree->bus() : nullptr }) {
        std::uint64_t usec = 0;
        // No deadline on this bus, so it leaves the timeout as it is.
        if (!bus || m_lib->sd_bus_get_timeout(bus, &usec) <= 0 || usec == UINT64_MAX)
            continue;
        // An absolute CLOCK_MONOTONIC time; poll wants a relative one.
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t now_usec = static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
        // Rounded up so that poll does not wake just before the deadline: 1500 microseconds left
        // give (1500 + 999) / 1000 = 2 ms. A deadline already past gives 0, and the cap of 60000
        // keeps the value within an int.
        int ms = usec <= now_usec ? 0 : static_cast<int>(std::min<std::uint64_t>((usec - now_usec + 999) / 1000, 60000));
        // The earlier deadline wins; -1, meaning wait without limit, remains only if neither bus
        // has one.
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
    }
    return timeout;
}

} // namespace form::atspi
