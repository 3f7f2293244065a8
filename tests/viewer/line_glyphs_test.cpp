#include "support/editions.h"

#include "backends/software/builtin_font.h"
#include "backends/software/raster_painter.h"
#include "editions/text_set.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using form::software::Pixel;

// The painter takes a line's glyphs from the shaping of the whole stretch it was laid out from.
// Each page's body, laid out and drawn so, must give the pixels of every line shaped on its own
// by a painter that measured nothing: kerning, rounding and where a line starts all the same.
TEST(LineGlyphs, ALaidOutLineIsDrawnAsTheSameLineShapedAlone)
{
    for (const editions::TextSet* texts : both_editions) {
        for (int dpi : { 96, 120, 192 }) {
            viewer::Form1 window(*texts);
            window.form().set_density(form::Density(dpi));
            form::PixelRect client = window.form().client_rect();
            form::software::FontEngine fonts(form::software::builtin_font(), form::Density(dpi));
            std::vector<Pixel> laid_out(static_cast<std::size_t>(client.width()) * client.height());
            std::vector<Pixel> alone(laid_out.size());
            form::software::PixelView laid_out_view { laid_out.data(), client.width(), client.height(),
                client.width() };
            form::software::PixelView alone_view { alone.data(), client.width(), client.height(), client.width() };
            for (const manual::PageRecord& page : window.catalogue().pages()) {
                SCOPED_TRACE(testing::Message() << dpi << " dpi, " << page.name);
                window.welcome.Caption(page.body);
                std::fill(laid_out.begin(), laid_out.end(), Pixel { 0x204060 });
                std::fill(alone.begin(), alone.end(), Pixel { 0x204060 });
                form::software::RasterPainter measuring(fonts, laid_out_view);
                form::software::RasterPainter drawing_only(fonts, alone_view);
                form::PixelRect rect = window.form().pixel_rect(window.welcome);
                window.welcome.paint(measuring, rect, rect);
                for (const form::LaidOutLine& line : window.welcome.lines(rect, measuring))
                    drawing_only.draw_text(
                        window.welcome.font(), line.text, { line.x, line.baseline }, window.welcome.fore_color(), rect);
                ASSERT_TRUE(laid_out == alone);
            }
        }
    }
}

} // namespace
