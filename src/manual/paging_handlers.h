#pragma once

#include "manual/page_catalogue.h"
#include "manual/page_writes.h"

namespace manual {

struct PagingTest;

// The Click handlers of the Next and Previous buttons. There is no page index: each of seven
// tests reads the heading label afresh and compares it, whole and case-sensitively, with one
// page's heading key; on a match it shows the neighbouring page. The order of the tests makes
// a click move one page at most, although every test runs.
class PagingHandlers {
public:
    PagingHandlers(const PageCatalogue& catalogue, PageLabels labels)
        : m_catalogue(catalogue)
        , m_labels(labels)
    {
    }

    void nextp_Click();
    void prev_Click();

private:
    void run(const std::array<PagingTest, 7>& tests);

    const PageCatalogue& m_catalogue;
    PageLabels m_labels;
};

} // namespace manual
