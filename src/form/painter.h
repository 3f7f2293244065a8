#pragma once

#include "form/font.h"
#include "form/geometry.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The seam between the form runtime and a backend. It carries no platform types: a backend
// measures and draws text and pictures into its own back buffer, the runtime decides what goes
// where. Both the text layout and the paint order live in the runtime, so every backend lays
// out and stacks alike.
namespace form {

// A picture built into the program: its JPEG, the one form a picture is built in. How it is
// decoded, or whether the build has decoded it already, is the backend's own affair.
struct PictureBytes {
    std::span<const std::uint8_t> jpeg;
};

struct FontMetrics {
    int ascent = 0;           // pixels above the baseline
    int line_height = 0;      // distance between baselines of consecutive lines
    int underline_offset = 0; // pixels below the baseline to the underline's top
    int underline_thickness = 1;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual FontMetrics metrics(const FontSpec& font) = 0;
    // Fills x_after[i] with the pen position after code unit i, from 0 at the start of the text,
    // never decreasing. A code unit that belongs to the cluster of an earlier one gets that
    // cluster's end.
    virtual void advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after) = 0;
    // The pixels that drawing text with the pen at `pen` can touch (width: the text's advance).
    // A window repaints only these when the text goes or comes. Without the glyphs' own extents
    // it is the line's advance and a line height on every side, which no glyph reaches beyond.
    virtual PixelRect text_ink(const FontSpec& font, std::u16string_view text, Point pen, int width)
    {
        if (text.empty())
            return {};
        int reach = metrics(font).line_height;
        return { pen.x - reach, pen.y - reach, pen.x + width + reach, pen.y + reach };
    }
};

class Painter : public TextMeasurer {
public:
    // The picture, scaled to fill dst; only the part inside clip is touched.
    virtual void draw_picture(const PictureBytes& picture, PixelRect dst, PixelRect clip) = 0;
    // Draws only the glyphs (a transparent background), with the pen at x and baseline.
    virtual void draw_text(const FontSpec& font, std::u16string_view text, Point pen, Color color, PixelRect clip) = 0;
    virtual void fill_rect(PixelRect rect, Color color, PixelRect clip) = 0;
};

} // namespace form
