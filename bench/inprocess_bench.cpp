// The viewer's own work, without a display: laying text out, composing a frame, a page change.
// It runs on the headless screen, which paints exactly what the window paints into its back
// buffer, so these are the parts of the on-screen figures that the program itself spends.

#include "backends/headless/screen.h"
#include "backends/software/builtin_font.h"
#include "backends/software/coverage_blend.h"
#include "backends/software/font_engine.h"
#include "backends/software/raster_painter.h"
#include "editions/text_set.h"
#include "form/text_layout.h"
#include "manual/page_catalogue.h"
#include "viewer/form1.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

const manual::PageRecord& longest_page(const manual::PageCatalogue& catalogue)
{
    auto pages = catalogue.pages();
    return *std::max_element(pages.begin(), pages.end(),
        [](const manual::PageRecord& a, const manual::PageRecord& b) { return a.body.size() < b.body.size(); });
}

// The layout itself, not the label's cached copy of it: a new caption always pays for this.
void lay_out_body(benchmark::State& state, const editions::TextSet& texts,
    const manual::PageRecord& (*pick)(const manual::PageCatalogue&))
{
    viewer::Form1 window(texts);
    form::headless::Screen screen(window.form());
    const manual::PageRecord& page = pick(window.catalogue());
    form::PixelRect rect = window.form().pixel_rect(window.welcome);
    std::size_t lines = 0;
    for (auto _ : state) {
        auto laid_out
            = form::lay_out_text(page.body, window.welcome.font(), window.welcome.alignment(), rect, screen.painter());
        lines = laid_out.size();
        benchmark::DoNotOptimize(laid_out.data());
    }
    state.SetLabel(std::string(page.name) + ": " + std::to_string(page.body.size()) + " code units in "
        + std::to_string(lines) + " lines");
}

void BM_LayOutLongestBody_German(benchmark::State& state)
{
    lay_out_body(state, editions::german, [](const manual::PageCatalogue& catalogue) -> const manual::PageRecord& {
        return catalogue.page(manual::PageName::History1);
    });
}
BENCHMARK(BM_LayOutLongestBody_German)->Unit(benchmark::kMicrosecond);

void BM_LayOutLongestBody_English(benchmark::State& state) { lay_out_body(state, editions::english, longest_page); }
BENCHMARK(BM_LayOutLongestBody_English)->Unit(benchmark::kMicrosecond);

// Everything the program does before its first frame, from nothing: building the window,
// loading the face, decoding the picture, laying out and painting every control.
void BM_ColdFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        viewer::Form1 window(editions::english);
        form::headless::Screen screen(window.form());
        screen.update();
        benchmark::DoNotOptimize(screen.image().pixels.data());
    }
}
BENCHMARK(BM_ColdFirstFrame)->Unit(benchmark::kMillisecond);

