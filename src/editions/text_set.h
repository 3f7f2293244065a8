// The text sets: data only, including nothing but the C++ library; the manual and the viewer
// include them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Everything one edition supplies: the texts the window shows, the two controls whose
// geometry differs between editions, and the program's build identity. The text sets
// are plain data; the window and the handlers that use them are shared by all editions.
namespace editions {

// Geometry in layout units (1/1440 inch) from the top-left of the client area.
struct UnitRect {
    int left;
    int top;
    int width;
    int height;
};

// Heading key and body of one page of the manual.
struct PageText {
    std::u16string_view heading;
    std::u16string_view body;
};

// Pages in catalogue order. The order is the same in every edition.
enum class PageName : std::size_t {
    Welcome,
    Installation,
    Interface1,
    Interface2,
    Interface3,
    Interface4,
    QuickTips1,
    QuickTips2,
    History1,
    History2,
    History3,
    History4,
    Credits,
};
inline constexpr std::size_t page_count = 13;

struct BuildIdentity {
    std::string_view company_name;
    std::string_view product_name;
    std::string_view file_version;
    std::string_view product_version;
    std::string_view internal_name;
    std::string_view original_filename;
};

struct TextSet {
    std::string_view language; // "en" or "de"

    std::u16string_view window_caption;

    // Designed captions of the topic labels Label1 to Label6, left to right.
    std::array<std::u16string_view, 6> topic_captions;
    std::u16string_view next_caption;
    std::u16string_view previous_caption;
    std::u16string_view footer_caption;

    // The body label's caption before the first click.
    std::u16string_view startup_body;

    // Indexed by PageName.
    std::array<PageText, page_count> pages;

    UnitRect next_rect; // nextp
    UnitRect body_rect; // welcome

    BuildIdentity identity;
};

// One symbol per edition, so that tests can hold both; a program links exactly one.
extern const TextSet english;
extern const TextSet german;

} // namespace editions
