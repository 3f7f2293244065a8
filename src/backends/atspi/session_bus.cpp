#include "backends/atspi/session_bus.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace form::atspi {

namespace {

// What is held of the input at most: a whole message of the largest size, and one turn's read.
constexpr std::size_t held_input = bus::largest_message + SessionBus::turn_input;

// The first unix socket of a bus address ("unix:path=/run/user/1000/bus,guid=..." or
// "unix:abstract=..."), with its %-escapes undone; false when there is none.
bool socket_of(std::string_view address, sockaddr_un& sun, socklen_t& length)
{
    while (!address.empty()) {
        std::string_view entry = address.substr(0, address.find(';'));
        address = entry.size() < address.size() ? address.substr(entry.size() + 1) : std::string_view {};
        if (entry.substr(0, 5) != "unix:")
            continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            std::string_view pair = entry.substr(0, entry.find(','));
            entry = pair.size() < entry.size() ? entry.substr(pair.size() + 1) : std::string_view {};
            bool abstract = pair.substr(0, 9) == "abstract=";
            if (!abstract && pair.substr(0, 5) != "path=")
                continue;
            std::string value;
            std::string_view raw = pair.substr(abstract ? 9 : 5);
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '%' && i + 2 < raw.size()) {
                    value += static_cast<char>(std::strtol(std::string(raw.substr(i + 1, 2)).c_str(), nullptr, 16));
                    i += 2;
                } else {
                    value += raw[i];
                }
            }
            std::size_t offset = abstract ? 1 : 0;
            if (value.empty() || value.size() + offset >= sizeof(sun.sun_path))
                return false;
            sun = {};
            sun.sun_family = AF_UNIX;
            std::memcpy(sun.sun_path + offset, value.data(), value.size());
            length
                = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + value.size() + (abstract ? 0 : 1));
            return true;
        }
    }
    return false;
}

// The SASL exchange's first line: EXTERNAL, with our user id in hex as its initial response.
std::string auth_line()
{
    static const char digits[] = "0123456789abcdef";
    std::string line = std::string(1, '\0') + "AUTH EXTERNAL ";
    for (char c : std::to_string(getuid())) {
        line += digits[(static_cast<unsigned char>(c) >> 4) & 0xf];
        line += digits[static_cast<unsigned char>(c) & 0xf];
    }
    return line + "\r\n";
}

// A few words of what a peer said, fit for one line on stderr.
std::string quoted(std::string_view text)
{
    std::string out;
    for (char c : text.substr(0, 40))
        out += c >= 0x20 && c < 0x7f ? c : '?';
    return "\"" + out + (text.size() > 40 ? "...\"" : "\"");
}

} // namespace

std::unique_ptr<SessionBus> SessionBus::connect(SessionEvents events, std::string& failure)
{
    std::string address;
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a)
        address = a;
    else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        address = std::string("unix:path=") + runtime + "/bus";
    sockaddr_un sun {};
    socklen_t length = 0;
    if (address.empty() || !socket_of(address, sun, length))
        return nullptr;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&sun), length) == 0 || errno == EINPROGRESS || errno == EINTR)
        return over(fd, std::move(events));
    // A bus whose queue of connections is full would keep a blocking connect() waiting for as
    // long as it does not accept: it is taken as none. Without a socket there is none either.
    if (errno == EAGAIN)
        failure = "the session bus takes no connections";
    close(fd);
    return nullptr;
}

std::unique_ptr<SessionBus> SessionBus::over(int fd, SessionEvents events)
{
    return std::unique_ptr<SessionBus>(new SessionBus(fd, std::move(events)));
}

SessionBus::SessionBus(int fd, SessionEvents events)
    : m_fd(fd)
    , m_events(std::move(events))
    , m_out(auth_line())
{
}

SessionBus::~SessionBus() { close(m_fd); }

short SessionBus::events() const
{
    if (m_state == State::connecting)
        return POLLOUT;
    return static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT));
}

bool SessionBus::give_up(std::string why)
{
    if (!m_broken)
        m_failure = std::move(why);
    m_broken = true;
    return false;
}

void SessionBus::call(std::uint32_t& serial, const char* destination, const char* path, const char* interface,
    const char* member, const char* string_argument, bool auto_start)
{
    std::string bytes
        = bus::method_call_bytes(++m_serial, destination, path, interface, member, string_argument, auto_start);
    if (m_out.size() + bytes.size() > most_output) {
        give_up("the session bus takes nothing that is sent to it");
        return;
    }
    m_out += bytes;
    serial = m_serial;
}

void SessionBus::query_status()
{
    if (m_state != State::running || m_status_call) {
        m_status_again = true;
        return;
    }
    // Asking must not start the launcher: a session without one has no assistive technology.
    call(m_status_call, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll", "org.a11y.Status",
        false);
}

void SessionBus::query_address()
{
    if (m_state != State::running || m_address_call)
        return;
    call(m_address_call, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr, false);
}

// A connect() that went on in the background: false while it still does, or when it failed.
bool SessionBus::connected()
{
    pollfd p { m_fd, POLLOUT, 0 };
    if (poll(&p, 1, 0) <= 0)
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0 || (p.revents & (POLLERR | POLLHUP)))
        m_closed = true;
    return !m_closed;
}

