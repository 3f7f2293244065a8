#include "backends/atspi/session_bus.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace form::atspi {

namespace {

constexpr std::uint8_t method_call = 1, method_return = 2, error_reply = 3, signal = 4;
constexpr std::uint8_t no_auto_start = 0x2;
constexpr std::size_t largest_message = 1 << 20; // a status answer is a few dozen bytes

std::size_t align(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

std::uint32_t u32_at(std::string_view data, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, data.data() + at, 4); // the header says little-endian; nothing else is read
    return v;
}

// Writes a message in the byte order of this machine, which it declares ('l': little-endian).
class Writer {
public:
    void u8(std::uint8_t v) { m_out += static_cast<char>(v); }
    void u32(std::uint32_t v)
    {
        pad(4);
        m_out.append(reinterpret_cast<const char*>(&v), 4);
    }
    void string(std::string_view s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        m_out.append(s);
        m_out += '\0';
    }
    void signature(std::string_view s)
    {
        u8(static_cast<std::uint8_t>(s.size()));
        m_out.append(s);
        m_out += '\0';
    }
    void pad(std::size_t to)
    {
        while (m_out.size() % to)
            m_out += '\0';
    }
    void set_u32(std::size_t at, std::uint32_t v) { std::memcpy(m_out.data() + at, &v, 4); }
    std::size_t size() const { return m_out.size(); }
    std::string& out() { return m_out; }

private:
    std::string m_out;
};

// The first unix socket of a bus address ("unix:path=/run/user/1000/bus,guid=..." or
// "unix:abstract=..."), with its %-escapes undone; empty when there is none.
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

// The SASL exchange on a fresh connection: EXTERNAL with our user id, then BEGIN.
bool authenticate(int fd)
{
    std::string uid = std::to_string(getuid());
    std::string hex;
    for (char c : uid) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[(static_cast<unsigned char>(c) >> 4) & 0xf];
        hex += digits[static_cast<unsigned char>(c) & 0xf];
    }
    std::string hello = std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
    if (send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(hello.size()))
        return false;
    std::string line;
    char c = 0;
    while (line.size() < 512 && !(line.size() >= 2 && line.substr(line.size() - 2) == "\r\n")) {
        ssize_t n = recv(fd, &c, 1, 0);
        if (n <= 0)
            return false;
        line += c;
    }
    if (line.substr(0, 3) != "OK ")
        return false;
    const char begin[] = "BEGIN\r\n";
    return send(fd, begin, sizeof begin - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof begin - 1);
}

} // namespace

std::unique_ptr<SessionBus> SessionBus::connect(SessionEvents events)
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
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    // The local bus answers the handshake at once; the connection is non-blocking after it.
    timeval limit { 1, 0 };
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&sun), length) != 0 || !authenticate(fd)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::unique_ptr<SessionBus> bus(new SessionBus(fd, std::move(events)));
    bus->call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", nullptr, true);
    bus->call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "AddMatch",
        "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',interface='org.freedesktop.DBus.Properties',"
        "member='PropertiesChanged',arg0='org.a11y.Status'",
        true);
    bus->call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "AddMatch",
        "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',member='NameOwnerChanged',"
        "arg0='org.a11y.Bus'",
        true);
    return bus;
}

SessionBus::SessionBus(int fd, SessionEvents events)
    : m_fd(fd)
    , m_events(std::move(events))
{
}

SessionBus::~SessionBus() { close(m_fd); }

std::uint32_t SessionBus::call(const char* destination, const char* path, const char* interface, const char* member,
    const char* string_argument, bool auto_start)
{
    Writer w;
    w.u8('l');
    w.u8(method_call);
    w.u8(auto_start ? 0 : no_auto_start);
    w.u8(1);
    std::size_t body_length_at = w.size();
    w.u32(0);
    w.u32(++m_serial);
    std::size_t fields_length_at = w.size();
    w.u32(0);
    w.pad(8);
    std::size_t fields_start = w.size();
    auto field = [&](std::uint8_t code, const char* type, const char* value) {
        w.pad(8);
        w.u8(code);
        w.signature(type);
        if (type[0] == 'g')
            w.signature(value);
        else
            w.string(value);
    };
    field(1, "o", path);
    field(2, "s", interface);
    field(3, "s", member);
    field(6, "s", destination);
    if (string_argument)
        field(8, "g", "s");
    w.set_u32(fields_length_at, static_cast<std::uint32_t>(w.size() - fields_start));
    w.pad(8);
    std::size_t body_start = w.size();
    if (string_argument)
        w.string(string_argument);
    w.set_u32(body_length_at, static_cast<std::uint32_t>(w.size() - body_start));
    m_out += w.out();
    flush();
    return m_serial;
}

void SessionBus::query_status()
{
    // Asking must not start the launcher: a session without one has no assistive technology.
    m_status_call
        = call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll", "org.a11y.Status", false);
}

void SessionBus::query_address()
{
    m_address_call = call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr, false);
}

bool SessionBus::flush()
{
    while (!m_out.empty()) {
        ssize_t n = send(m_fd, m_out.data(), m_out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0)
            return errno == EAGAIN || errno == EINTR;
        m_out.erase(0, static_cast<std::size_t>(n));
    }
    return true;
}

