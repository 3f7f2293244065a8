#include "support/drawn_lines.h"
#include "support/editions.h"

#include "editions/text_set.h"
#include "form/software/builtin_font.h"
#include "form/software/font_engine.h"
#include "form/software/raster_painter.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Densities from 96 to 216 dpi in steps of one: text metrics and label edges round differently
// at almost every density, so a coarser step would skip exactly the roundings that lose a line.
// The range runs in slices, each its own test, so that the test runner spreads them over cores.
constexpr int first_dpi = 96;
constexpr int last_dpi = 216;
constexpr int slice = 11;

class DensitySweep : public testing::TestWithParam<int> { };

TEST_P(DensitySweep, EveryLineTheLayoutKeepsIsDrawnOnEveryPageOfBothEditions)
{
    for (int dpi = GetParam(); dpi < GetParam() + slice && dpi <= last_dpi; ++dpi) {
        form::software::FontEngine fonts(form::software::builtin_font(), form::Density(dpi));
        for (const editions::TextSet* texts : both_editions) {
            viewer::Form1 window(*texts);
            window.form().set_density(form::Density(dpi));
            form::PixelRect client = window.form().client_rect();
            form::software::Image image { client.width(), client.height(),
                std::vector<form::software::Pixel>(static_cast<std::size_t>(client.width()) * client.height()) };
            form::software::RasterPainter raster(fonts, image.view());
            TextOnBlack painter(raster);
            auto is_ink
                = [&](int x, int y) { return image.pixels[static_cast<std::size_t>(y) * image.width + x] != 0; };
            for_every_page(window, painter, [&](const std::string& page) {
                for (const MissingLine& missing : lines_laid_out_but_not_drawn(window.form(), painter, is_ink, [] {}))
                    ADD_FAILURE() << texts->language << " " << page << " at " << dpi << " dpi, " << describe(missing);
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dpi, DensitySweep, testing::Range(first_dpi, last_dpi + 1, slice), [](const testing::TestParamInfo<int>& info) {
        return std::to_string(info.param) + "_to_" + std::to_string(std::min(info.param + slice - 1, last_dpi));
    });

} // namespace
