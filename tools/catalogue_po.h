#pragma once

#include "editions/text_set.h"

#include <string>
#include <string_view>

namespace tools {

// Every text one edition shows as a gettext catalogue (PO, UTF-8): each entry's msgctxt is the
// page and the label that show the text ("start-up|Label1", "Interface 2|welcome"), its msgid the
// source edition's text there and its msgstr the edition's, with their CR LF line breaks kept
// (escaped as \r\n, a line of the catalogue ending after each). The two controls whose place
// differs between editions follow as "layout|nextp" and "layout|welcome": left, top, width and
// height in layout units. Written in gettext's own layout, unwrapped (as msgcat --no-wrap
// writes it), so that gettext's tools and the build's reader (cmake/TextSetFromCatalogue.cmake)
// read it alike.
std::string catalogue_po(const editions::TextSet& source, const editions::TextSet& texts);

// UTF-16 as the lines of a PO string: quoted, escaped, a line ending after each line feed.
std::string po_string(std::u16string_view text);

} // namespace tools
