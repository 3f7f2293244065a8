/*
 * Measures, takes apart and builds D-Bus messages. Incoming bytes first go through message_length,
 * which tells whether a whole message has arrived; parse repeats that check, walks the header
 * fields with a Reader and cuts out the body, over which callers such as status_enabled run
 * readers of their own. A Reader moves only through take(), the one place that checks bounds
 * before moving, and once it has failed it refuses every later read. Outgoing calls are put
 * together in a Writer, whose two length fields are filled in after the parts they measure.
 */
#include "backends/atspi/bus_message.h"

namespace form::atspi::bus {

namespace {

constexpr std::uint8_t no_auto_start = 0x2;
// The protocol's own bound on nested containers (32 arrays and 32 structures); variants count
// here too, which keeps the stepping over of any value's type a bounded recursion.
constexpr int deepest = 64;

// The next multiple of `to`, or n itself when it is one already: align_up(13, 8) is 20 / 8 * 8 =
// 16, and align_up(16, 8) stays 16.
std::size_t align_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// The caller has made sure that four bytes follow `at`; nothing is checked here.
std::uint32_t u32_at(std::string_view data, std::size_t at, bool big_endian)
{
    // Goes through uint8_t first: where char is signed, a byte of 0xff would otherwise widen to
    // 0xffffffff and spoil the other three.
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[at + i])); };
    return big_endian ? b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3) : b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0);
}

// A string, an object path and an array align to 4 because each starts with a four-byte length; a
// signature's length is a single byte, and a variant starts with a signature.
std::size_t alignment_of(char type)
{
    switch (type) {
    case 'n':
    case 'q': return 2;
    case 'b':
    case 'i':
    case 'u':
    case 'h':
    case 's':
    case 'o':
    case 'a': return 4;
    case 'x':
    case 't':
    case 'd':
    case '(':
    case '{': return 8;
    default: return 1; // y, g, v
    }
}

// Where the single complete type that starts at type[i] ends; npos when it is not one.
std::size_t type_end(std::string_view type, std::size_t i, int depth)
{
    constexpr auto none = std::string_view::npos;
    if (i >= type.size() || depth > deepest)
        return none;
    switch (type[i]) {
    case 'y':
    case 'b':
    case 'n':
    case 'q':
    case 'i':
    case 'u':
    case 'x':
    case 't':
    case 'd':
    case 'h':
    case 's':
    case 'o':
    case 'g':
    case 'v': return i + 1;
    // An array is its 'a' and one complete element type: for "a{sv}" from 0 the entry ends at 5,
    // and so does the array.
    case 'a': return type_end(type, i + 1, depth + 1);
    case '(':
    case '{': {
        char close = type[i] == '(' ? ')' : '}';
        std::size_t members = 0;
        for (++i; i < type.size() && type[i] != close; ++members)
            if ((i = type_end(type, i, depth + 1)) == none)
                return none;
        // A structure needs at least one member and a dictionary entry exactly a key and a value,
        // so "()" and "{s}" are refused.
        bool fits = close == ')' ? members > 0 : members == 2;
        return i < type.size() && fits ? i + 1 : none;
    }
    default: return none;
    }
}

// Method calls as this client writes them: little-endian, which their first byte declares.
class Writer {
public:
    void u8(std::uint8_t v) { m_out += static_cast<char>(v); }
    void u32(std::uint32_t v)
    {
        pad(4);
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<std::uint8_t>(v >> shift));
    }
    // The length leaves out the closing zero byte, which is written all the same; Reader::string
    // counts it back in.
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
    // Counts from the start of the message, since m_out holds all of it from its first byte.
    void pad(std::size_t to)
    {
        while (m_out.size() % to)
            m_out += '\0';
    }
    // Overwrites a number already written at `at`, without padding, so `at` must be where its
    // bytes really begin.
    void set_u32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_out[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
    std::size_t size() const { return m_out.size(); }
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

} // namespace

// Compares with what is left instead of adding to m_at, so a huge n cannot wrap around. This
// relies on m_at never being past the end, which holds as long as the reader was started within
// its data.
bool Reader::take(std::size_t n)
{
    if (!m_ok || n > m_data.size() - m_at)
        return fail();
    m_at += n;
    return true;
}

