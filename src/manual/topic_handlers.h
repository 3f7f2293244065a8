#pragma once

#include "manual/page_catalogue.h"
#include "manual/page_writes.h"

namespace manual {

// The Click handlers of the six topic labels. Each shows the first page of its topic with four
// unconditional writes, whatever the window showed before.
class TopicHandlers {
public:
    TopicHandlers(const PageCatalogue& catalogue, PageLabels labels)
        : m_catalogue(catalogue)
        , m_labels(labels)
    {
    }

    void Label1_Click();
    void Label2_Click();
    void Label3_Click();
    void Label4_Click();
    void Label5_Click();
    void Label6_Click();

private:
    void show(Topic topic);

    const PageCatalogue& m_catalogue;
    PageLabels m_labels;
};

} // namespace manual
