// The software painter: includes only the form runtime, the POSIX services and the FreeType, pixman
// and TurboJPEG headers; the X11, Wayland and headless backends include it.
#pragma once

#include "backends/software/font_engine.h"
#include "backends/software/picture_pixels.h"
#include "backends/software/pixel_buffer.h"
#include "form/painter.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace form::software {

// Paints into a pixel buffer in memory: the headless screen's image, or a piece of a window
// that is composed on its own. The target may be any buffer, the presentation's own included;
// origin is the form pixel that its first pixel shows. Pictures are kept at their own size (the
// build's pixels of the program's picture, shared by every process that shows it) and scaled to
// the size they are shown in each rectangle painted.
class RasterPainter final : public Painter {
public:
    RasterPainter(FontEngine& fonts, PixelView target, Point origin = {});

    void set_target(PixelView target, Point origin);
    // Makes ready what drawing the picture at that size will need (decoding, the scaler), where
    // the caller has time to spare for it before the first paint.
    void prepare_picture(const PictureBytes& bytes, int width, int height);
    // The frame is drawn: the lines it did not use are forgotten, so that what the painter keeps
    // is what the screen shows, however many pages have been shown before. Called by the
    // backend after each frame it has painted.
    void end_frame();

    FontMetrics metrics(const FontSpec& font) override;
    void advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after) override;
    PixelRect text_ink(const FontSpec& font, std::u16string_view text, Point pen, int width) override;
    void draw_picture(const PictureBytes& bytes, PixelRect dst, PixelRect clip) override;
    void draw_text(const FontSpec& font, std::u16string_view text, Point pen, Color color, PixelRect clip) override;
    void fill_rect(PixelRect rect, Color color, PixelRect clip) override;

private:
    struct CachedPicture {
        const std::uint8_t* data;
        SourcePixels source;
    };
    // A line of text as glyphs, and the box their bitmaps fill around the pen. A label measures
    // each line's ink when it lays the line out and draws it soon after, band by band: the line
    // is shaped once for all of that.
    struct Run {
        FontSpec font;
        std::vector<PositionedGlyph> glyphs;
        PixelRect ink;          // from the pen at (0, 0)
        std::uint32_t used = 0; // the frame that last drew or measured it
    };
    const Run& run(const FontSpec& font, std::u16string_view text);
    // The text's glyphs taken from a line break-free stretch measured lately, of which it is a
    // part: laying a caption out shapes each such stretch once, and its lines are not shaped again.
    bool glyphs_from_measured(const FontSpec& font, std::u16string_view text, std::vector<PositionedGlyph>& out);
    PixelView picture(const PictureBytes& bytes); // at its own size
    PixelRect bounds(PixelRect clip) const;
    Pixel* at(int x, int y) const { return m_target.row(y - m_origin.y) + (x - m_origin.x); }

    FontEngine& m_fonts;
    PixelView m_target;
    Point m_origin;
    std::vector<CachedPicture> m_pictures; // few: a form has one or two pictures
    // A line is looked for by its text where it lies, not by a copy made for each look-up, and
    // compared as bytes.
    struct LineText {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view> {}(text); }
        bool operator()(std::u16string_view a, std::u16string_view b) const
        {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
        }
    };
    std::unordered_map<std::u16string, Run, LineText, LineText> m_runs;
    struct Measured {
        FontSpec font;
        std::u16string text;
        std::uintptr_t source; // where the text measured lay: its lines are views into it
        std::vector<ShapedGlyph> glyphs;
        long end = 0; // the pen after the last glyph
    };
    std::vector<Measured> m_measured;
    std::uint32_t m_frame = 0;
};

} // namespace form::software
