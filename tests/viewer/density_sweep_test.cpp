#include "support/drawn_lines.h"
#include "support/editions.h"

#include "backends/software/builtin_font.h"
#include "backends/software/font_engine.h"
#include "backends/software/raster_painter.h"
#include "editions/text_set.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Densities from 96 to 216 dpi: every whole dpi (what X resources and Windows give) and every
// fractional output scale's (0.8 dpi per 120th of a scale, what a Wayland compositor gives).
// Text metrics and label edges round differently at almost every density, so a coarser step
// would skip exactly the roundings that lose a line. The densities run in slices, each its own
// test, so that the test runner spreads them over cores.
std::vector<form::Density> swept_densities()
{
    std::vector<int> tenths;
    for (int dpi = 96; dpi <= 216; ++dpi)
        tenths.push_back(10 * dpi);
    for (int in_120ths = 120; in_120ths <= 270; ++in_120ths)
        tenths.push_back(8 * in_120ths);
    std::sort(tenths.begin(), tenths.end());
    tenths.erase(std::unique(tenths.begin(), tenths.end()), tenths.end());
    std::vector<form::Density> densities;
    for (int t : tenths)
        densities.push_back(form::Density::from_tenths(t));
    return densities;
}

const std::vector<form::Density> densities = swept_densities();
constexpr std::size_t slice = 11;

std::string dpi_text(form::Density density)
{
    const int tenths = density.tenths_of_dpi();
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

class DensitySweep : public testing::TestWithParam<std::size_t> { };

TEST_P(DensitySweep, EveryLineTheLayoutKeepsIsDrawnOnEveryPageOfBothEditions)
{
    for (std::size_t i = GetParam(); i < GetParam() + slice && i < densities.size(); ++i) {
        const form::Density density = densities[i];
        form::software::FontEngine fonts(form::software::builtin_font(), density);
        for (const editions::TextSet* texts : both_editions) {
            viewer::Form1 window(*texts);
            window.form().set_density(density);
            form::PixelRect client = window.form().client_rect();
            form::software::Image image { client.width(), client.height(),
                std::vector<form::software::Pixel>(static_cast<std::size_t>(client.width()) * client.height()) };
            form::software::RasterPainter raster(fonts, image.view());
            TextOnBlack painter(raster);
            auto is_ink
                = [&](int x, int y) { return image.pixels[static_cast<std::size_t>(y) * image.width + x] != 0; };
            for_every_page(window, painter, [&](const std::string& page) {
                for (const MissingLine& missing : lines_laid_out_but_not_drawn(window.form(), painter, is_ink, [] {}))
                    ADD_FAILURE() << texts->language << " " << page << " at " << dpi_text(density) << " dpi, "
                                  << describe(missing);
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, DensitySweep, testing::Range(std::size_t { 0 }, densities.size(), slice),
    [](const testing::TestParamInfo<std::size_t>& info) {
        const form::Density last = densities[std::min(info.param + slice, densities.size()) - 1];
        std::string name = dpi_text(densities[info.param]) + "_to_" + dpi_text(last);
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

} // namespace
