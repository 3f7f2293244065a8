#pragma once

#include "backends/atspi/bus_message.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Just enough of the D-Bus protocol to follow the session's accessibility status, so that a
// program run without assistive technology loads no library for it: it connects to the session
// bus, asks org.a11y.Bus for org.a11y.Status (IsEnabled, ScreenReaderEnabled) without starting
// the bus launcher, and listens for the status's changes and for the launcher coming and going.
// The full D-Bus library is loaded only once the status is on (see bridge.h).
//
// Nothing here waits. The socket is non-blocking from the start; connecting, the handshake
// (AUTH EXTERNAL, BEGIN, Hello) and the messages after it are each served a bounded step at a
// time from the program's one wait: at most turn_input bytes read and turn_messages messages
// handled per turn. A bus that is slow or stopped costs nothing and is followed once it goes on;
// one that breaks a limit (a handshake line or a message too long, bytes that are no message,
// more output queued than it takes) is given up, and failure() says why in a few words.
namespace form::atspi {

struct SessionEvents {
    std::function<void(bool enabled)> status;         // the answer to query_status()
    std::function<void(std::string address)> address; // the answer to query_address(); empty: none
    std::function<void()> status_changed;             // a screen reader switched it
    std::function<void(bool owned)> launcher_changed; // org.a11y.Bus came or went
};

class SessionBus {
public:
    static constexpr std::size_t turn_input = 64 * 1024;
    static constexpr std::size_t turn_messages = 256;
    static constexpr std::size_t longest_handshake = 512; // the bus's one answer, "OK <guid>"
    static constexpr std::size_t most_output = 64 * 1024;

    // The session's bus from DBUS_SESSION_BUS_ADDRESS (or $XDG_RUNTIME_DIR/bus), connecting;
    // null when there is none. Null too when it cannot take a connection now (its queue of
    // connections to accept is full), with `failure` saying so.
    static std::unique_ptr<SessionBus> connect(SessionEvents events, std::string& failure);
    // Over a non-blocking stream socket that is connected, or connecting, to a bus (a socket
    // pair in the tests): the handshake starts.
    static std::unique_ptr<SessionBus> over(int fd, SessionEvents events);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    int fd() const { return m_fd; }
    // What the socket is waited for: while it connects, to write; then input, and output while
    // some waits.
    short events() const;
    // Whether whole messages are left from a turn that reached its bound: the next turn is due
    // without waiting.
    bool has_work() const { return m_more; }
    // One turn: writes what the socket takes, reads and handles within the bounds; false once
    // the bus has gone away or been given up (failure() then says why, or is empty when the bus
    // itself ended the connection).
    bool process();
    const std::string& failure() const { return m_failure; }

    // At most one of each is asked at a time. Asked again while the status's answer is awaited,
    // it is asked once more after that answer; before the handshake is through, once it is.
    void query_status();
    void query_address();

private:
    enum class State { connecting, authenticating, running };
    SessionBus(int fd, SessionEvents events);
    void call(std::uint32_t& serial, const char* destination, const char* path, const char* interface,
        const char* member, const char* string_argument, bool auto_start);
    bool connected();
    bool flush();
    void read_some();
    bool handshake();
    bool handle_messages();
    void handle(const bus::Message& message);
    bool give_up(std::string why);

    int m_fd;
    SessionEvents m_events;
    State m_state = State::connecting;
    std::uint32_t m_serial = 0;
    std::uint32_t m_status_call = 0; // the serial of the call whose answer is awaited; 0: none
    std::uint32_t m_address_call = 0;
    bool m_status_again = false;
    bool m_more = false;
    bool m_closed = false; // the bus ended the connection, or it failed
    bool m_broken = false; // given up: failure() says why
    std::string m_in;      // what has been read; handled from m_in_at on
    std::size_t m_in_at = 0;
    std::string m_out;
    std::string m_failure;
};

} // namespace form::atspi
