#pragma once

#include "form/accessibility.h"
#include "form/atspi/accessible_tree.h"

#include <memory>
#include <poll.h>
#include <string>
#include <vector>

// Screen readers on Linux, for any backend whose event loop waits with poll(): the backend calls
// start() once its first frame is on the screen; from then on the program follows the session's
// accessibility status (org.a11y.Status on the session bus: IsEnabled, ScreenReaderEnabled) and
// joins the accessibility bus only while it is enabled. Without a session bus nothing is loaded
// and nothing is joined. No threads and no timers: the buses' descriptors join the backend's one
// wait.
//
// The loop, each time round:
//   if (bridge.dispatch())  -> a request ran a click: present the window, handle an untrapped
//                              error exactly as after a mouse click, then bridge.shown()
//   after presenting any change: bridge.shown() (sends the change events)
//   waits: bridge.add_waits(fds), poll(fds, bridge.timeout_ms())
// A bus that goes away is dropped; the window goes on as before.
namespace form::atspi {

struct SdBus;

class Bridge {
public:
    Bridge(Form& form, TextMeasurer& measurer, Host& host, std::string app_name);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    void start();
    bool dispatch();
    void shown();
    void add_waits(std::vector<pollfd>& fds) const;
    int timeout_ms() const;

    // Session-bus callbacks (public for the C callbacks).
    void on_status(bool enabled);
    void on_address(const char* address);
    void on_bus_owner_changed(bool owned);
    void query_status();

private:
    void join(const char* address);
    void leave();
    void close_session();

    Accessibility m_model;
    Host& m_host;
    std::string m_app_name;
    const SdBus* m_lib = nullptr;
    sd_bus* m_session = nullptr;
    std::vector<sd_bus_slot*> m_slots;
    sd_bus_slot* m_pending_status = nullptr;
    sd_bus_slot* m_pending_address = nullptr;
    bool m_enabled = false;
    std::unique_ptr<AccessibleTree> m_tree;
};

} // namespace form::atspi
