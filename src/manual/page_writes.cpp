/*
 * Carries out a page change by turning each listed write into one property set on a label, taking
 * the texts from the given record.
 */
#include "manual/page_writes.h"

namespace manual {

using enum Write;

void perform(const Writes& writes, const PageRecord& page, PageLabels& labels)
{
    for (Write write : writes) {
        switch (write) {
        // Fills the places a shorter list leaves: { Heading, Body } ends in two of these.
        case None: break;
        case Heading: labels.WelcomeUp.Caption(page.heading_key); break;
        case Body: labels.welcome.Caption(page.body); break;
        case NextShown: labels.nextp.Visible(true); break;
        case NextHidden: labels.nextp.Visible(false); break;
        case PreviousShown: labels.prev.Visible(true); break;
        case PreviousHidden: labels.prev.Visible(false); break;
        }
    }
}

} // namespace manual
