#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Just enough of the D-Bus wire protocol to follow the session's accessibility status, so that a
// program run without assistive technology loads no library for it: it connects to the session
// bus, asks org.a11y.Bus for org.a11y.Status (IsEnabled, ScreenReaderEnabled) without starting
// the bus launcher, and listens for the status's changes and for the launcher coming and going.
// The full D-Bus library is loaded only once the status is on (see bridge.h).
namespace form::atspi {

struct SessionEvents {
    std::function<void(bool enabled)> status;         // the answer to query_status()
    std::function<void(std::string address)> address; // the answer to query_address(); empty: none
    std::function<void()> status_changed;             // a screen reader switched it
    std::function<void(bool owned)> launcher_changed; // org.a11y.Bus came or went
};

class SessionBus {
public:
    // The session's bus from DBUS_SESSION_BUS_ADDRESS (or $XDG_RUNTIME_DIR/bus), authenticated;
    // null when there is none or it does not answer.
    static std::unique_ptr<SessionBus> connect(SessionEvents events);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    int fd() const { return m_fd; }
    bool wants_write() const { return !m_out.empty(); }
    // Reads and writes what the socket allows and handles every whole message; false once the
    // bus has gone away or sent something this client cannot read.
    bool process();

    void query_status();
    void query_address();

    // One incoming message, parsed; public for the tests of the parser.
    struct Message {
        std::uint8_t type = 0;
        std::uint32_t reply_serial = 0;
        std::string path, interface, member, signature;
        std::string_view body;
    };
    // The length of the whole message at the start of `data`: 0 while incomplete, -1 when it
    // cannot be a message this client reads.
    static long message_length(std::string_view data);
    static bool parse(std::string_view data, Message& message);
    // The values of org.a11y.Status in a GetAll reply's body: whether either is true.
    static bool status_enabled(std::string_view body);
    static bool read_string(std::string_view body, std::size_t& at, std::string& out);

private:
    SessionBus(int fd, SessionEvents events);
    std::uint32_t call(const char* destination, const char* path, const char* interface, const char* member,
        const char* string_argument, bool auto_start);
    void handle(const Message& message);
    bool flush();

    int m_fd;
    SessionEvents m_events;
    std::uint32_t m_serial = 0;
    std::uint32_t m_status_call = 0;
    std::uint32_t m_address_call = 0;
    std::string m_in;
    std::string m_out;
};

} // namespace form::atspi
