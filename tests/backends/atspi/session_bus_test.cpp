/*
 * Checks a D-Bus client in three ways: its parser and writer on bytes alone, its connection over a
 * socket pair, and its connecting to a real socket path. Wire marshals the bodies, and message()
 * puts a header before them. In the FakeBus tests nothing runs by itself: the test queries, calls
 * process(), takes the serial of the call from calls(), sends a reply with that serial and calls
 * process() again. What the client reports through its callbacks is gathered in the fixture's
 * members and compared there.
 */
#include "backends/atspi/bus_message.h"
#include "backends/atspi/session_bus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

namespace bus = form::atspi::bus;
using form::atspi::SessionBus;
using form::atspi::SessionEvents;

// D-Bus marshalling in either byte order, enough to write what a bus sends by hand.
struct Wire {
    // When set, 0x01020304 goes out as 01 02 03 04; when clear, as 04 03 02 01.
    bool big;
    std::string b;
    // Alignment counts from the start of b. A body can be built apart from its header only because
    // message() pads the header to a multiple of 8.
    void pad(std::size_t to)
    {
        while (b.size() % to)
            b += '\0';
    }
    void u8(std::uint8_t v) { b += static_cast<char>(v); }
    void u32(std::uint32_t v)
    {
        pad(4);
        for (int i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>(v >> (big ? 24 - 8 * i : 8 * i)));
    }
    void str(const std::string& s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        b += s;
        b += '\0';
    }
    void sig(const std::string& s)
    {
        u8(static_cast<std::uint8_t>(s.size()));
        b += s;
        b += '\0';
    }
    void set_u32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (big ? 24 - 8 * i : 8 * i));
    }
    // An array: its length, set by end_array(), counts from its first element's alignment.
    std::pair<std::size_t, std::size_t> begin_array(std::size_t element_alignment)
    {
        u32(0);
        std::size_t length_at = b.size() - 4;
        // With the length at offset 0 and elements aligned to 8, four padding bytes follow the
        // length and the first element starts at 8. end_array() must not count them, so both
        // positions are returned.
        pad(element_alignment);
        return { length_at, b.size() };
    }
    void end_array(std::pair<std::size_t, std::size_t> array)
    {
        set_u32(array.first, static_cast<std::uint32_t>(b.size() - array.second));
    }
};

// One property of org.a11y.Status: a boolean, or a value of another type written by `write`.
struct Property {
    std::string key;
    std::string type = "b";
    std::uint32_t boolean = 0;
    // When set, writes the value instead of boolean. Nothing checks it against type, so a test can
    // also pair a malformed type with some bytes.
    void (*write)(Wire&) = nullptr;
};

// Marshals an a{sv}: each entry starts at a multiple of 8 and holds the key, then a variant, which
// is a signature followed by its value.
std::string status_body(bool big, const std::vector<Property>& properties)
{
    Wire w { big, {} };
    auto array = w.begin_array(8);
    for (const Property& p : properties) {
        w.pad(8);
        w.str(p.key);
        w.sig(p.type);
        if (p.write)
            p.write(w);
        else
            w.u32(p.boolean);
    }
    w.end_array(array);
    return w.b;
}

std::string strings_body(bool big, const std::vector<std::string>& strings)
{
    Wire w { big, {} };
    for (const std::string& s : strings)
        w.str(s);
    return w.b;
}

// Empty strings and a zero reply_serial are left out of the message, so a test names only what it
// needs.
struct Header {
    std::uint8_t type = bus::method_return;
    std::uint32_t reply_serial = 0;
    std::string path {}, interface {
    }, member {}, signature {};
    bool odd_field = false; // a field of a code this client does not know, of a container type
};

