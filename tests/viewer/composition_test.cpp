#include "support/editions.h"
#include "support/page_state.h"

#include "backends/headless/screen.h"
#include "editions/text_set.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <vector>

namespace {

// What the window does after a change: only the region the form reports dirty is painted over
// the last frame, in bands (here filling spaces of 2500 pixels, a few rows of the widest text:
// every line of text is cut somewhere, at every height within it).
void paint_changes_in_bands(form::headless::Screen& screen)
{
    form::DirtyRegion dirty = screen.form().take_dirty(screen.painter());
    std::vector<form::PixelRect> bands;
    dirty.bands(2500, bands);
    for (const form::PixelRect& band : bands)
        screen.form().paint(screen.painter(), band);
    screen.painter().end_frame();
}

// The whole window painted at once with that page on it, from nothing.
std::vector<form::software::Pixel> page_painted_whole(
    const editions::TextSet& texts, manual::PageName page, form::Density density)
{
    viewer::Form1 window(texts);
    put_page(window, page);
    form::headless::Screen screen(window.form(), density);
    screen.update();
    return screen.image().pixels;
}

TEST(Composition, EveryPageTurnPaintedWhereTheTextsWereAndAreGivesTheWholePage)
{
    for (const editions::TextSet* texts : both_editions) {
        for (int dpi : { 96, 144, 192 }) {
            viewer::Form1 window(*texts);
            form::headless::Screen screen(window.form(), form::Density(dpi));
            screen.update();
            // Every page after the one before it and after the one after it: each text and each
            // button goes and comes.
            std::vector<manual::PageName> walk;
            for (const manual::PageRecord& page : window.catalogue().pages())
                walk.push_back(page.page);
            std::vector<manual::PageName> back(walk.rbegin() + 1, walk.rend());
            walk.insert(walk.end(), back.begin(), back.end());
            for (std::size_t i = 0; i < walk.size(); ++i) {
                SCOPED_TRACE(testing::Message() << dpi << " dpi, step " << i);
                put_page(window, walk[i]);
                paint_changes_in_bands(screen);
                ASSERT_TRUE(screen.image().pixels == page_painted_whole(*texts, walk[i], form::Density(dpi)));
            }
        }
    }
}

// The painter keeps the glyphs of the lines it draws between frames; what it keeps must be what
// the screen shows, not every page a user has looked at.
TEST(Composition, WhatThePainterKeepsDoesNotGrowWithThePagesShown)
{
    if (mallinfo2().uordblks == 0)
        GTEST_SKIP() << "the allocator does not count its blocks (a sanitizer's)";
    for (const editions::TextSet* texts : both_editions) {
        viewer::Form1 window(*texts);
        form::headless::Screen screen(window.form(), form::Density(192));
        auto show_every_page = [&] {
            for (const manual::PageRecord& page : window.catalogue().pages()) {
                put_page(window, page.page);
                screen.update();
            }
        };
        // The first time round the glyphs of every character are made, for good; the second
        // goes from the last page to the first as well, which is the most the painter holds at
        // once (the lines of the page that goes and of the page that comes) and so what its
        // table of lines grows to.
        show_every_page();
        show_every_page();
        const std::size_t once = mallinfo2().uordblks;
        for (int walk = 0; walk < 5; ++walk)
            show_every_page();
        const std::size_t after = mallinfo2().uordblks;
        EXPECT_LE(after, once + 4096) << texts->language << ": " << once << " bytes in use after every page was shown, "
                                      << after << " after five times more";
    }
}

} // namespace
