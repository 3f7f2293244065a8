// AT-SPI: includes only the form runtime, the POSIX services and the D-Bus library's header; the
// X11 and Wayland backends include it.
#pragma once

#include "backends/atspi/accessible_tree.h"
#include "backends/atspi/session_bus.h"
#include "form/accessibility.h"

#include <memory>
#include <poll.h>
#include <string>
#include <vector>

// Screen readers on Linux, for any backend whose event loop waits with poll(): the backend calls
// start() once its first frame is on the screen; from then on the program follows the session's
// accessibility status (org.a11y.Status on the session bus: IsEnabled, ScreenReaderEnabled,
// through the small client of session_bus.h) and only while it is on loads the D-Bus library
// and joins the accessibility bus. Without a session bus nothing is done at all. No threads and
// no timers: the buses' descriptors join the backend's one wait.
//
// The loop, each time round:
//   if (bridge.dispatch())  -> a request ran a click: present the window, handle an untrapped
//                              error exactly as after a mouse click, then bridge.shown()
//   after presenting any change: bridge.shown() (sends the change events)
//   waits: bridge.add_waits(fds), poll(fds, bridge.timeout_ms())
// A bus that goes away is dropped; the window goes on as before.
namespace form::atspi {

class Bridge {
public:
    Bridge(Form& form, TextMeasurer& measurer, Host& host, std::string app_name);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    void start();
    bool dispatch();
    void shown();
    // Whether the window has the keyboard focus; the backend says so as it changes.
    void set_active(bool active);
    void add_waits(std::vector<pollfd>& fds) const;
    int timeout_ms() const;

private:
    void on_status(bool enabled);
    void on_address(const std::string& address);
    void join(const std::string& address);
    void leave();

    Accessibility m_model;
    Host& m_host;
    std::string m_app_name;
    std::unique_ptr<SessionBus> m_session;
    bool m_enabled = false;
    bool m_address_asked = false;
    bool m_active = false;
    std::unique_ptr<AccessibleTree> m_tree;
};

} // namespace form::atspi