// Writes 16 fixed bytes, the fields and then the body. The length of the fields, at offset 12, is
// known only once they are written, so it starts as 0 and is filled in afterwards.
std::string message(bool big, const Header& h, const std::string& body)
{
    Wire m { big, {} };
    m.u8(big ? 'B' : 'l');
    m.u8(h.type);
    m.u8(0);
    m.u8(1);
    m.u32(static_cast<std::uint32_t>(body.size()));
    m.u32(7);
    m.u32(0);
    // Code and one-letter type take four bytes from a multiple of 8, so in the first field the
    // type's length is at 16 + 1, its letter at 16 + 2 and the value at 16 + 4. Tests that spoil
    // single bytes count on this.
    auto field = [&](std::uint8_t code, const char* type) {
        m.pad(8);
        m.u8(code);
        m.sig(type);
    };
    // Written first, so the parser must skip it correctly to find the fields after it.
    if (h.odd_field) {
        field(42, "a(sy)"); // stepped over: its length, its elements aligned to 8
        auto array = m.begin_array(8);
        m.str("abc");
        m.u8(9);
        m.pad(8);
        m.str("de");
        m.u8(1);
        m.end_array(array);
    }
    if (!h.path.empty())
        field(1, "o"), m.str(h.path);
    if (!h.interface.empty())
        field(2, "s"), m.str(h.interface);
    if (!h.member.empty())
        field(3, "s"), m.str(h.member);
    if (h.reply_serial)
        field(5, "u"), m.u32(h.reply_serial);
    if (!h.signature.empty())
        field(8, "g"), m.sig(h.signature);
    // Set before the last padding, which the header needs but the length of the fields must not
    // include.
    m.set_u32(12, static_cast<std::uint32_t>(m.b.size() - 16));
    m.pad(8);
    return m.b + body;
}

std::string status_reply(bool big, std::uint32_t serial, bool on)
{
    return message(big, { .reply_serial = serial, .signature = "a{sv}" },
        status_body(big, { { "IsEnabled", "b", 0 }, { "ScreenReaderEnabled", "b", on ? 1u : 0u } }));
}

std::string properties_changed(bool big)
{
    return message(big,
        { .type = bus::signal,
            .path = "/org/a11y/bus",
            .interface = "org.freedesktop.DBus.Properties",
            .member = "PropertiesChanged",
            .signature = "sa{sv}as" },
        strings_body(big, { "org.a11y.Status" }) + std::string(12, '\0'));
}

TEST(BusMessage, ReadsWhatTheBusSendsInEitherByteOrder)
{
    struct Case {
        const char* what;
        Header header;
        std::string (*body)(bool big);
    };
    const Case cases[] = {
        { "a status reply", { .reply_serial = 4, .signature = "a{sv}" },
            [](bool big) {
                return status_body(big, { { "ScreenReaderEnabled", "b", 1 } });
            } },
        { "an address reply", { .reply_serial = 9, .signature = "s", .odd_field = true },
            [](bool big) { return strings_body(big, { "unix:path=/tmp/a11y" }); } },
        { "an error", { .type = bus::error_reply, .reply_serial = 0x01020304, .signature = "s" },
            [](bool big) { return strings_body(big, { "The name org.a11y.Bus was not provided" }); } },
        { "NameOwnerChanged",
            { .type = bus::signal,
                .path = "/org/freedesktop/DBus",
                .interface = "org.freedesktop.DBus",
                .member = "NameOwnerChanged",
                .signature = "sss" },
            [](bool big) {
                return strings_body(big, { "org.a11y.Bus", "", ":1.7" });
            } },
    };
    for (bool big : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (big ? ", big-endian" : ", little-endian"));
            std::string body = c.body(big);
            std::string bytes = message(big, c.header, body);
            // The result is signed because it has three meanings: the length of the whole message,
            // 0 while the header is incomplete, and -1 for bytes that cannot be a message.
            ASSERT_EQ(bus::message_length(bytes), static_cast<long>(bytes.size()));
            bus::Message m;
            ASSERT_TRUE(bus::parse(bytes, m));
            EXPECT_EQ(m.type, c.header.type);
            EXPECT_EQ(m.big_endian, big);
            EXPECT_EQ(m.reply_serial, c.header.reply_serial);
            EXPECT_EQ(m.path, c.header.path);
            EXPECT_EQ(m.member, c.header.member);
            EXPECT_EQ(m.signature, c.header.signature);
            EXPECT_EQ(m.body, body);
        }
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        bus::Message m;
        std::string signal = properties_changed(big);
        ASSERT_TRUE(bus::parse(signal, m));
        EXPECT_EQ(m.interface, "org.freedesktop.DBus.Properties");
        EXPECT_TRUE(bus::status_enabled(status_body(big, { { "IsEnabled", "b", 1 } }), big));
    }
}

