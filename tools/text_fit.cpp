/*
 * Measures whether an edition's texts fit their labels and words the result for a translator. For
 * each density, check_fit opens a window in each state, takes the visible labels with text and
 * hands those not yet seen to fit_of. That lays the text out in a rectangle with room to spare
 * below, then draws the lines into a scratch image to find how far down the ink reaches. The
 * verdicts themselves come from comparisons in LabelFit, and describe turns the measured numbers
 * into one line.
 */
#include "text_fit.h"

#include "page_render.h"

#include "backends/software/builtin_font.h"
#include "backends/software/font_engine.h"
#include "backends/software/raster_painter.h"
#include "form/label.h"
#include "form/text_layout.h"
#include "form/utf8.h"
#include "manual/page_catalogue.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

namespace tools {

namespace {

bool is_break(char16_t c) { return c == u'\r' || c == u'\n'; }

// The widest run of characters between spaces and line breaks.
std::pair<std::u16string, int> widest_word(
    std::u16string_view text, const form::FontSpec& font, form::TextMeasurer& measurer)
{
    // Text with nothing but spaces and breaks keeps this empty word of width 0, which cannot count
    // as too wide.
    std::pair<std::u16string, int> widest { {}, 0 };
    std::vector<int> x_after;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != u' ' && !is_break(text[end]))
            ++end;
        // Two separators in a row give an empty run; skipping it means back() is read only after a
        // word of at least one character was measured.
        if (end > begin) {
            std::u16string_view word = text.substr(begin, end - begin);
            measurer.advances(font, word, x_after);
            if (x_after.back() > widest.second)
                widest = { std::u16string(word), x_after.back() };
        }
        begin = end + 1;
    }
    return widest;
}

// How far below the label's top the drawn text reaches: the lines drawn white on black into an
// image as wide as the label and as tall as all of them, scanned from the bottom.
int ink_height(const std::vector<form::LaidOutLine>& lines, const form::FontSpec& font, form::PixelRect rect,
    int line_height, form::software::FontEngine& fonts)
{
    // The extra line height leaves room for ink below the last line box: 3 lines of 15 px get an
    // image 60 px tall.
    form::software::Image scratch { rect.width(), line_height * (static_cast<int>(lines.size()) + 1), {} };
    scratch.pixels.assign(static_cast<std::size_t>(scratch.width) * scratch.height, 0);
    form::software::RasterPainter painter(fonts, scratch.view());
    const form::PixelRect all { 0, 0, scratch.width, scratch.height };
    // Layout positions are relative to the form, so the label's corner is subtracted to make row 0
    // the label's top. The clip is the whole image, not the label, or overhanging ink would be
    // lost.
    for (const form::LaidOutLine& line : lines)
        painter.draw_text(font, line.text, { line.x - rect.left, line.baseline - rect.top }, { 255, 255, 255 }, all);
    // The first lit row from the bottom decides: ink down to row 39 returns 40, which still fits a
    // 40 px label.
    for (int y = scratch.height - 1; y >= 0; --y)
        for (int x = 0; x < scratch.width; ++x)
            if (scratch.pixels[static_cast<std::size_t>(y) * scratch.width + x] != 0)
                return y + 1;
    return 0;
}

LabelFit fit_of(const form::Label& label, form::PixelRect rect, form::software::FontEngine& fonts)
{
    // Used for measuring and layout only, so the painter needs no pixels.
    form::software::Image none;
    form::software::RasterPainter measurer(fonts, none.view());
    LabelFit fit;
    fit.label = label.name();
    fit.text = label.caption_text();
    fit.label_width = rect.width();
    fit.label_height = rect.height();
    // At least 1, because the next step divides by it.
    fit.line_height = std::max(measurer.metrics(label.font()).line_height, 1);
    fit.lines_that_fit = fit.label_height / fit.line_height;
    // The same layout the label paints with, in a rectangle tall enough for every line.
    const form::PixelRect unbounded { rect.left, rect.top, rect.right,
        rect.top + fit.line_height * (static_cast<int>(fit.text.size()) + 2) };
    const std::vector<form::LaidOutLine> lines
        = form::lay_out_text(fit.text, label.font(), label.alignment(), unbounded, measurer);
    // Blank lines between texts count, trailing ones do not: "a", "", "b", "" gives 3.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].text.empty())
            fit.lines = static_cast<int>(i) + 1;
    fit.ink_height = ink_height(lines, label.font(), rect, fit.line_height, fonts);
    std::tie(fit.widest_word, fit.widest_word_width) = widest_word(fit.text, label.font(), measurer);
    return fit;
}

} // namespace

std::vector<LabelFit> check_fit(const editions::TextSet& texts, std::span<const int> dpis)
{
    // The catalogue outlives the loop: a temporary's pages would dangle inside it.
    const manual::PageCatalogue catalogue(texts);
    // Being first, the start-up screen claims the texts that later pages repeat.
    std::vector<std::string> states { "start-up" };
    for (const manual::PageRecord& page : catalogue.pages())
        states.emplace_back(page.name);

    std::vector<LabelFit> fits;
    for (int dpi : dpis) {
        form::software::FontEngine fonts(form::software::builtin_font(), form::Density(dpi));
        // Made anew for each density, since a text that fits at 96 dpi can fail at another.
        std::map<std::pair<std::string, std::u16string>, bool> seen;
        for (const std::string& state : states) {
            // A new window for each state keeps one page's captions and layout from carrying over
            // into the next.
            viewer::Form1 window(texts);
            window.form().set_density(form::Density(dpi));
            show_page(window, state);
            for (const auto& control : window.form().controls()) {
                const auto* label = dynamic_cast<const form::Label*>(control.get());
                if (!label || !label->is_visible() || label->caption_text().empty())
                    continue;
                // The key pairs name and text, so a label whose caption changes between pages is
                // measured again for each caption.
                if (!seen.emplace(std::pair(label->name(), label->caption_text()), true).second)
                    continue;
                LabelFit fit = fit_of(*label, window.form().pixel_rect(*label), fonts);
                fit.page = state;
                fit.dpi = dpi;
                fits.push_back(std::move(fit));
            }
        }
    }
    return fits;
}

std::string describe(const LabelFit& fit)
{
    // The text's first words tell a translator which one it is.
    std::u16string_view start = std::u16string_view(fit.text).substr(0, 32);
    // Without a line break the search gives npos, and the minimum keeps the whole excerpt.
    start = start.substr(0, std::min(start.size(), start.find_first_of(u"\r\n")));
    std::ostringstream line;
    line << fit.dpi << " dpi, " << fit.page << ", " << fit.label << " (\"" << form::to_utf8(start)
         << (start.size() < fit.text.size() ? "...\"):" : "\"):");
    // With 3 lines of 15 px, ink down to 42 and a 40 px label, this reports 2 px below the bottom
    // and 2 lines that fit.
    if (fit.cut())
        line << ' ' << fit.lines << " lines of " << fit.line_height << " px reach " << fit.ink_height - fit.label_height
             << " px below its bottom (" << fit.lines_that_fit << " fit in its " << fit.label_height << " px)";
    // Both problems can hold at once; the semicolon then separates them.
    if (fit.word_too_wide())
        line << (fit.cut() ? ";" : "") << " the word \"" << form::to_utf8(fit.widest_word) << "\" is "
             << fit.widest_word_width << " px, the label " << fit.label_width << " px wide";
    return line.str();
}

} // namespace tools
