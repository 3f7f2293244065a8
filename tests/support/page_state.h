#pragma once

#include "backends/headless/screen.h"
#include "manual/page_catalogue.h"
#include "viewer/form1.h"

#include <optional>
#include <random>

// The page the window shows, if heading, body and both buttons are exactly those of one page.
inline std::optional<manual::PageName> page_shown(const viewer::Form1& window)
{
    for (const manual::PageRecord& page : window.catalogue().pages()) {
        if (window.WelcomeUp.caption_text() == page.heading_key && window.welcome.caption_text() == page.body
            && window.nextp.is_visible() == page.next_shown && window.prev.is_visible() == page.previous_shown)
            return page.page;
    }
    return std::nullopt;
}

// Shows a page by writing its four values directly, as a handler would have left them.
inline void put_page(viewer::Form1& window, manual::PageName name)
{
    const manual::PageRecord& page = window.catalogue().page(name);
    window.WelcomeUp.Caption(page.heading_key);
    window.welcome.Caption(page.body);
    window.nextp.Visible(page.next_shown);
    window.prev.Visible(page.previous_shown);
}

using form::headless::click;