TEST(BusMessage, RefusesWhatCannotBeAMessage)
{
    std::string good = status_reply(true, 3, true);
    bus::Message m;
    EXPECT_EQ(bus::message_length(good.substr(0, 15)), 0) << "an incomplete header";
    EXPECT_FALSE(bus::parse(good.substr(0, good.size() - 1), m)) << "a truncated body";
    // Takes the bytes by value, so good stays whole and each check spoils one byte.
    auto changed = [](std::string bytes, std::size_t at, char value) {
        bytes[at] = value;
        return bytes;
    };
    EXPECT_EQ(bus::message_length(changed(good, 0, 'x')), -1) << "no byte order";
    EXPECT_EQ(bus::message_length(changed(good, 3, 2)), -1) << "another protocol version";
    // The big-endian body length is in bytes 4 to 7, so a 1 at offset 5 adds 65,536.
    EXPECT_EQ(bus::message_length(changed(good, 5, 1)), -1) << "a body over the largest message";
    // Read in the wrong order the body's length would be 2^24 times too long: the order counts.
    EXPECT_EQ(bus::message_length(changed(good, 0, 'l')), -1);
    // The first header field is the reply serial: code, signature "u", value.
    EXPECT_FALSE(bus::parse(changed(good, 16 + 2, 'z'), m)) << "a header field of no type";
    EXPECT_FALSE(bus::parse(changed(good, 16 + 1, 2), m)) << "a field's type that is not one type";
    // A signal's first is its path, whose length would reach past the header.
    EXPECT_FALSE(bus::parse(changed(properties_changed(true), 16 + 4, 0x7f), m)) << "a string past the header";
}

TEST(BusMessage, EitherStatusPropertyTurnsItOnAndOtherTypesAreSteppedOver)
{
    auto a_string = [](Wire& w) { w.str("2.48"); };
    auto strings = [](Wire& w) {
        auto array = w.begin_array(4);
        w.str("ab");
        w.str("c");
        w.end_array(array);
    };
    auto nested = [](Wire& w) { // a{sv} holding a variant that holds a uint32
        auto array = w.begin_array(8);
        w.str("n");
        w.sig("u");
        w.u32(5);
        w.end_array(array);
    };
    struct Case {
        std::vector<Property> properties;
        bool enabled;
    };
    for (bool big : { false, true }) {
        // In the last case the type is malformed, so the end of its value cannot be found; the
        // IsEnabled after it goes unread and the result is false. Well-formed types of other kinds
        // are skipped and reading goes on.
        for (const Case& c : {
                 Case { {}, false },
                 Case { { { "IsEnabled", "b", 0 }, { "ScreenReaderEnabled", "b", 0 } }, false },
                 Case { { { "IsEnabled", "b", 1 } }, true },
                 Case { { { "ScreenReaderEnabled", "b", 1 } }, true },
                 Case { { { "SomethingElse", "b", 1 } }, false },
                 Case { { { "Version", "s", 0, a_string }, { "IsEnabled", "b", 1 } }, true },
                 Case { { { "Names", "as", 0, strings }, { "ScreenReaderEnabled", "b", 1 } }, true },
                 Case { { { "More", "a{sv}", 0, nested }, { "IsEnabled", "b", 1 } }, true },
                 Case { { { "Odd", "(", 0, a_string }, { "IsEnabled", "b", 1 } }, false },
             }) {
            std::string body = status_body(big, c.properties);
            EXPECT_EQ(bus::status_enabled(body, big), c.enabled) << testing::PrintToString(body);
        }
        std::string overlong = status_body(big, { { "IsEnabled", "b", 1 } });
        overlong[big ? 2 : 1] = 1; // 256 more than there is
        EXPECT_FALSE(bus::status_enabled(overlong, big));
        EXPECT_FALSE(bus::status_enabled("", big));
    }
}

