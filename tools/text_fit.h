#pragma once

#include "editions/text_set.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// Whether one label's text fits its rectangle at one density. The label's own layout lays the
// text out in a rectangle of the label's width and unbounded height, and the lines are drawn
// as the label draws them: the text is cut when any of it lands below the label's bottom edge
// (a line box may overhang by the part of its descent that no glyph uses). The widest word is
// too wide when it is wider than the label, which then breaks it between characters.
struct LabelFit {
    std::string page;  // the first page (or "start-up") that shows this text in this label
    std::string label; // the control's designed name
    int dpi = 96;
    std::u16string text;
    int lines = 0;          // up to the last one with text on it
    int lines_that_fit = 0; // whose line boxes lie wholly inside the label
    int line_height = 0;
    int label_width = 0;
    int label_height = 0;
    int ink_height = 0; // from the label's top to below the lowest drawn pixel
    std::u16string widest_word;
    int widest_word_width = 0;

    bool cut() const { return ink_height > label_height; }
    bool word_too_wide() const { return widest_word_width > label_width; }
    bool fits() const { return !cut() && !word_too_wide(); }
};

// Every text the edition shows in every visible label, on the start-up screen and each of the
// thirteen pages, at each density. A text that several pages show in the same label (a topic
// caption, the footer) is checked once per density, under the first page that shows it.
std::vector<LabelFit> check_fit(const editions::TextSet& texts, std::span<const int> dpis);

// One line per text that does not fit, saying what is too long and by how much.
std::string describe(const LabelFit& fit);

} // namespace tools
