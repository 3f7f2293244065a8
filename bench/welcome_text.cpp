// Prints the English start-up body as UTF-8 text, so that a general-purpose message program can
// be measured showing the same words as the viewer. Such a program does not wrap lines, so the
// text is wrapped here at a width that gives it a window of about the viewer's size.

#include "editions/text_set.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::size_t columns = 90;

} // namespace

int main()
{
    std::string out;
    std::u16string_view text = editions::english.startup_body;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xd800) << 10) + (text[++i] - 0xdc00);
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
    out += '\n';

    // Bytes, not characters, are counted: the text is all but plain ASCII.
    std::string wrapped;
    std::size_t line_start = 0, last_space = std::string::npos;
    for (std::size_t i = 0; i < out.size(); ++i) {
        wrapped += out[i];
        if (out[i] == '\n') {
            line_start = wrapped.size();
            last_space = std::string::npos;
        } else if (out[i] == ' ') {
            last_space = wrapped.size() - 1;
        }
        if (wrapped.size() - line_start > columns && last_space != std::string::npos) {
            wrapped[last_space] = '\n';
            line_start = last_space + 1;
            last_space = std::string::npos;
        }
    }
    std::fputs(wrapped.c_str(), stdout);
    return 0;
}