bool Reader::align(std::size_t to) { return take(align_up(m_at, to) - m_at); }

bool Reader::byte(std::uint8_t& v)
{
    if (!take(1))
        return false;
    v = static_cast<std::uint8_t>(m_data[m_at - 1]);
    return true;
}

bool Reader::u32(std::uint32_t& v)
{
    if (!align(4) || !take(4))
        return false;
    v = u32_at(m_data, m_at - 4, m_big_endian);
    return true;
}

bool Reader::string(std::string_view& v)
{
    std::uint32_t n = 0;
    // The closing zero must fit as well, hence >=: with 5 bytes left, the longest string accepted
    // has 4.
    if (!u32(n) || n >= m_data.size() - m_at)
        return fail();
    v = m_data.substr(m_at, n);
    return take(std::size_t { n } + 1);
}

bool Reader::signature(std::string_view& v)
{
    std::uint8_t n = 0;
    if (!byte(n) || n >= m_data.size() - m_at)
        return fail();
    v = m_data.substr(m_at, n);
    return take(std::size_t { n } + 1);
}

// Even an empty array has this padding, so it is taken before the length is compared with what
// remains.
bool Reader::array(std::size_t element_alignment, std::uint32_t& length)
{
    // The length does not count the padding before the first element.
    return u32(length) && align(element_alignment) && (length <= m_data.size() - m_at || fail());
}

bool Reader::skip(std::string_view type)
{
    std::size_t i = 0;
    // The type must be used up: "ss" steps over one string and then fails, as it is two types.
    return skip(type, i, 0) && (i == type.size() || fail());
}

// Moves i past the type it has stepped over, so that a structure's members follow one another.
bool Reader::skip(std::string_view type, std::size_t& i, int depth)
{
    if (i >= type.size() || depth > deepest)
        return fail();
    char c = type[i++];
    switch (c) {
    case 'y': return take(1);
    case 'n':
    case 'q': return align(2) && take(2);
    case 'b':
    case 'i':
    case 'u':
    case 'h': return align(4) && take(4);
    case 'x':
    case 't':
    case 'd': return align(8) && take(8);
    case 's':
    case 'o': {
        std::uint32_t n = 0;
        return u32(n) && take(std::size_t { n } + 1);
    }
    case 'g': {
        std::uint8_t n = 0;
        return byte(n) && take(std::size_t { n } + 1);
    }
    case 'v': {
        std::string_view inner;
        if (!signature(inner))
            return false;
        std::size_t j = 0;
        // The inner type has an index of its own, but the depth carries on: variants nest in the
        // data, not in the outer type, and only this count ends such a chain.
        return skip(inner, j, depth + 1) && (j == inner.size() || fail());
    }
    case 'a': {
        // The elements are passed by their length in bytes, not one by one. Their type must still
        // be measured, to find where the outer type goes on and to be sure that type[i] exists.
        std::size_t end = type_end(type, i, depth + 1);
        std::uint32_t length = 0;
        if (end == std::string_view::npos || !array(alignment_of(type[i]), length))
            return fail();
        i = end;
        return take(length);
    }
    case '(':
    case '{': {
        char close = c == '(' ? ')' : '}';
        if (!align(8))
            return false;
        while (i < type.size() && type[i] != close)
            if (!skip(type, i, depth + 1))
                return false;
        if (i >= type.size())
            return fail();
        ++i;
        return true;
    }
    default: return fail();
    }
}

long message_length(std::string_view data)
{
    if (data.size() < 16)
        return 0;
    if ((data[0] != 'l' && data[0] != 'B') || data[3] != 1)
        return -1;
    bool big_endian = data[0] == 'B';
    std::size_t body = u32_at(data, 4, big_endian);
    std::size_t fields = u32_at(data, 12, big_endian);
    // Each length is bounded before they are added, so the sum below stays small.
    if (body > largest_message || fields > largest_message)
        return -1;
    // The header is padded to 8 even before an empty body: 61 bytes of fields and a body of 5 make
    // align_up(77, 8) + 5 = 85.
    std::size_t total = align_up(16 + fields, 8) + body;
    return total > largest_message ? -1 : static_cast<long>(total);
}

