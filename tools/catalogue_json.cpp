#include "catalogue_json.h"

#include <cstdint>
#include <cstdio>

namespace tools {

namespace {

void put_utf8(std::string& out, char32_t c)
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

std::string json_ascii(std::string_view ascii)
{
    return json_string(std::u16string(ascii.begin(), ascii.end()));
}

} // namespace

std::string json_string(std::u16string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff) {
            c = 0x10000 + ((c - 0xd800) << 10) + (text[i + 1] - 0xdc00);
            ++i;
        } else if (c >= 0xd800 && c <= 0xdfff) {
            c = 0xfffd;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                put_utf8(out, c);
            }
        }
    }
    return out + "\"";
}

std::string catalogue_json(std::string_view edition, const manual::PageCatalogue& catalogue)
{
    std::string out = "{\"edition\": " + json_ascii(edition);
    out += ",\n \"startup_body\": " + json_string(catalogue.startup_body());
    out += ",\n \"pages\": [";
    const char* separator = "\n  ";
    for (const manual::PageRecord& page : catalogue.pages()) {
        out += separator;
        separator = ",\n  ";
        out += "{\"page\": " + json_ascii(page.name);
        out += ", \"topic\": " + json_ascii(manual::topic_name(page.topic));
        out += ", \"number\": " + std::to_string(page.number);
        out += ", \"heading\": " + json_string(page.heading_key);
        out += ", \"body\": " + json_string(page.body);
        out += std::string(", \"next\": ") + (page.next_shown ? "true" : "false");
        out += std::string(", \"previous\": ") + (page.previous_shown ? "true" : "false");
        out += "}";
    }
    return out + "\n ]}\n";
}

} // namespace tools
