// The viewer's own work, without a display: laying text out, composing a frame, a page change.
// It runs on the headless screen, which paints exactly what the window paints into its back
// buffer, so these are the parts of the on-screen figures that the program itself spends.

#include "editions/text_set.h"
#include "form/headless/screen.h"
#include "form/text_layout.h"
#include "manual/page_catalogue.h"
#include "viewer/form1.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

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