TEST(BusMessage, WritesLittleEndianAsItDeclares)
{
    // The serial has four different bytes, so the check at offset 8 shows their order.
    std::string call = bus::method_call_bytes(0x01020304, "org.a11y.Bus", "/org/a11y/bus",
        "org.freedesktop.DBus.Properties", "GetAll", "org.a11y.Status", false);
    ASSERT_EQ(call[0], 'l');
    EXPECT_EQ(call.substr(8, 4), std::string("\x04\x03\x02\x01", 4));
    bus::Message m;
    ASSERT_EQ(bus::message_length(call), static_cast<long>(call.size()));
    ASSERT_TRUE(bus::parse(call, m));
    EXPECT_EQ(m.member, "GetAll");
    EXPECT_EQ(m.signature, "s");
    std::string_view argument;
    EXPECT_TRUE(bus::Reader(m.body, false).string(argument));
    EXPECT_EQ(argument, "org.a11y.Status");
}

// A session bus client over one end of a socket pair; the test plays the bus at the other.
class FakeBus : public testing::Test {
protected:
    void SetUp() override
    {
        int fds[2];
        // Both ends are non-blocking because the test plays bus and client on one thread; a read
        // that waited would never be woken.
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
        m_peer = fds[1];
        // The callbacks record what they are told. status_changed also queries again from inside
        // process(), through m_client, so it must not run before this assignment is complete.
        m_client = SessionBus::over(fds[0],
            { .status = [this](bool on) { statuses.push_back(on); },
                .address = [this](std::string a) { addresses.push_back(a); },
                .status_changed =
                    [this] {
                        ++changes;
                        m_client->query_status(); // as the bridge does
                    },
                .launcher_changed = [this](bool owned) { launchers.push_back(owned); } });
    }
    void TearDown() override { close(m_peer); }

