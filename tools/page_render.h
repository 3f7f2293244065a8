#pragma once

#include "backends/software/pixel_buffer.h"
#include "editions/text_set.h"
#include "form/geometry.h"
#include "viewer/form1.h"

#include <string_view>

namespace tools {

// Puts the window on a page the way a user gets there: a click on its topic's label, then Next
// until its heading is up; "start-up" leaves it as it opened. Throws std::invalid_argument for
// a name the catalogue does not have.
void show_page(viewer::Form1& window, std::string_view page_name);

// A page as the window shows it, reached the way a user reaches it: a click on its topic's
// label, then Next until its heading is up. "start-up" is the window before any click.
// Drawn at the screen density given (96 dpi is the design's pixel for pixel). Throws
// std::invalid_argument for a name the catalogue does not have.
form::software::Image render_page(
    const editions::TextSet& texts, std::string_view page_name, form::Density density = form::Density(96));

// All thirteen pages at half size in catalogue order, four to a row, each under its name.
form::software::Image render_contact_sheet(const editions::TextSet& texts);

} // namespace tools
