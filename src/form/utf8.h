#pragma once

#include <string>
#include <string_view>

// Captions are UTF-16; the X server, JSON and terminals want UTF-8, and error messages and the
// program's name come as UTF-8.
namespace form {

inline void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The code point that starts at text[i], moving i past a surrogate pair; a lone surrogate
// becomes U+FFFD, since UTF-8 cannot carry it.
inline char32_t next_code_point(std::u16string_view text, std::size_t& i)
{
    char32_t c = text[i];
    if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] < 0xe000)
        return 0x10000 + ((c - 0xd800) << 10) + (text[++i] - 0xdc00);
    if (c >= 0xd800 && c < 0xe000)
        return 0xfffd;
    return c;
}

inline std::string to_utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        append_utf8(out, next_code_point(text, i));
    return out;
}

inline void append_utf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        out += static_cast<char16_t>(0xd800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xdc00 + ((c - 0x10000) & 0x3ff));
    }
}

// A malformed sequence (a stray continuation byte, a cut-off, overlong or surrogate encoding, a
// code point beyond U+10FFFF) becomes one U+FFFD, and decoding goes on after it.
inline std::u16string from_utf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1
            : lead < 0xc2                ? 0
            : lead < 0xe0                ? 2
            : lead < 0xf0                ? 3
            : lead < 0xf5                ? 4
                                         : 0;
        char32_t c = length == 1 ? lead : lead & (0xff >> (length + 1));
        std::size_t n = 1;
        for (; n < length && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80; ++n)
            c = (c << 6) | (static_cast<unsigned char>(text[i + n]) & 0x3f);
        constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        bool valid
            = length != 0 && n == length && c >= smallest[length] && c <= 0x10ffff && (c < 0xd800 || c >= 0xe000);
        append_utf16(out, valid ? c : 0xfffd);
        i += n;
    }
    return out;
}

} // namespace form
