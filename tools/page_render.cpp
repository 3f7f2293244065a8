/*
 * Produces pictures of the manual's pages by driving a real window rather than drawing pages
 * directly. show_page clicks a topic label and then Next until the wanted heading is up,
 * render_page does this on a fresh window attached to a headless screen and returns the screen's
 * image, and render_contact_sheet repeats that for the pages of the catalogue and pastes the
 * halved results into one sheet. A click that misses or fails raises std::runtime_error.
 */
#include "page_render.h"

#include "backends/headless/screen.h"
#include "backends/software/builtin_font.h"
#include "backends/software/font_engine.h"
#include "backends/software/raster_painter.h"
#include "viewer/form1.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace tools {

namespace {

using form::software::Image;
using form::software::Pixel;

constexpr std::string_view startup_page = "start-up";

// A click as the mouse gives it, which must reach the label and run its handler to the end.
void click(viewer::Form1& window, form::Label& label)
{
    // The hit test at the label's centre comes first, so a label covered by another control stops
    // the run instead of being clicked as no mouse could.
    form::Form& form = window.form();
    form::PixelRect rect = form.pixel_rect(label);
    if (form.control_at({ (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 }) != &label)
        throw std::runtime_error("the centre of " + label.name() + " is not on " + label.name());
    form::headless::click(form, label);
    if (auto error = form.take_untrapped_error())
        throw std::runtime_error("a click on " + label.name() + " failed: " + *error);
}

form::Label& topic_label(viewer::Form1& window, manual::Topic topic)
{
    // The topic's numeric value is the index, so the labels must stand in the order of
    // manual::Topic.
    const std::array<form::Label*, manual::topic_count> labels { &window.Label1, &window.Label2, &window.Label3,
        &window.Label4, &window.Label5, &window.Label6 };
    return *labels[static_cast<std::size_t>(topic)];
}

Image half_size(const Image& full)
{
    // Integer division drops the last column or row of an odd size: a width of 5 gives 2.
    Image half { full.width / 2, full.height / 2, {} };
    half.pixels.resize(static_cast<std::size_t>(half.width) * half.height);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            unsigned r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    Pixel p = full.pixels[static_cast<std::size_t>(2 * y + dy) * full.width + 2 * x + dx];
                    r += (p >> 16) & 0xff;
                    g += (p >> 8) & 0xff;
                    b += p & 0xff;
                }
            }
            // Each channel is the truncated mean of a 2 x 2 block: 255, 255, 255 and 0 sum to 765
            // and give 191.
            half.pixels[static_cast<std::size_t>(y) * half.width + x] = ((r / 4) << 16) | ((g / 4) << 8) | (b / 4);
        }
    }
    return half;
}

} // namespace

void show_page(viewer::Form1& window, std::string_view page_name)
{
    if (page_name == startup_page)
        return;
    const manual::PageRecord* page = window.catalogue().page_named(page_name);
    if (!page)
        throw std::invalid_argument("no page named \"" + std::string(page_name) + "\"");
    click(window, topic_label(window, page->topic));
    // The heading is tested before each click, so a topic's first page needs no Next. The step
    // limit ends the loop with an error even if Next stays visible and the heading never comes.
    for (std::size_t step = 0; window.WelcomeUp.caption_text() != page->heading_key; ++step) {
        if (step == editions::page_count || !window.nextp.is_visible())
            throw std::runtime_error("Next does not lead to " + std::string(page_name));
        click(window, window.nextp);
    }
}

Image render_page(const editions::TextSet& texts, std::string_view page_name, form::Density density)
{
    viewer::Form1 window(texts);
    form::headless::Screen screen(window.form(), density);
    show_page(window, page_name);
    // The update has to follow the last click, so that the image shows the page reached.
    screen.update();
    return screen.image();
}

Image render_contact_sheet(const editions::TextSet& texts)
{
    constexpr int columns = 4;
    constexpr int gap = 12;
    constexpr int caption_height = 20;
    constexpr Pixel background = 0x303030;
    const form::FontSpec caption_font { .face = "", .points = 9 };

    const manual::PageCatalogue catalogue(texts);
    const int count = static_cast<int>(catalogue.pages().size());
    // Rounds up, so a part-filled last row counts: 13 pages give (13 + 3) / 4 = 4 rows.
    const int rows = (count + columns - 1) / columns;

    Image sheet;
    form::software::FontEngine fonts(form::software::builtin_font(), form::Density(96));
    for (int i = 0; i < count; ++i) {
        const manual::PageRecord& page = catalogue.pages()[static_cast<std::size_t>(i)];
        Image thumb = half_size(render_page(texts, page.name));
        const int cell_width = thumb.width + gap;
        const int cell_height = caption_height + thumb.height + gap;
        // The first thumbnail fixes the sheet's size, so the later ones must be equally large. A
        // width of 300 makes cells of 312 and a sheet of 12 + 4 * 312 = 1260 pixels.
        if (sheet.pixels.empty()) {
            sheet.width = gap + columns * cell_width;
            sheet.height = gap + rows * cell_height;
            sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, background);
        }
        const int left = gap + (i % columns) * cell_width;
        const int top = gap + (i / columns) * cell_height;
        for (int y = 0; y < thumb.height; ++y)
            std::copy_n(&thumb.pixels[static_cast<std::size_t>(y) * thumb.width], thumb.width,
                &sheet.pixels[static_cast<std::size_t>(top + caption_height + y) * sheet.width + left]);

        form::software::RasterPainter painter(fonts, sheet.view());
        // Widens byte by byte, which is right only while page names are ASCII.
        std::u16string name(page.name.begin(), page.name.end());
        // The clip keeps a long name out of the neighbouring cell and off the thumbnail below.
        form::PixelRect clip { left, top, left + thumb.width, top + caption_height };
        painter.draw_text(caption_font, name, { left, top + painter.metrics(caption_font).ascent + 2 },
            form::Color { 0xe0, 0xe0, 0xe0 }, clip);
    }
    return sheet;
}

} // namespace tools
