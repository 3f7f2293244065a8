// AT-SPI: includes only the form runtime, the POSIX services and the D-Bus library's header; the
// X11 and Wayland backends include it.
#pragma once

#include "backends/atspi/accessible_tree.h"
#include "backends/atspi/session_bus.h"
#include "backends/posix/waiter.h"
#include "form/accessibility.h"

#include <memory>
#include <string>

// Screen readers on Linux, for any backend whose loop waits in the program's one waiter
// (posix/waiter.h), with which the buses' descriptors register: the backend calls
// start() once its first frame is on the screen; from then on the program follows the session's
// accessibility status (org.a11y.Status on the session bus: IsEnabled, ScreenReaderEnabled,
// through the small client of session_bus.h) and only while it is on loads the D-Bus library
// and joins the accessibility bus. Without a session bus nothing is done at all. No threads and
// no timers: the buses are served from the waiter when their descriptors are ready, or when a
// call of the D-Bus library's own has a deadline.
//
// The loop, each time round:
//   while (bridge.run_click())     runs one click a screen reader asked for through the form's
//       session policy             click dispatch; then what follows any input
//                                  (form/session.h), whose announce step is bridge.shown()
//   waiter.wait()                  the buses' requests are served; a click is only queued
// A bus that goes away is dropped; the window goes on as before.
namespace form::atspi {

class Bridge {
public:
    Bridge(posix::Waiter& waiter, Form& form, TextMeasurer& measurer, Host& host, std::string app_name);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    void start();
    bool run_click();
    void shown();
    // Whether the window has the keyboard focus; the backend says so as it changes.
    void set_active(bool active);

private:
    void serve_session();
    void serve_tree();
    posix::Waiter::Interest tree_interest() const;
    void on_status(bool enabled);
    void on_address(const std::string& address);
    void join(const std::string& address);
    void leave();
    void drop_tree(int error);
    // How many of the accessibility bus's messages one turn of the loop handles at most.
    static constexpr int max_messages_per_turn = 16;

    posix::Waiter& m_waiter;
    Accessibility m_model;
    Host& m_host;
    std::string m_app_name;
    std::unique_ptr<SessionBus> m_session;
    bool m_enabled = false;
    bool m_address_asked = false;
    bool m_active = false;
    std::unique_ptr<AccessibleTree> m_tree;
    int m_tree_fd = -1; // the accessibility bus's descriptor, while it joins the waiter
};

} // namespace form::atspi
