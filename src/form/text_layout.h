#pragma once

#include "form/font.h"
#include "form/painter.h"

#include <string_view>
#include <vector>

namespace form {

struct LaidOutLine {
    std::u16string_view text; // a view into the caption
    int x = 0;                // pen position of the line's start, in pixels
    int baseline = 0;
    int width = 0;
};

// Lays a caption out in a fixed rectangle the way a label shows it: a new line at every line
// break (CR LF, and a lone CR or LF as well), breaks at spaces where a line would exceed the
// width, each line left-aligned or centred, and only the lines whose top lies inside the
// rectangle (the last of them is cut off at the bottom edge by clipping). A word wider than the
// whole rectangle is broken between characters rather than lost.
std::vector<LaidOutLine> lay_out_text(
    std::u16string_view text, const FontSpec& font, Alignment alignment, PixelRect rect, TextMeasurer& measurer);

} // namespace form
