#include "backends/atspi/bus_message.h"
#include "backends/atspi/session_bus.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// Whatever a session bus sends: the parsers on the bytes as they are, any type stepped over on
// them, and the client itself fed them through a socket, from its handshake on, in two
// deliveries cut where the first byte says. Beyond not crashing: a message's body lies inside
// it, no turn handles more than its bound, and turns end: a client that has input and makes no
// progress is a fault.
namespace {

namespace bus = form::atspi::bus;
using form::atspi::SessionBus;

void parse_all(std::string_view bytes)
{
    for (;;) {
        long length = bus::message_length(bytes);
        if (length <= 0 || static_cast<std::size_t>(length) > bytes.size())
            return;
        bus::Message m;
        if (!bus::parse(bytes.substr(0, static_cast<std::size_t>(length)), m))
            return;
        if (m.body.data() < bytes.data() || m.body.data() + m.body.size() > bytes.data() + length)
            std::abort();
        bus::status_enabled(m.body, m.big_endian);
        bus::Reader(m.body, m.big_endian).skip(m.signature);
        bytes.remove_prefix(static_cast<std::size_t>(length));
    }
}

// A type from the bytes' start (its length, then the type), over the values after it.
void skip_any(std::string_view bytes, bool big_endian)
{
    if (bytes.empty())
        return;
    std::size_t n = std::min<std::size_t>(static_cast<std::uint8_t>(bytes[0]) % 32, bytes.size() - 1);
    bus::Reader reader(bytes.substr(1 + n), big_endian);
    if (reader.skip(bytes.substr(1, n)) && reader.at() > bytes.size() - 1 - n)
        std::abort();
}

void feed_client(std::string_view bytes, std::size_t cut)
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        std::abort();
    std::unique_ptr<SessionBus> client;
    std::size_t told = 0;
    client = SessionBus::over(fds[0],
        { .status =
                [&](bool on) {
                    ++told;
                    if (on)
                        client->query_address();
                },
            .address = [&](std::string) { ++told; },
            .status_changed =
                [&] {
                    ++told;
                    client->query_status();
                },
            .launcher_changed =
                [&](bool) {
                    ++told;
                    client->query_status();
                } });
    client->query_status();
    auto deliver = [&](std::string_view part) {
        if (!part.empty() && send(fds[1], part.data(), part.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(part.size()))
            std::abort();
    };
    // Until the client has read and handled all there is; false once it has given the bus up.
    auto serve = [&] {
        for (int turn = 0; turn < 1000; ++turn) {
            told = 0;
            bool alive = client->process();
            if (told > SessionBus::turn_messages)
                std::abort();
            if (!alive)
                return false;
            int unread = 0;
            ioctl(fds[0], FIONREAD, &unread);
            if (!client->has_work() && unread == 0)
                return true;
        }
        std::abort();
    };
    deliver(bytes.substr(0, cut));
    if (serve()) {
        deliver(bytes.substr(cut));
        serve();
    }
    client.reset();
    close(fds[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    parse_all(bytes);
    skip_any(bytes, data[0] & 1);
    bus::status_enabled(bytes, data[0] & 1);
    feed_client(bytes, bytes.size() * data[0] / 255);
    return 0;
}