// The text of the first frame from a new font engine: every shown caption laid out and drawn.
// With the built-in face the glyphs come from the tables baked into the program; the same face's
// bytes elsewhere in memory have no tables, so FreeType rasterises them, as it did before.
void cold_text(benchmark::State& state, bool baked)
{
    viewer::Form1 window(editions::english);
    form::Form& form = window.form();
    std::span<const std::uint8_t> builtin = form::software::builtin_font();
    std::vector<std::uint8_t> copy(builtin.begin(), builtin.end());
    form::PixelRect client = form.client_rect();
    form::software::Image image { client.width(), client.height(),
        std::vector<form::software::Pixel>(static_cast<std::size_t>(client.width()) * client.height()) };
    for (auto _ : state) {
        form::software::FontEngine fonts(baked ? builtin : std::span<const std::uint8_t>(copy), form.density());
        form::software::RasterPainter painter(fonts, image.view());
        for (const auto& control : form.controls()) {
            const auto* label = dynamic_cast<const form::Label*>(control.get());
            if (!label || !label->is_visible())
                continue;
            form::PixelRect rect = form.pixel_rect(*label);
            for (const form::LaidOutLine& line :
                form::lay_out_text(label->caption_text(), label->font(), label->alignment(), rect, painter))
                painter.draw_text(label->font(), line.text, { line.x, line.baseline }, { 0xff, 0xc0, 0x80 }, rect);
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

void BM_ColdText_Baked(benchmark::State& state) { cold_text(state, true); }
BENCHMARK(BM_ColdText_Baked)->Unit(benchmark::kMicrosecond);

void BM_ColdText_FreeType(benchmark::State& state) { cold_text(state, false); }
BENCHMARK(BM_ColdText_FreeType)->Unit(benchmark::kMicrosecond);

// A full repaint once the program runs: what an Expose of the whole window after a change costs.
void BM_ComposeFullFrame(benchmark::State& state)
{
    viewer::Form1 window(editions::english);
    form::headless::Screen screen(window.form());
    screen.update();
    for (auto _ : state) {
        window.form().invalidate_all();
        screen.update();
        benchmark::DoNotOptimize(screen.image().pixels.data());
    }
}
BENCHMARK(BM_ComposeFullFrame)->Unit(benchmark::kMillisecond);

// Click a topic and compose what it changed. Interface and Welcome take turns, so every click
// really changes the page.
void BM_TopicChange(benchmark::State& state)
{
    viewer::Form1 window(editions::english);
    form::headless::Screen screen(window.form());
    screen.update();
    bool interface = true;
    for (auto _ : state) {
        form::headless::click(window.form(), interface ? window.Label3 : window.Label1);
        screen.update();
        interface = !interface;
        benchmark::DoNotOptimize(screen.image().pixels.data());
    }
}
BENCHMARK(BM_TopicChange)->Unit(benchmark::kMillisecond);

// The click that scripts/bench times on the screen, in process: History in the German edition
// (History 1 is the longest page) from the Welcome page, and back, each painted where its
// texts were and are. At 96 and at 192 dpi.
void BM_PageTurnToHistory_German(benchmark::State& state)
{
    viewer::Form1 window(editions::german);
    form::headless::Screen screen(window.form(), form::Density(static_cast<int>(state.range(0))));
    screen.update();
    bool history = true;
    for (auto _ : state) {
        form::headless::click(window.form(), history ? window.Label5 : window.Label1);
        screen.update();
        history = !history;
        benchmark::DoNotOptimize(screen.image().pixels.data());
    }
}
BENCHMARK(BM_PageTurnToHistory_German)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// The same click as the first one of a run, as scripts/bench makes it: nothing of the History
// page has been laid out, shaped or drawn before (only the start-up frame is painted).
void BM_FirstPageTurnToHistory_German(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            viewer::Form1 window(editions::german);
            form::headless::Screen screen(window.form(), form::Density(static_cast<int>(state.range(0))));
            screen.update();
            state.ResumeTiming();
            form::headless::click(window.form(), window.Label5);
            screen.update();
            benchmark::DoNotOptimize(screen.image().pixels.data());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPageTurnToHistory_German)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// The glyphs of the German History 1 page, the longest, blended over the picture, at 96 and at
// 192 dpi: the part of that page turn that the blending itself takes.
void BM_BlendHistoryGlyphs_German(benchmark::State& state)
{
    form::Density density(static_cast<int>(state.range(0)));
    viewer::Form1 window(editions::german);
    form::headless::Screen screen(window.form(), density);
    screen.update();
    form::software::Image image = screen.image();
    form::software::FontEngine fonts(form::software::builtin_font(), density);
    const form::PixelRect rect = window.form().pixel_rect(window.welcome);
    const form::FontSpec& font = window.welcome.font();
    struct Blit {
        const form::software::GlyphBitmap* bitmap;
        form::PixelRect area;
        int left, top;
    };
    std::vector<Blit> blits;
    std::vector<form::software::PositionedGlyph> glyphs;
    const std::u16string_view body = window.catalogue().page(manual::PageName::History1).body;
    for (const form::LaidOutLine& line :
        form::lay_out_text(body, font, window.welcome.alignment(), rect, screen.painter())) {
        glyphs.clear();
        fonts.glyphs(font, line.text, glyphs);
        for (const auto& glyph : glyphs) {
            int left = line.x + glyph.x + glyph.bitmap->left;
            int top = line.baseline - glyph.bitmap->top;
            form::PixelRect area
                = form::intersect(rect, { left, top, left + glyph.bitmap->width, top + glyph.bitmap->height });
            if (!area.empty())
                blits.push_back({ glyph.bitmap, area, left, top });
        }
    }
    for (auto _ : state) {
        for (const Blit& b : blits) {
            form::software::blend_coverage_rows(
                image.pixels.data() + static_cast<std::ptrdiff_t>(b.area.top) * image.width + b.area.left, image.width,
                b.bitmap->coverage.data() + static_cast<std::ptrdiff_t>(b.area.top - b.top) * b.bitmap->width
                    + (b.area.left - b.left),
                b.bitmap->width, b.area.width(), b.area.height(), 0x000000);
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_BlendHistoryGlyphs_German)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// A caption written and the changed rectangle composed: what the window presents after a write.
void BM_CaptionChange(benchmark::State& state)
{
    viewer::Form1 window(editions::english);
    form::headless::Screen screen(window.form());
    screen.update();
    const manual::PageCatalogue& catalogue = window.catalogue();
    bool other = true;
    for (auto _ : state) {
        window.welcome.Caption(other ? catalogue.page(manual::PageName::Installation).body : catalogue.startup_body());
        screen.update();
        other = !other;
        benchmark::DoNotOptimize(screen.image().pixels.data());
    }
}
BENCHMARK(BM_CaptionChange)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
