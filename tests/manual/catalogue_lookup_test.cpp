/*
 * Checks the page catalogue's lookups against a hand-written table of page chains, for both
 * editions. For each page the test fetches the record, then compares its topic and number, its
 * neighbours and its button flags with the table row. Names must lead back to the same record,
 * heading keys must match the edition's text set, and two names that belong to no page must find
 * nothing.
 */
#include "editions/text_set.h"
#include "manual/page_catalogue.h"
#include "support/editions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using manual::PageName;
using manual::Topic;
using P = manual::PageName;

struct Chain {
    P page;
    Topic topic;
    int number;
    // Empty at the end of a chain, even where another topic's page comes next in the table:
    // Interface4 is not followed by QuickTips1.
    std::optional<P> following;
    std::optional<P> preceding;
};

// Each multi-page topic is a chain that Next walks forwards and Previous backwards.
// clang-format off
const Chain chains[] = {
    // page          topic                number  following      preceding
    { P::Welcome,      Topic::Welcome,      1, {},             {} },
    { P::Installation, Topic::Installation, 1, {},             {} },
    { P::Interface1,   Topic::Interface,    1, P::Interface2,  {} },
    { P::Interface2,   Topic::Interface,    2, P::Interface3,  P::Interface1 },
    { P::Interface3,   Topic::Interface,    3, P::Interface4,  P::Interface2 },
    { P::Interface4,   Topic::Interface,    4, {},             P::Interface3 },
    { P::QuickTips1,   Topic::QuickTips,    1, P::QuickTips2,  {} },
    { P::QuickTips2,   Topic::QuickTips,    2, {},             P::QuickTips1 },
    { P::History1,     Topic::History,      1, P::History2,    {} },
    { P::History2,     Topic::History,      2, P::History3,    P::History1 },
    { P::History3,     Topic::History,      3, P::History4,    P::History2 },
    { P::History4,     Topic::History,      4, {},             P::History3 },
    { P::Credits,      Topic::Credits,      1, {},             {} },
};
// clang-format on

std::optional<P> name_of(const manual::PageRecord* record)
{
    // A null record, the answer at a chain's end, becomes an empty optional so that it can be
    // compared with the table.
    return record ? std::optional<P>(record->page) : std::nullopt;
}

TEST(CatalogueLookups, NeighboursTopicsAndNamesFollowTheChains)
{
    for (const editions::TextSet* texts : both_editions) {
        manual::PageCatalogue catalogue(*texts);
        for (const Chain& c : chains) {
            const manual::PageRecord& record = catalogue.page(c.page);
            SCOPED_TRACE(std::string(texts->language) + " " + std::string(record.name));
            EXPECT_EQ(record.topic, c.topic);
            EXPECT_EQ(record.number, c.number);
            EXPECT_EQ(name_of(catalogue.following(c.page)), c.following);
            EXPECT_EQ(name_of(catalogue.preceding(c.page)), c.preceding);
            // Next is shown exactly where there is a following page, Previous where there is one before.
            EXPECT_EQ(record.next_shown, c.following.has_value());
            EXPECT_EQ(record.previous_shown, c.preceding.has_value());
            // Compares addresses: the lookup by name must return the catalogue's own record, not
            // an equal copy.
            EXPECT_EQ(catalogue.page_named(record.name), &record);
            // PageName's values index the set's pages, so the two must keep one order.
            EXPECT_EQ(record.heading_key, texts->pages[static_cast<std::size_t>(c.page)].heading);
        }
        // A topic's name without a page number is no page name, and upper and lower case count as
        // different.
        EXPECT_EQ(catalogue.page_named("Interface"), nullptr);
        EXPECT_EQ(catalogue.page_named("welcome"), nullptr);
        EXPECT_EQ(catalogue.startup_body(), texts->startup_body);
        EXPECT_EQ(catalogue.welcome_heading_key(), texts->pages[0].heading);
    }
}

} // namespace