    // The whole text must go out in one send. MSG_NOSIGNAL turns a client that has closed its end
    // into a failed assertion instead of a SIGPIPE that ends the program.
    void send_to_client(const std::string& bytes)
    {
        ASSERT_EQ(send(m_peer, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // Reads until recv() gives -1 for nothing waiting or 0 for a closed client, so a silent client
    // yields an empty string at once.
    std::string received()
    {
        std::string all;
        char buffer[4096];
        for (ssize_t n; (n = recv(m_peer, buffer, sizeof buffer, 0)) > 0;)
            all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }
    // The members of the calls the client sent since the last look, with their serials.
    std::vector<std::pair<std::string, std::uint32_t>> calls()
    {
        m_from_client += received();
        std::vector<std::pair<std::string, std::uint32_t>> out;
        std::string_view rest = m_from_client;
        // Stops at an incomplete header (0), at bytes that are no message (-1) or at a message
        // that has not fully arrived; what remains is kept for the next look.
        for (long n; (n = bus::message_length(rest)) > 0 && static_cast<std::size_t>(n) <= rest.size();) {
            bus::Message m;
            EXPECT_TRUE(bus::parse(rest.substr(0, static_cast<std::size_t>(n)), m));
            std::uint32_t serial = 0;
            // The serial is at offset 8 of the header, and the client writes little-endian, hence
            // false.
            bus::Reader(rest, false, 8).u32(serial);
            out.emplace_back(m.member, serial);
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        // rest points into m_from_client, so it is copied out before the assignment replaces that
        // text.
        m_from_client = std::string(rest);
        return out;
    }
    // Through the handshake; returns the serial of the first status query.
    std::uint32_t through_handshake()
    {
        // This query is made before the connection is ready, so the client must hold it back until
        // the handshake is over.
        m_client->query_status();
        EXPECT_TRUE(m_client->process());
        std::string auth = received();
        // The explicit length of 1 + 14 is needed because the literal begins with a NUL, where a
        // plain conversion would stop.
        EXPECT_EQ(auth.substr(0, 15), std::string("\0AUTH EXTERNAL ", 15));
        send_to_client("OK 0123456789abcdef0123456789abcdef\r\n");
        EXPECT_TRUE(m_client->process());
        std::string begin = received();
        EXPECT_EQ(begin.substr(0, 7), "BEGIN\r\n");
        // The first calls arrive together with the 7 bytes of BEGIN, so they are passed on for
        // calls() to find.
        m_from_client = begin.substr(7);
        auto sent = calls();
        EXPECT_EQ(sent.size(), 4u);
        // The fourth call is the GetAll. A function that returns a value cannot use the ASSERT
        // macros, so a wrong count gives 0 and the test goes on.
        return sent.size() == 4 ? sent[3].second : 0;
    }

    int m_peer = -1;
    std::unique_ptr<SessionBus> m_client;
    std::string m_from_client;
    // The callbacks' reports in order of arrival. SetUp() does not clear them, so a second call to
    // it adds to them.
    std::vector<bool> statuses;
    std::vector<std::string> addresses;
    std::vector<bool> launchers;
    int changes = 0;
};

TEST_F(FakeBus, TheHandshakeGoesOnAsItArrivesAndTheQueriesFollowIt)
{
    m_client->query_status();
    ASSERT_TRUE(m_client->process());
    std::string auth = received();
    std::string uid_hex;
    // User 1000, for example, gives 31303030.
    for (char c : std::to_string(getuid()))
        uid_hex += { '3', c }; // the digits' ASCII codes in hex
    EXPECT_EQ(auth, std::string("\0AUTH EXTERNAL ", 15) + uid_hex + "\r\n");
    // One byte a turn: nothing is sent before the answer is whole.
    for (char c : std::string("OK 0123456789abcdef0123456789abcdef\r")) {
        send_to_client(std::string(1, c));
        ASSERT_TRUE(m_client->process());
        EXPECT_EQ(received(), "");
    }
    send_to_client("\n");
    ASSERT_TRUE(m_client->process());
    std::string after = received();
    ASSERT_EQ(after.substr(0, 7), "BEGIN\r\n");
    m_from_client = after.substr(7);
    auto sent = calls();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].first, "Hello");
    EXPECT_EQ(sent[1].first, "AddMatch");
    EXPECT_EQ(sent[2].first, "AddMatch");
    EXPECT_EQ(sent[3].first, "GetAll");
}

TEST_F(FakeBus, FollowsABigEndianBus)
{
    std::uint32_t status = through_handshake();
    // The client's calls are little-endian and the answer is big-endian: each message declares its
    // own order.
    send_to_client(status_reply(true, status, true));
    ASSERT_TRUE(m_client->process());
    EXPECT_EQ(statuses, std::vector<bool> { true });

    m_client->query_address();
    ASSERT_TRUE(m_client->process());
    auto sent = calls();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "GetAddress");
    send_to_client(message(true, { .reply_serial = sent[0].second, .signature = "s" },
        strings_body(true, { "unix:path=/tmp/a11y,guid=1" })));
    // The third string, the new owner, is empty: the name has no owner now, so launcher_changed
    // gets false.
    send_to_client(message(true,
        { .type = bus::signal, .path = "/org/freedesktop/DBus", .member = "NameOwnerChanged", .signature = "sss" },
        strings_body(true, { "org.a11y.Bus", ":1.7", "" })));
    send_to_client(properties_changed(true));
    ASSERT_TRUE(m_client->process());
    EXPECT_EQ(addresses, std::vector<std::string> { "unix:path=/tmp/a11y,guid=1" });
    EXPECT_EQ(launchers, std::vector<bool> { false });
    EXPECT_EQ(changes, 1);

    // The change asked for the status again; the launcher has gone, so the bus says so.
    sent = calls();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "GetAll");
    send_to_client(message(true, { .type = bus::error_reply, .reply_serial = sent[0].second, .signature = "s" },
        strings_body(true, { "The name org.a11y.Bus was not provided by any .service files" })));
    ASSERT_TRUE(m_client->process());
    // An error in answer to the query is reported as status off; it does not end the connection.
    EXPECT_EQ(statuses, (std::vector<bool> { true, false }));
}

TEST_F(FakeBus, AFloodOfChangesAsksOneQueryAtATimeInBoundedTurns)
{
    // While this first query has no answer, the 1000 queries that status_changed makes must be
    // held back and merged into one.
    std::uint32_t status = through_handshake();
    std::string flood;
    for (int i = 0; i < 1000; ++i)
        flood += properties_changed(i % 2 == 0);
    // Sent in one call, so all 1000 signals of 160 bytes must fit the socket's buffer together.
    send_to_client(flood);
    int turns = 0;
    // A turn stops at turn_messages even with more waiting, and no new bytes will announce the
    // rest, so has_work() decides whether to call process() again.
    for (bool more = true; more; ++turns) {
        int before = changes;
        ASSERT_TRUE(m_client->process());
        EXPECT_LE(changes - before, static_cast<int>(SessionBus::turn_messages));
        more = m_client->has_work();
    }
    EXPECT_EQ(changes, 1000);
    EXPECT_GE(turns, 4);
    EXPECT_TRUE(calls().empty()) << "the first query is still unanswered";

    // Its answer is told, and the changes since are asked for once.
    send_to_client(status_reply(false, status, false));
    ASSERT_TRUE(m_client->process());
    EXPECT_EQ(statuses, std::vector<bool> { false });
    // One GetAll stands for all 1000 changes: it is sent after them, so its answer covers them.
    auto sent = calls();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "GetAll");
    send_to_client(status_reply(false, sent[0].second, true));
    ASSERT_TRUE(m_client->process());
    EXPECT_EQ(statuses, (std::vector<bool> { false, true }));
    EXPECT_TRUE(calls().empty());
}