long SessionBus::message_length(std::string_view data)
{
    if (data.size() < 16)
        return 0;
    if (data[0] != 'l' || data[3] != 1)
        return -1;
    std::size_t body = u32_at(data, 4);
    std::size_t fields = u32_at(data, 12);
    if (body > largest_message || fields > largest_message)
        return -1;
    return static_cast<long>(align(16 + fields, 8) + body);
}

bool SessionBus::read_string(std::string_view data, std::size_t& at, std::string& out)
{
    at = align(at, 4);
    if (at + 4 > data.size())
        return false;
    std::size_t n = u32_at(data, at);
    at += 4;
    if (n > data.size() || at + n + 1 > data.size())
        return false;
    out.assign(data.substr(at, n));
    at += n + 1;
    return true;
}

bool SessionBus::parse(std::string_view data, Message& message)
{
    long total = message_length(data);
    if (total <= 0 || static_cast<std::size_t>(total) > data.size())
        return false;
    message = {};
    message.type = static_cast<std::uint8_t>(data[1]);
    std::size_t fields_end = 16 + u32_at(data, 12);
    std::size_t at = 16;
    while (at < fields_end) {
        at = align(at, 8);
        if (at + 2 > fields_end)
            return false;
        std::uint8_t code = static_cast<std::uint8_t>(data[at]);
        std::size_t type_length = static_cast<std::uint8_t>(data[at + 1]);
        if (type_length != 1 || at + 4 > fields_end)
            return false;
        char type = data[at + 2];
        at += 4;
        std::string value;
        if (type == 's' || type == 'o') {
            if (!read_string(data.substr(0, fields_end), at, value))
                return false;
        } else if (type == 'g') {
            if (at >= fields_end)
                return false;
            std::size_t n = static_cast<std::uint8_t>(data[at]);
            if (at + 1 + n + 1 > fields_end)
                return false;
            value.assign(data.substr(at + 1, n));
            at += n + 2;
        } else if (type == 'u') {
            at = align(at, 4);
            if (at + 4 > fields_end)
                return false;
            if (code == 5)
                message.reply_serial = u32_at(data, at);
            at += 4;
        } else {
            return false;
        }
        switch (code) {
        case 1: message.path = value; break;
        case 2: message.interface = value; break;
        case 3: message.member = value; break;
        case 8: message.signature = value; break;
        default: break;
        }
    }
    std::size_t body_start = align(fields_end, 8);
    message.body = data.substr(body_start, static_cast<std::size_t>(total) - body_start);
    return true;
}

bool SessionBus::status_enabled(std::string_view body)
{
    // a{sv}: the array's length, then from the next multiple of 8 (key, variant) pairs each
    // aligned to 8; the length does not count that first padding.
    if (body.size() < 4)
        return false;
    std::size_t at = align(4, 8);
    std::size_t end = at + u32_at(body, 0);
    if (end > body.size())
        return false;
    bool enabled = false;
    while (at < end) {
        at = align(at, 8);
        std::string key;
        if (!read_string(body, at, key) || at + 3 > end)
            return enabled;
        // Only booleans are understood; anything else ends the reading.
        if (body[at] != 1 || body[at + 1] != 'b' || body[at + 2] != 0)
            return enabled;
        at = align(at + 3, 4);
        if (at + 4 > end)
            return enabled;
        if (u32_at(body, at) != 0 && (key == "IsEnabled" || key == "ScreenReaderEnabled"))
            enabled = true;
        at += 4;
    }
    return enabled;
}

void SessionBus::handle(const Message& message)
{
    if ((message.type == method_return || message.type == error_reply) && message.reply_serial) {
        bool ok = message.type == method_return;
        if (message.reply_serial == m_status_call && m_events.status)
            m_events.status(ok && message.signature == "a{sv}" && status_enabled(message.body));
        if (message.reply_serial == m_address_call && m_events.address) {
            std::string address;
            std::size_t at = 0;
            if (!ok || message.signature != "s" || !read_string(message.body, at, address))
                address.clear();
            m_events.address(address);
        }
        return;
    }
    if (message.type != signal)
        return;
    if (message.member == "PropertiesChanged" && message.path == "/org/a11y/bus" && m_events.status_changed) {
        m_events.status_changed();
    } else if (message.member == "NameOwnerChanged" && message.signature == "sss" && m_events.launcher_changed) {
        std::string name, old_owner, new_owner;
        std::size_t at = 0;
        if (read_string(message.body, at, name) && read_string(message.body, at, old_owner)
            && read_string(message.body, at, new_owner) && name == "org.a11y.Bus")
            m_events.launcher_changed(!new_owner.empty());
    }
}

bool SessionBus::process()
{
    if (!flush())
        return false;
    char buffer[4096];
    for (;;) {
        ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0)
            return false;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            break;
        }
        m_in.append(buffer, static_cast<std::size_t>(n));
    }
    for (;;) {
        long length = message_length(m_in);
        if (length < 0)
            return false;
        if (length == 0 || static_cast<std::size_t>(length) > m_in.size())
            break;
        Message message;
        if (!parse(std::string_view(m_in).substr(0, static_cast<std::size_t>(length)), message))
            return false;
        handle(message);
        m_in.erase(0, static_cast<std::size_t>(length));
    }
    return flush();
}

} // namespace form::atspi