bool parse(std::string_view data, Message& message)
{
    long total = message_length(data);
    if (total <= 0 || static_cast<std::size_t>(total) > data.size())
        return false;
    message = {};
    message.type = static_cast<std::uint8_t>(data[1]);
    message.big_endian = data[0] == 'B';
    // The header fields, an array of (code, variant), each aligned to 8.
    std::size_t fields_end = 16 + u32_at(data, 12, message.big_endian);
    // Ends with the fields, so that a malformed one cannot read on into the body, and starts at 16
    // within the whole message, so that offsets align as they do there.
    Reader fields(data.substr(0, fields_end), message.big_endian, 16);
    while (fields.at() < fields_end) {
        std::uint8_t code = 0;
        std::string_view type;
        if (!fields.align(8) || !fields.byte(code) || !fields.signature(type))
            return false;
        // A field of a code or type not read here is stepped over, as the protocol asks.
        std::string_view* text = nullptr;
        char expected = 's';
        switch (code) {
        case 1: text = &message.path, expected = 'o'; break;
        case 2: text = &message.interface; break;
        case 3: text = &message.member; break;
        case 8: text = &message.signature, expected = 'g'; break;
        default: break;
        }
        bool read = false;
        if (text && type.size() == 1 && type[0] == expected)
            read = expected == 'g' ? fields.signature(*text) : fields.string(*text);
        else if (code == 5 && type == "u")
            read = fields.u32(message.reply_serial);
        else
            read = fields.skip(type);
        if (!read)
            return false;
    }
    std::size_t body_start = align_up(fields_end, 8);
    message.body = data.substr(body_start, static_cast<std::size_t>(total) - body_start);
    return true;
}

bool status_enabled(std::string_view body, bool big_endian)
{
    Reader reader(body, big_endian);
    std::uint32_t length = 0;
    if (!reader.array(8, length))
        return false;
    // The (key, variant) entries, each aligned to 8, read no further than the array's end;
    // where they stop making sense, what was read so far stands.
    Reader entries(body.substr(0, reader.at() + length), big_endian, reader.at());
    bool enabled = false;
    while (entries.at() < reader.at() + length) {
        std::string_view key, type;
        if (!entries.align(8) || !entries.string(key) || !entries.signature(type))
            break;
        if (type != "b") {
            if (!entries.skip(type))
                break;
            continue;
        }
        std::uint32_t value = 0;
        if (!entries.u32(value))
            break;
        // Either property is enough, and a later false does not undo an earlier true.
        if (value != 0 && (key == "IsEnabled" || key == "ScreenReaderEnabled"))
            enabled = true;
    }
    return enabled;
}

std::string method_call_bytes(std::uint32_t serial, const char* destination, const char* path, const char* interface,
    const char* member, const char* string_argument, bool auto_start)
{
    Writer w;
    w.u8('l');
    w.u8(method_call);
    w.u8(auto_start ? 0 : no_auto_start);
    w.u8(1);
    std::size_t body_length_at = w.size();
    // Both lengths are written as zero and set once what they count is in place.
    w.u32(0);
    w.u32(serial);
    std::size_t fields_length_at = w.size();
    w.u32(0);
    std::size_t fields_start = w.size();
    // Each field starts on a multiple of 8; the first needs no padding, as the fixed part is 16
    // bytes long.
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
    // The signature goes in only with a body for it to describe.
    if (string_argument)
        field(8, "g", "s");
    // Taken before the padding below, which belongs to neither length; the padding between fields
    // does count.
    w.set_u32(fields_length_at, static_cast<std::uint32_t>(w.size() - fields_start));
    w.pad(8);
    std::size_t body_start = w.size();
    if (string_argument)
        w.string(string_argument);
    w.set_u32(body_length_at, static_cast<std::uint32_t>(w.size() - body_start));
    return w.take();
}

} // namespace form::atspi::bus
