#pragma once

#include "form/label.h"
#include "manual/page_catalogue.h"

#include <array>

namespace manual {

// The four controls a page is made of; the handlers touch nothing else of the window.
struct PageLabels {
    form::Label& WelcomeUp; // heading: the current page's heading key, the only navigation state
    form::Label& welcome;   // body
    form::Label& nextp;
    form::Label& prev;
};

// One write of a page change, as the handler tables list them.
enum class Write { None, Heading, Body, NextShown, NextHidden, PreviousShown, PreviousHidden };
using Writes = std::array<Write, 4>;

// Performs the writes in order. A failing write throws there: the earlier writes stay made,
// the later ones are not.
void perform(const Writes& writes, const PageRecord& page, PageLabels& labels);

} // namespace manual
