#pragma once

#include "editions/text_set.h"

#include <span>
#include <string>
#include <string_view>

namespace tools {

// An edition as the table of editions names it (src/editions/editions.cmake).
struct Edition {
    std::string_view code;
    const editions::TextSet* texts;
};

// The editions a tool is built with, in the table's order, so that the first is the source
// language. The build writes it for each tool (pagewise_edition_list in tools/CMakeLists.txt).
std::span<const Edition> known_editions();

inline const Edition* edition_named(std::string_view code)
{
    for (const Edition& edition : known_editions())
        if (edition.code == code)
            return &edition;
    return nullptr;
}

// "en|de", to say which codes there are.
inline std::string edition_codes(std::string_view separator)
{
    std::string codes;
    for (const Edition& edition : known_editions())
        codes += (codes.empty() ? "" : std::string(separator)) + std::string(edition.code);
    return codes;
}

} // namespace tools
