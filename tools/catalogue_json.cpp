/*
 * Builds one edition's texts into a JSON string by appending them member by member. Each text goes
 * through json_string, which quotes and escapes it; names held as narrow strings are widened first
 * by json_ascii. The captions are read from the text set, the start-up body and the pages from the
 * page catalogue, so the caller must pass two that belong to the same edition.
 */
#include "catalogue_json.h"

#include "form/failure_report.h"
#include "form/message_form.h"
#include "form/utf8.h"

#include <cstdio>

namespace tools {

namespace {

// Each byte becomes one UTF-16 unit, so this holds for ASCII alone: a letter that takes two bytes
// in UTF-8 would come out as two wrong characters.
std::string json_ascii(std::string_view ascii) { return json_string(std::u16string(ascii.begin(), ascii.end())); }

} // namespace

std::string json_string(std::u16string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = form::next_code_point(text, i);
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
                form::append_utf8(out, c);
            }
        }
    }
    return out + "\"";
}

std::string catalogue_json(
    std::string_view edition, const editions::TextSet& texts, const manual::PageCatalogue& catalogue)
{
    std::string out = "{\"edition\": " + json_ascii(edition);
    out += ",\n \"window_title\": " + json_string(texts.window_caption);
    out += ",\n \"topics\": [";
    for (std::size_t i = 0; i < texts.topic_captions.size(); ++i)
        out += (i ? ", " : "") + json_string(texts.topic_captions[i]);
    out += "]";
    out += ",\n \"next\": " + json_string(texts.next_caption);
    out += ",\n \"previous\": " + json_string(texts.previous_caption);
    out += ",\n \"footer\": " + json_string(texts.footer_caption);
    // The box an untrapped error shows, whose texts are the runtime's and alike in every edition.
    out += ",\n \"error_box\": {\"heading\": " + json_string(form::untrapped_error_heading)
        + ", \"button\": " + json_string(form::message_button_caption) + "}";
    out += ",\n \"startup_body\": " + json_string(catalogue.startup_body());
    out += ",\n \"pages\": [";
    // The first page gets a bare line break and each later one a comma before it, so no comma
    // trails, which JSON would reject.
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
