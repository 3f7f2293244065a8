// Prints the English start-up body as UTF-8 text, so that a general-purpose message program can
// be measured showing the same words as the viewer. Such a program does not wrap lines, so the
// text is wrapped here at a width that gives it a window of about the viewer's size.

#include "editions/text_set.h"
#include "form/utf8.h"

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
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        form::append_utf8(out, form::next_code_point(text, i));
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
