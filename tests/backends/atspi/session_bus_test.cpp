#include "backends/atspi/session_bus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using form::atspi::SessionBus;

// Little-endian D-Bus marshalling, enough to build the bus's answers by hand.
struct Bytes {
    std::string b;
    void pad(std::size_t to)
    {
        while (b.size() % to)
            b += '\0';
    }
    void u8(std::uint8_t v) { b += static_cast<char>(v); }
    void u32(std::uint32_t v)
    {
        pad(4);
        b.append(reinterpret_cast<const char*>(&v), 4);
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
};

// A{sv} of boolean entries.
std::string status_body(std::initializer_list<std::pair<const char*, bool>> entries)
{
    Bytes body;
    body.u32(0);
    body.pad(8);
    for (auto [key, value] : entries) {
        body.pad(8);
        body.str(key);
        body.sig("b");
        body.u32(value ? 1 : 0);
    }
    std::uint32_t length = static_cast<std::uint32_t>(body.b.size() - 8);
    std::memcpy(body.b.data(), &length, 4);
    return body.b;
}

// A method return to `serial` with `signature` and `body`.
std::string reply(std::uint32_t serial, const std::string& signature, const std::string& body)
{
    Bytes m;
    m.u8('l');
    m.u8(2);
    m.u8(0);
    m.u8(1);
    m.u32(static_cast<std::uint32_t>(body.size()));
    m.u32(7);
    m.u32(0);
    std::size_t fields = m.b.size();
    m.pad(8);
    m.u8(5);
    m.sig("u");
    m.u32(serial);
    m.pad(8);
    m.u8(8);
    m.sig("g");
    m.sig(signature);
    std::uint32_t length = static_cast<std::uint32_t>(m.b.size() - fields);
    std::memcpy(m.b.data() + 12, &length, 4);
    m.pad(8);
    return m.b + body;
}

TEST(SessionBus, ReadsTheStatusReplyAndRejectsWhatItCannotRead)
{
    std::string good = reply(3, "a{sv}", status_body({ { "IsEnabled", false }, { "ScreenReaderEnabled", true } }));
    EXPECT_EQ(SessionBus::message_length(good), static_cast<long>(good.size()));
    SessionBus::Message message;
    ASSERT_TRUE(SessionBus::parse(good, message));
    EXPECT_EQ(message.type, 2);
    EXPECT_EQ(message.reply_serial, 3u);
    EXPECT_EQ(message.signature, "a{sv}");
    EXPECT_TRUE(SessionBus::status_enabled(message.body));

    EXPECT_EQ(SessionBus::message_length(good.substr(0, 15)), 0) << "incomplete header";
    std::string big_endian = good;
    big_endian[0] = 'B';
    EXPECT_EQ(SessionBus::message_length(big_endian), -1);
    std::string huge = good;
    std::uint32_t length = 1u << 30;
    std::memcpy(huge.data() + 4, &length, 4);
    EXPECT_EQ(SessionBus::message_length(huge), -1);
    EXPECT_FALSE(SessionBus::parse(good.substr(0, good.size() - 1), message)) << "truncated body";
    std::string odd_field = good;
    odd_field[16 + 2] = 'x'; // a header field of a type this client does not read
    EXPECT_FALSE(SessionBus::parse(odd_field, message));
}

TEST(SessionBus, EitherStatusPropertyTurnsItOn)
{
    struct Case {
        std::string body;
        bool enabled;
    };
    std::string non_boolean = status_body({ { "IsEnabled", true } });
    non_boolean[8 + 4 + 10 + 1] = 's'; // the variant's type
    std::string overlong = status_body({ { "IsEnabled", true } });
    overlong[0] = 100;
    for (const Case& c : {
             Case { status_body({}), false },
             Case { status_body({ { "IsEnabled", false }, { "ScreenReaderEnabled", false } }), false },
             Case { status_body({ { "IsEnabled", true } }), true },
             Case { status_body({ { "ScreenReaderEnabled", true } }), true },
             Case { status_body({ { "SomethingElse", true } }), false },
             Case { non_boolean, false },
             Case { overlong, false },
             Case { "", false },
             Case { std::string("\x08\0\0\0", 4), false },
         })
        EXPECT_EQ(SessionBus::status_enabled(c.body), c.enabled) << testing::PrintToString(c.body);
}

} // namespace
