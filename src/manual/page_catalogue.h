// The manual: includes only the text sets and the form runtime, never a backend; the viewer
// includes it.
#pragma once

#include "editions/text_set.h"

#include <array>
#include <span>
#include <string_view>

namespace manual {

using editions::PageName;

enum class Topic { Welcome, Installation, Interface, QuickTips, History, Credits };
inline constexpr std::size_t topic_count = 6;

struct PageRecord {
    Topic topic;
    int number; // place within the topic, from 1
    PageName page;
    std::string_view name; // never shown: "Interface 2"
    std::u16string_view heading_key;
    std::u16string_view body;
    bool next_shown;
    bool previous_shown;
};

// The thirteen pages of one edition, complete before the window opens and constant for the
// whole run. The structure (topics, order, buttons) is the same in every edition; the texts
// come from the edition's text set.
class PageCatalogue {
public:
    explicit PageCatalogue(const editions::TextSet& texts);

    const PageRecord& page(PageName name) const { return m_pages[static_cast<std::size_t>(name)]; }
    const PageRecord* page_named(std::string_view name) const;
    std::span<const PageRecord> pages() const { return m_pages; }

    // Neighbours within a topic, for paging; none at the ends of a topic.
    const PageRecord* following(PageName name) const;
    const PageRecord* preceding(PageName name) const;

    std::u16string_view startup_body() const { return m_startup_body; }
    std::u16string_view welcome_heading_key() const { return page(PageName::Welcome).heading_key; }

private:
    std::array<PageRecord, editions::page_count> m_pages;
    std::u16string_view m_startup_body;
};

std::string_view topic_name(Topic topic);

} // namespace manual
