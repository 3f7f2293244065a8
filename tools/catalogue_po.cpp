/*
 * Builds a gettext catalogue that pairs two text sets: the source edition gives each msgid and the
 * other edition the msgstr from the same place. catalogue_po writes the header, then the start-up
 * captions, the pages and the two rectangles, each through entry, which has po_string quote and
 * escape both texts. The page catalogue settles only the order and names of the pages; their texts
 * come from the two sets.
 */
#include "catalogue_po.h"

#include "form/utf8.h"
#include "manual/page_catalogue.h"

#include <cstdio>
#include <vector>

namespace tools {

namespace {

std::u16string ascii(std::string_view text) { return { text.begin(), text.end() }; }

// UTF-16, so that entry can take it like a text: a left of 120, top 240, width 1500 and height 375
// give "120, 240, 1500, 375".
std::u16string rect_text(const editions::UnitRect& r)
{
    return ascii(std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.width) + ", "
        + std::to_string(r.height));
}

std::string entry(
    std::string_view comment, std::string_view context, std::u16string_view source, std::u16string_view text)
{
    std::string out = "\n";
    if (!comment.empty())
        out += "#. " + std::string(comment) + "\n";
    // The context goes in unescaped, so it must hold no quote or backslash. It keeps apart entries
    // with the same msgid, which gettext would otherwise take for duplicates.
    out += "msgctxt \"" + std::string(context) + "\"\n";
    out += "msgid " + po_string(source);
    out += "msgstr " + po_string(text);
    return out;
}

} // namespace

std::string po_string(std::u16string_view text)
{
    std::vector<std::string> lines { "" };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = form::next_code_point(text, i);
        // Taken anew for each character, since emplace_back may move the strings and leave an
        // older reference dangling.
        std::string& line = lines.back();
        switch (c) {
        case '"': line += "\\\""; break;
        case '\\': line += "\\\\"; break;
        case '\r': line += "\\r"; break;
        case '\t': line += "\\t"; break;
        case '\n':
            line += "\\n";
            // A final line feed opens no new line: "a\r\n" stays one quoted line, while "a\r\nb"
            // becomes two under an empty first one.
            if (i + 1 < text.size())
                lines.emplace_back();
            break;
        default:
            // Written as three octal digits, the most such an escape takes, so that a digit after
            // it stays apart: 0x01 before a 7 gives \0017.
            if (c < 0x20 || c == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned>(c));
                line += escaped;
            } else {
                form::append_utf8(line, c);
            }
        }
    }
    // A text of several lines starts on a line of its own, as gettext writes it.
    std::string out = lines.size() > 1 ? "\"\"\n" : "";
    for (const std::string& line : lines)
        out += "\"" + line + "\"\n";
    return out;
}

std::string catalogue_po(const editions::TextSet& source, const editions::TextSet& texts)
{
    std::string out = "# The texts of Pagewise's edition in " + std::string(texts.language)
        + ", made by pagewise-pages --po.\n"
          "# Each text's context is the page and the label that show it; its line breaks are the\n"
          "# window's, carriage return and line feed.\n"
          "msgid \"\"\n"
          "msgstr \"\"\n"
          "\"Project-Id-Version: Pagewise\\n\"\n"
          "\"Language: "
        + std::string(texts.language)
        + "\\n\"\n"
          "\"MIME-Version: 1.0\\n\"\n"
          "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
          "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    out += entry("", "start-up|Form1", source.window_caption, texts.window_caption);
    for (std::size_t i = 0; i < texts.topic_captions.size(); ++i)
        // Appended to, not put in front of: GCC 12 warns of the insertion (-Wrestrict) in i386 builds.
        out += entry("", std::string("start-up|Label") + std::to_string(i + 1), source.topic_captions[i],
            texts.topic_captions[i]);
    out += entry("", "start-up|nextp", source.next_caption, texts.next_caption);
    out += entry("", "start-up|prev", source.previous_caption, texts.previous_caption);
    out += entry("", "start-up|Foot", source.footer_caption, texts.footer_caption);
    out += entry("", "start-up|welcome", source.startup_body, texts.startup_body);
    const manual::PageCatalogue pages(texts);
    for (const manual::PageRecord& page : pages.pages()) {
        // The page's value indexes both sets, so their pages must stand in the order of those
        // values, whatever order the catalogue lists them in.
        const auto i = static_cast<std::size_t>(page.page);
        const std::string name(page.name);
        out += entry("Next and Previous tell the pages apart by their headings: no two may be the same.",
            name + "|WelcomeUp", source.pages[i].heading, texts.pages[i].heading);
        out += entry("", name + "|welcome", source.pages[i].body, texts.pages[i].body);
    }
    const char* const layout = "Left, top, width and height in 1/1440 inch (15 to a pixel at 96 dpi).";
    out += entry(layout, "layout|nextp", rect_text(source.next_rect), rect_text(texts.next_rect));
    out += entry(layout, "layout|welcome", rect_text(source.body_rect), rect_text(texts.body_rect));
    return out;
}

} // namespace tools
