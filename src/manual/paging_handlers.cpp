#include "manual/paging_handlers.h"

#include <string>

namespace manual {

struct PagingTest {
    PageName shown;    // the page whose heading key is tested
    PageName new_page; // the page a match shows
    Writes writes;
};

namespace {

using enum Write;
using P = PageName;

// Within a topic Next tests from the last page but one backwards and Previous from the second
// page forwards, so no heading a transition writes is tested again later in the same click.
// clang-format off
constexpr std::array<PagingTest, 7> next_tests { {
    // heading tested  new page          writes, in order
    { P::History3,    P::History4,   { Heading, Body, NextHidden, PreviousShown } },
    { P::History2,    P::History3,   { Heading, Body, NextShown, PreviousShown } },
    { P::History1,    P::History2,   { Heading, Body, PreviousShown, NextShown } },
    { P::QuickTips1,  P::QuickTips2, { NextHidden, PreviousShown, Heading, Body } },
    { P::Interface3,  P::Interface4, { Heading, Body, NextHidden, PreviousShown } },
    { P::Interface2,  P::Interface3, { Heading, Body } },
    { P::Interface1,  P::Interface2, { Heading, Body, PreviousShown } },
} };
// clang-format on

// clang-format off
constexpr std::array<PagingTest, 7> previous_tests { {
    // heading tested  new page          writes, in order
    { P::History2,    P::History1,   { NextShown, PreviousHidden, Heading, Body } },
    { P::History3,    P::History2,   { NextShown, PreviousShown, Heading, Body } },
    { P::History4,    P::History3,   { NextShown, PreviousShown, Heading, Body } },
    { P::QuickTips2,  P::QuickTips1, { PreviousHidden, NextShown, Heading, Body } },
    { P::Interface2,  P::Interface1, { Heading, Body, PreviousHidden, NextShown } },
    { P::Interface3,  P::Interface2, { NextShown, Heading, Body } },
    { P::Interface4,  P::Interface3, { NextShown, Heading, Body } },
} };
// clang-format on

} // namespace

void PagingHandlers::run(const std::array<PagingTest, 7>& tests)
{
    for (const PagingTest& test : tests) {
        const std::u16string heading = m_labels.WelcomeUp.Caption();
        if (heading == m_catalogue.page(test.shown).heading_key)
            perform(test.writes, m_catalogue.page(test.new_page), m_labels);
    }
}

void PagingHandlers::nextp_Click() { run(next_tests); }
void PagingHandlers::prev_Click() { run(previous_tests); }

} // namespace manual
