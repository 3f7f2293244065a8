#include "support/page_state.h"

#include "editions/text_set.h"
#include "form/software/builtin_font.h"
#include "form/software/font_engine.h"
#include "form/software/raster_painter.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using form::software::Image;

// Densities from 96 to 216 dpi in steps of one: text metrics and label edges round differently
// at almost every density, so a coarser step would skip exactly the roundings that lose a line.
// The range runs in slices, each its own test, so that the test runner spreads them over cores.
constexpr int first_dpi = 96;
constexpr int last_dpi = 216;
constexpr int slice = 11;

// The software painter with the picture left black, so that every non-black pixel is a glyph
// pixel: decoding and scaling the picture at each density would cost most of the sweep and
// tell nothing about which lines are drawn.
class TextOnBlack final : public form::Painter {
public:
    TextOnBlack(form::software::RasterPainter& painter)
        : m_painter(painter)
    {
    }
    form::FontMetrics metrics(const form::FontSpec& font) override { return m_painter.metrics(font); }
    void advances(const form::FontSpec& font, std::u16string_view text, std::vector<int>& x_after) override
    {
        m_painter.advances(font, text, x_after);
    }
    void draw_picture(std::span<const std::uint8_t>, form::PixelRect, form::PixelRect clip) override
    {
        m_painter.fill_rect(clip, {}, clip);
    }
    void draw_text(const form::FontSpec& font, std::u16string_view text, form::Point pen, form::Color color,
        form::PixelRect clip) override
    {
        m_painter.draw_text(font, text, pen, color, clip);
    }
    void fill_rect(form::PixelRect rect, form::Color color, form::PixelRect clip) override
    {
        m_painter.fill_rect(rect, color, clip);
    }

private:
    form::software::RasterPainter& m_painter;
};

bool is_blank(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

bool has_ink(const Image& image, form::PixelRect area)
{
    for (int y = area.top; y < area.bottom; ++y) {
        const auto* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        if (std::any_of(row + area.left, row + area.right, [](auto pixel) { return pixel != 0; }))
            return true;
    }
    return false;
}

// Every line that the layout keeps for a shown label (all of it inside the label, or only its
// top) must show glyph pixels in its own band of the label.
void expect_every_laid_out_line_drawn(
    const form::Form& form, form::Painter& painter, const Image& image, const std::string& where)
{
    for (const auto& control : form.controls()) {
        const auto* label = dynamic_cast<const form::Label*>(control.get());
        if (!label || !label->is_visible())
            continue;
        form::PixelRect rect = form.pixel_rect(*label);
        form::FontMetrics metrics = painter.metrics(label->font());
        const auto& lines = label->lines(rect, painter);
        int laid_out = 0;
        int drawn = 0;
        std::optional<std::size_t> first_missing;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const form::LaidOutLine& line = lines[i];
            if (is_blank(line.text))
                continue;
            ++laid_out;
            int top = line.baseline - metrics.ascent;
            if (has_ink(image, form::intersect(rect, { line.x, top, line.x + line.width, top + metrics.line_height })))
                ++drawn;
            else if (!first_missing)
                first_missing = i;
        }
        EXPECT_EQ(drawn, laid_out) << where << ", " << label->name() << " (rows " << rect.top << " to "
                                   << rect.bottom << "): line " << first_missing.value_or(0) << " of "
                                   << lines.size() << " is laid out but not drawn";
    }
}

class DensitySweep : public testing::TestWithParam<int> { };

TEST_P(DensitySweep, EveryLineTheLayoutKeepsIsDrawnOnEveryPageOfBothEditions)
{
    const editions::TextSet* const both_editions[] = { &editions::english, &editions::german };
    for (int dpi = GetParam(); dpi < GetParam() + slice && dpi <= last_dpi; ++dpi) {
        form::software::FontEngine fonts(form::software::builtin_font(), form::Density(dpi));
        for (const editions::TextSet* texts : both_editions) {
            viewer::Form1 window(*texts);
            form::Form& form = window.form();
            form.set_density(form::Density(dpi));
            form::PixelRect client = form.client_rect();
            Image image { client.width(), client.height(),
                std::vector<form::software::Pixel>(static_cast<std::size_t>(client.width()) * client.height()) };
            form::software::RasterPainter raster(fonts, image.view());
            TextOnBlack painter(raster);
            auto where = [&](std::string_view page) {
                return std::string(texts->language) + " " + std::string(page) + " at " + std::to_string(dpi) + " dpi";
            };

            form.paint(painter, form.take_dirty());
            expect_every_laid_out_line_drawn(form, painter, image, where("start-up"));
            for (const manual::PageRecord& page : window.catalogue().pages()) {
                put_page(window, page.page);
                form.paint(painter, form.take_dirty());
                expect_every_laid_out_line_drawn(form, painter, image, where(page.name));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, DensitySweep, testing::Range(first_dpi, last_dpi + 1, slice),
    [](const testing::TestParamInfo<int>& info) {
        return std::to_string(info.param) + "_to_" + std::to_string(std::min(info.param + slice - 1, last_dpi));
    });

} // namespace
