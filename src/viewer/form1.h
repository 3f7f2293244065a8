// The viewer: includes only the manual, the text sets and the form runtime, never a backend: the
// build links the one backend that defines form::run (form/backend.h) into the programs.
#pragma once

#include "editions/text_set.h"
#include "form/form.h"
#include "manual/page_catalogue.h"
#include "manual/paging_handlers.h"
#include "manual/topic_handlers.h"

#include <array>
#include <string_view>

namespace viewer {

// The eight Click handlers in one object, so that the table of controls can name each one beside
// its label.
struct Form1Handlers : manual::TopicHandlers, manual::PagingHandlers {
    Form1Handlers(const manual::PageCatalogue& catalogue, manual::PageLabels labels)
        : TopicHandlers(catalogue, labels)
        , PagingHandlers(catalogue, labels)
    {
    }
};

// The program's one window as designed: twelve controls in their stacking order with their
// designed properties, and the eight Click handlers wired to their labels. Creating it runs
// none of the program's own code; the designed captions are the start-up state.
class Form1 {
public:
    explicit Form1(const editions::TextSet& texts);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    form::Form& form() { return m_form; }
    const manual::PageCatalogue& catalogue() const { return m_catalogue; }
    // The label of that designed name; there must be one.
    form::Label& label(std::string_view name) const;

private:
    using Labels = std::array<form::Label*, 11>; // topmost first
    Labels add_labels(const editions::TextSet& texts);

    manual::PageCatalogue m_catalogue;
    form::Form m_form;
    Labels m_labels;

public:
    // In the stacking order, topmost first.
    form::Label& prev;
    form::Label& nextp;
    form::Label& Label6;
    form::Label& Label5;
    form::Label& Label4;
    form::Label& Label3;
    form::Label& Label2;
    form::Label& Label1;
    form::Label& WelcomeUp;
    form::Label& Foot;
    form::Label& welcome;
    form::Picture& Image1;

private:
    Form1Handlers m_handlers;
};

} // namespace viewer
