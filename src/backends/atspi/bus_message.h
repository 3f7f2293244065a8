#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// D-Bus messages on the wire, as much of them as the session bus client (session_bus.h) needs:
// the length and header of an incoming message in either byte order, the values of its body
// (any type can be stepped over, so that unknown header fields and properties of other types
// are passed by as the protocol wants), and the method calls it sends. Those it writes in
// little-endian, whatever the machine, and declares so: one order to write, the same bytes on
// every machine, while a bus may answer in its own order, which is read.
namespace form::atspi::bus {

constexpr std::uint8_t method_call = 1, method_return = 2, error_reply = 3, signal = 4;

// Far more than any message this client is sent (a status answer is a few dozen bytes); a
// longer one is refused, which bounds what is held of a message while it arrives.
constexpr std::size_t largest_message = 64 * 1024;

// One incoming message. Its strings and its body point into the bytes it was parsed from: a
// flood of messages is read without allocating anything.
struct Message {
    std::uint8_t type = 0;
    bool big_endian = false;
    std::uint32_t reply_serial = 0;
    std::string_view path, interface, member, signature;
    std::string_view body;
};

// The length of the whole message at the start of `data`: 0 while its fixed header (16 bytes)
// is incomplete, -1 when it cannot be a message this client reads (neither byte order, another
// protocol version, longer than largest_message).
long message_length(std::string_view data);
// The message at the start of `data`, which holds at least message_length(data) bytes; false
// when its header fields are malformed.
bool parse(std::string_view data, Message& message);

// A body's values, read in the message's byte order; offsets count from the body's start, which
// the protocol aligns to 8, so alignment within the body is alignment within the message.
class Reader {
public:
    Reader(std::string_view data, bool big_endian, std::size_t at = 0)
        : m_data(data)
        , m_big_endian(big_endian)
        , m_at(at)
    {
    }
    // Each returns false, and leaves the reader failed, where the bytes do not hold the value.
    bool byte(std::uint8_t& v);
    bool u32(std::uint32_t& v);
    // A string (s, o) or a signature (g), pointing into the bytes read.
    bool string(std::string_view& v);
    bool signature(std::string_view& v);
    // Steps over one value of the single complete type `type` (a container as a whole).
    bool skip(std::string_view type);
    // An array's length, and its elements' start aligned to `element_alignment`; the end of
    // its elements is then at() + length.
    bool array(std::size_t element_alignment, std::uint32_t& length);
    bool align(std::size_t to);
    std::size_t at() const { return m_at; }
    bool ok() const { return m_ok; }

private:
    bool fail() { return m_ok = false; }
    bool skip(std::string_view type, std::size_t& i, int depth);
    bool take(std::size_t n);

    std::string_view m_data;
    bool m_big_endian;
    std::size_t m_at;
    bool m_ok = true;
};

// The values of org.a11y.Status in a GetAll reply's body (a{sv}): whether IsEnabled or
// ScreenReaderEnabled is true. Properties of other types are stepped over.
bool status_enabled(std::string_view body, bool big_endian);

// A method call to `destination`, with one string argument when `string_argument` is not null,
// in little-endian.
std::string method_call_bytes(std::uint32_t serial, const char* destination, const char* path, const char* interface,
    const char* member, const char* string_argument, bool auto_start);

} // namespace form::atspi::bus