bool SessionBus::flush()
{
    std::size_t sent = 0;
    while (sent < m_out.size()) {
        ssize_t n = send(m_fd, m_out.data() + sent, m_out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                m_closed = true;
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    m_out.erase(0, sent);
    return !m_closed;
}

// Reads what the bounds allow: during the handshake no more than its answer may be long, after
// it one turn's input, and never more than held_input is held.
void SessionBus::read_some()
{
    std::size_t held = m_in.size() - m_in_at;
    std::size_t limit = m_state == State::authenticating ? longest_handshake + 1 : held_input;
    std::size_t room = held < limit ? std::min(limit - held, turn_input) : 0;
    while (room > 0 && !m_closed) {
        std::size_t old = m_in.size();
        m_in.resize(old + room);
        ssize_t n = recv(m_fd, m_in.data() + old, room, MSG_DONTWAIT);
        m_in.resize(old + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n > 0)
            room -= static_cast<std::size_t>(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            m_closed = true;
        else if (errno != EINTR)
            break;
    }
}

// The bus's answer to AUTH: "OK <guid>" lets the messages begin, anything else refuses.
bool SessionBus::handshake()
{
    std::string_view pending = std::string_view(m_in).substr(m_in_at);
    std::size_t end = pending.find("\r\n");
    if (end == std::string_view::npos ? pending.size() > longest_handshake : end + 2 > longest_handshake)
        return give_up("the session bus's answer to the handshake is too long");
    if (end == std::string_view::npos)
        return true;
    std::string_view line = pending.substr(0, end);
    m_in_at += end + 2;
    if (line.substr(0, 3) != "OK ")
        return give_up("the session bus refused the handshake: " + quoted(line));
    m_state = State::running;
    // The messages may follow BEGIN at once; the bus handles them in order, Hello first.
    m_out += "BEGIN\r\n";
    std::uint32_t unused = 0;
    call(unused, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", nullptr, true);
    call(unused, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "AddMatch",
        "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',interface='org.freedesktop.DBus.Properties',"
        "member='PropertiesChanged',arg0='org.a11y.Status'",
        true);
    call(unused, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "AddMatch",
        "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',member='NameOwnerChanged',"
        "arg0='org.a11y.Bus'",
        true);
    if (std::exchange(m_status_again, false))
        query_status();
    return !m_broken;
}

bool SessionBus::handle_messages()
{
    for (std::size_t handled = 0;; ++handled) {
        std::string_view pending = std::string_view(m_in).substr(m_in_at);
        long length = bus::message_length(pending);
        if (length < 0) {
            bool header = (pending[0] == 'l' || pending[0] == 'B') && pending[3] == 1;
            return give_up(header ? "the session bus sent a message too long" : "the session bus sent no message");
        }
        if (length == 0 || static_cast<std::size_t>(length) > pending.size())
            return true;
        if (handled == turn_messages) {
            m_more = true;
            return true;
        }
        bus::Message message;
        if (!bus::parse(pending.substr(0, static_cast<std::size_t>(length)), message))
            return give_up("the session bus sent a message that cannot be read");
        m_in_at += static_cast<std::size_t>(length);
        handle(message);
        if (m_broken)
            return false;
    }
}

void SessionBus::handle(const bus::Message& message)
{
    if ((message.type == bus::method_return || message.type == bus::error_reply) && message.reply_serial) {
        bool ok = message.type == bus::method_return;
        if (message.reply_serial == m_status_call) {
            m_status_call = 0;
            bool enabled = ok && message.signature == "a{sv}" && bus::status_enabled(message.body, message.big_endian);
            // What changed meanwhile is asked for at once; this answer still tells the status
            // as it was, so that a bus that keeps changing it is followed all the same.
            if (std::exchange(m_status_again, false))
                query_status();
            if (m_events.status)
                m_events.status(enabled);
        } else if (message.reply_serial == m_address_call) {
            m_address_call = 0;
            std::string_view address;
            bus::Reader reader(message.body, message.big_endian);
            if (!ok || message.signature != "s" || !reader.string(address))
                address = {};
            if (m_events.address)
                m_events.address(std::string(address));
        }
        return;
    }
    if (message.type != bus::signal)
        return;
    if (message.member == "PropertiesChanged" && message.path == "/org/a11y/bus" && m_events.status_changed) {
        m_events.status_changed();
    } else if (message.member == "NameOwnerChanged" && message.signature == "sss" && m_events.launcher_changed) {
        std::string_view name, old_owner, new_owner;
        bus::Reader reader(message.body, message.big_endian);
        if (reader.string(name) && reader.string(old_owner) && reader.string(new_owner) && name == "org.a11y.Bus")
            m_events.launcher_changed(!new_owner.empty());
    }
}

bool SessionBus::process()
{
    m_more = false;
    if (m_state == State::connecting) {
        if (!connected())
            return !m_closed;
        m_state = State::authenticating;
    }
    if (!flush())
        return false;
    read_some();
    if (m_state == State::authenticating && !handshake())
        return false;
    if (m_state == State::running && !handle_messages())
        return false;
    // Consumed once a turn, not once a message: what is left moves to the front.
    m_in.erase(0, m_in_at);
    m_in_at = 0;
    // What the bus sent before it went away has been handled; nothing more will come.
    return flush() && !m_closed && !m_broken;
}

} // namespace form::atspi
