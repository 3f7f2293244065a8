#pragma once

#include "editions/text_set.h"
#include "manual/page_catalogue.h"

#include <string>
#include <string_view>

namespace tools {

// Every text one edition shows, as a JSON object: the window title, the topic, button and footer
// captions, the error box's heading and button, the start-up body and the thirteen pages in
// catalogue order; texts as UTF-8 with their CR LF line breaks kept (escaped as \r\n).
std::string catalogue_json(
    std::string_view edition, const editions::TextSet& texts, const manual::PageCatalogue& catalogue);

// UTF-16 to a quoted JSON string. A lone surrogate, which no edition has, becomes U+FFFD.
std::string json_string(std::u16string_view text);

} // namespace tools
