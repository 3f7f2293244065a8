#include "manual/topic_handlers.h"

namespace manual {

namespace {

struct TopicRow {
    Topic topic;
    PageName first_page;
    Writes writes;
};

using enum Write;

// The order of the writes only shows when one of them fails part-way; it is kept as designed.
// clang-format off
constexpr std::array<TopicRow, topic_count> topic_rows { {
    // topic             first page                 writes, in order
    { Topic::Welcome,      PageName::Welcome,      { Heading, Body, PreviousHidden, NextHidden } },
    { Topic::Installation, PageName::Installation, { Heading, Body, PreviousHidden, NextHidden } },
    { Topic::Interface,    PageName::Interface1,   { NextShown, PreviousHidden, Heading, Body } },
    { Topic::QuickTips,    PageName::QuickTips1,   { Heading, Body, NextShown, PreviousHidden } },
    { Topic::History,      PageName::History1,     { NextShown, PreviousHidden, Heading, Body } },
    { Topic::Credits,      PageName::Credits,      { NextHidden, PreviousHidden, Heading, Body } },
} };
// clang-format on

} // namespace

void TopicHandlers::show(Topic topic)
{
    const TopicRow& row = topic_rows[static_cast<std::size_t>(topic)];
    perform(row.writes, m_catalogue.page(row.first_page), m_labels);
}

void TopicHandlers::Label1_Click() { show(Topic::Welcome); }
void TopicHandlers::Label2_Click() { show(Topic::Installation); }
void TopicHandlers::Label3_Click() { show(Topic::Interface); }
void TopicHandlers::Label4_Click() { show(Topic::QuickTips); }
void TopicHandlers::Label5_Click() { show(Topic::History); }
void TopicHandlers::Label6_Click() { show(Topic::Credits); }

} // namespace manual
