/*
 * Joins a fixed table of page structure with one edition's texts into an array indexed by
 * PageName, and answers lookups on it. The constructor fills the array once; the neighbour lookups
 * then compare the topics of adjacent entries, so they depend on the table's order. Pointers
 * handed out lead into the catalogue itself and last only as long as it does.
 */
#include "manual/page_catalogue.h"

namespace manual {

namespace {

struct PageShape {
    Topic topic;
    int number;
    std::string_view name;
    bool next_shown;
    bool previous_shown;
};

// In the order of PageName; a topic's pages are consecutive.
// clang-format off
constexpr std::array<PageShape, editions::page_count> shapes { {
    // topic             number  name             next   previous
    { Topic::Welcome,      1, "Welcome",         false, false },
    { Topic::Installation, 1, "Installation",    false, false },
    { Topic::Interface,    1, "Interface 1",     true,  false },
    { Topic::Interface,    2, "Interface 2",     true,  true  },
    { Topic::Interface,    3, "Interface 3",     true,  true  },
    { Topic::Interface,    4, "Interface 4",     false, true  },
    { Topic::QuickTips,    1, "Quick Tips 1",    true,  false },
    { Topic::QuickTips,    2, "Quick Tips 2",    false, true  },
    { Topic::History,      1, "History 1",       true,  false },
    { Topic::History,      2, "History 2",       true,  true  },
    { Topic::History,      3, "History 3",       true,  true  },
    { Topic::History,      4, "History 4",       false, true  },
    { Topic::Credits,      1, "Credits",         false, false },
} };
// clang-format on

} // namespace

PageCatalogue::PageCatalogue(const editions::TextSet& texts)
    : m_startup_body(texts.startup_body)
{
    // One index serves as table row, PageName value and text index, so the three orders must
    // agree: 3 pairs "Interface 2" with texts.pages[3]. The records hold views, so the characters
    // must outlive the catalogue.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const PageShape& shape = shapes[i];
        m_pages[i] = { shape.topic, shape.number, static_cast<PageName>(i), shape.name, texts.pages[i].heading,
            texts.pages[i].body, shape.next_shown, shape.previous_shown };
    }
}

const PageRecord* PageCatalogue::page_named(std::string_view name) const
{
    // Exact, case-sensitive match: "interface 2" finds nothing and gives null.
    for (const PageRecord& record : m_pages) {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

const PageRecord* PageCatalogue::following(PageName name) const
{
    auto i = static_cast<std::size_t>(name);
    // The bound is tested first because Credits, the last page, has no entry after it.
    if (i + 1 < m_pages.size() && m_pages[i + 1].topic == m_pages[i].topic)
        return &m_pages[i + 1];
    return nullptr;
}

const PageRecord* PageCatalogue::preceding(PageName name) const
{
    auto i = static_cast<std::size_t>(name);
    // Without the test for 0, the unsigned i - 1 would wrap round at Welcome.
    if (i > 0 && m_pages[i - 1].topic == m_pages[i].topic)
        return &m_pages[i - 1];
    return nullptr;
}

std::string_view topic_name(Topic topic)
{
    constexpr std::array<std::string_view, topic_count> names { "Welcome", "Installation", "Interface", "Quick Tips",
        "History", "Credits" };
    return names[static_cast<std::size_t>(topic)];
}

} // namespace manual