TEST_F(FakeBus, ABusThatBreaksALimitIsGivenUpWithAReason)
{
    struct Case {
        const char* what;
        std::string handshake, after;
    };
    std::string oversized = status_reply(false, 4, true);
    oversized[6] = 1; // a body of 64 KiB more
    std::string unreadable = status_reply(false, 4, true);
    unreadable[18] = 'z'; // the type of its first header field
    const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
    for (const Case& c : {
             Case { "a handshake line too long", std::string(SessionBus::longest_handshake + 1, 'O'), "" },
             Case { "a refusal", "REJECTED EXTERNAL\r\n", "" },
             Case { "bytes that are no message", ok, std::string(16, 'x') },
             Case { "a message too long", ok, oversized },
             Case { "a header that cannot be read", ok, unreadable },
         }) {
        SCOPED_TRACE(c.what);
        // Each case needs a new connection, as the one before was given up. The first pass
        // replaces the framework's own pair.
        TearDown();
        SetUp();
        ASSERT_TRUE(m_client->process());
        send_to_client(c.handshake + c.after);
        bool alive = true;
        // The client need not give up in its first turn, so it gets up to four; the loop ends once
        // process() returns false.
        for (int turn = 0; turn < 4 && alive; ++turn)
            alive = m_client->process();
        EXPECT_FALSE(alive);
        EXPECT_NE(m_client->failure(), "");
    }
    // A bus that ends the connection is no failure to report.
    TearDown();
    SetUp();
    // The framework's own TearDown() closes m_peer again, so a new socket takes its place. It is
    // created before the old one is closed and therefore cannot get the same number.
    close(std::exchange(m_peer, socket(AF_UNIX, SOCK_STREAM, 0)));
    EXPECT_FALSE(m_client->process());
    EXPECT_EQ(m_client->failure(), "");
}

TEST(SessionBusConnect, ABusThatTakesNoConnectionsIsNoneAndKeepsNothingWaiting)
{
    char dir[] = "/tmp/session-bus-test.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/bus";
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un sun {};
    sun.sun_family = AF_UNIX;
    std::strcpy(sun.sun_path, path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&sun), sizeof sun), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    // Its queue of connections to accept filled, and never accepted.
    std::vector<int> queued;
    // On Linux a non-blocking connect() to a full queue fails with EAGAIN. The loop leaves at
    // once, so that errno is still this call's when checked below.
    for (int i = 0; i < 16; ++i) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        queued.push_back(fd);
        if (connect(fd, reinterpret_cast<sockaddr*>(&sun), sizeof sun) != 0 && errno == EAGAIN)
            break;
    }
    ASSERT_EQ(errno, EAGAIN);
    // The environment belongs to the whole test process, so the variable is removed again below,
    // before other tests could read it.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    std::string failure;
    // Nobody accepts on this socket, so an attempt that waited for its turn would hang here.
    EXPECT_EQ(SessionBus::connect({}, failure), nullptr);
    EXPECT_NE(failure, "");
    // Nothing listens: no bus, and nothing to say.
    close(listener);
    // close() leaves the socket's file behind, and rmdir() below needs an empty directory.
    unlink(path.c_str());
    // The first attempt left its reason here, which the next check would otherwise find.
    failure.clear();
    EXPECT_EQ(SessionBus::connect({}, failure), nullptr);
    EXPECT_EQ(failure, "");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    for (int fd : queued)
        close(fd);
    rmdir(dir);
}

} // namespace
