#include "backends/headless/screen.h"
#include "form/form.h"
#include "viewer/artwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using form::headless::Screen;
using form::software::Pixel;

constexpr form::Color orange { 0xff, 0xc0, 0x80 };
constexpr form::UnitRect label_rect { 300, 300, 1500, 450 }; // pixels 20..120 x 20..50

// A small form over the real artwork, with one label whose caption is longer than its rectangle.
std::unique_ptr<form::Form> make_form(bool with_label, bool label_visible = true)
{
    auto f = std::make_unique<form::Form>(form::FormDesign { "Form", u"Test", 200 * 15, 100 * 15, {} });
    if (with_label)
        f->add_label({ .name = "text",
            .rect = label_rect,
            .caption = u"A caption far too long for its small label, so it wraps and is cut off at the bottom",
            .visible = label_visible,
            .alignment = form::Alignment::Centre,
            .fore_color = orange });
    f->add_picture("picture", { 0, 0, 9600, 7200 }, viewer::picture());
    return f;
}

struct Rendered {
    std::unique_ptr<form::Form> form;
    std::unique_ptr<Screen> screen;
};

Rendered render(std::unique_ptr<form::Form> f)
{
    auto screen = std::make_unique<Screen>(*f);
    screen->update();
    return { std::move(f), std::move(screen) };
}

int channel(Pixel p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

// A glyph pixel is the picture blended towards the text colour: no channel moves away from it.
bool is_blend_towards(Pixel result, Pixel background, form::Color c)
{
    int target[3] = { c.red, c.green, c.blue };
    for (int i = 0; i < 3; ++i) {
        int shift = 16 - 8 * i;
        int lo = std::min(channel(background, shift), target[i]);
        int hi = std::max(channel(background, shift), target[i]);
        if (channel(result, shift) < lo - 1 || channel(result, shift) > hi + 1)
            return false;
    }
    return true;
}

TEST(Painting, ATransparentLabelChangesOnlyGlyphPixelsInsideItsRectangle)
{
    Rendered bare = render(make_form(false));
    Rendered labelled = render(make_form(true));
    form::PixelRect inside = form::Density(96).to_pixels(label_rect);
    const auto& a = bare.screen->image();
    const auto& b = labelled.screen->image();
    int changed = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            Pixel before = bare.screen->pixel(x, y);
            Pixel after = labelled.screen->pixel(x, y);
            if (before == after)
                continue;
            ++changed;
            ASSERT_TRUE(inside.contains({ x, y })) << "drawn outside the label at " << x << "," << y;
            ASSERT_TRUE(is_blend_towards(after, before, orange)) << "not a glyph pixel at " << x << "," << y;
        }
    }
    EXPECT_GT(changed, 100);                                  // text was drawn
    EXPECT_LT(changed, inside.width() * inside.height() / 2); // and no background was
    EXPECT_EQ(a.width, 200);
    EXPECT_EQ(b.height, 100);
}

TEST(Painting, AHiddenLabelDrawsNothing)
{
    Rendered bare = render(make_form(false));
    Rendered hidden = render(make_form(true, false));
    EXPECT_EQ(bare.screen->image().pixels, hidden.screen->image().pixels);
}

TEST(Painting, ACaptionChangeRepaintsOnlyInsideItsRectangleAndLeavesNothingOfTheOldText)
{
    Rendered live = render(make_form(true));
    auto& label = dynamic_cast<form::Label&>(*live.form->find("text"));
    auto before = live.screen->image().pixels;

    label.Caption(u"Short");
    form::DirtyRegion dirty = live.form->take_dirty(live.screen->painter());
    ASSERT_FALSE(dirty.empty());
    form::PixelRect rect = form::Density(96).to_pixels(label_rect);
    EXPECT_EQ(form::intersect(dirty.bounds(), rect), dirty.bounds());
    // The old text filled the label's width; the new one is much narrower, yet all of the old goes.
    EXPECT_LT(dirty.bounds().width() * dirty.bounds().height(), rect.width() * rect.height());
    for (const form::PixelRect& r : dirty.rects())
        live.form->paint(live.screen->painter(), r);

    // The same as a form that had the new caption from the start.
    Rendered fresh = render(make_form(true));
    dynamic_cast<form::Label&>(*fresh.form->find("text")).Caption(u"Short");
    fresh.form->invalidate_all();
    fresh.screen->update();
    EXPECT_EQ(live.screen->image().pixels, fresh.screen->image().pixels);
    EXPECT_NE(live.screen->image().pixels, before);
}

TEST(Painting, WritingTheCurrentValueRepaintsNothing)
{
    Rendered live = render(make_form(true));
    auto& label = dynamic_cast<form::Label&>(*live.form->find("text"));
    label.Caption(label.caption_text());
    label.Visible(true);
    EXPECT_TRUE(live.form->take_dirty(live.screen->painter()).empty());
    label.Visible(false);
    EXPECT_FALSE(live.form->take_dirty(live.screen->painter()).empty());
}

TEST(Painting, ScalesWithTheScreenDensity)
{
    auto f = make_form(true);
    Screen screen(*f, form::Density(144));
    screen.update();
    EXPECT_EQ(screen.image().width, 300);
    EXPECT_EQ(screen.image().height, 150);
}

// The last line of a label may start inside it and reach below its bottom edge: it is drawn
// and cut off at the edge, at every density, rather than dropped or drawn past the edge.
TEST(Painting, ALastLineReachingBelowTheBottomEdgeIsCutOffThereNotDropped)
{
    for (int dpi : { 96, 101, 120, 144, 192 }) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        form::Density density(dpi);
        auto with_label = [&](std::u16string caption, int height_units) {
            auto f = std::make_unique<form::Form>(form::FormDesign { "Form", u"Test", 200 * 15, 100 * 15, {} });
            f->add_label({ .name = "text",
                .rect = { 300, 150, 2400, height_units },
                .caption = std::move(caption),
                .fore_color = orange });
            f->add_picture("picture", { 0, 0, 9600, 7200 }, viewer::picture());
            return f;
        };
        // First find where the second line lies at this density, then cut the label's height so
        // that its bottom edge runs through that line above its baseline.
        auto probe = with_label(u"Hg", 1440);
        Screen probe_screen(*probe, density);
        form::FontMetrics m = probe_screen.painter().metrics({});
        form::PixelRect full = probe->pixel_rect(*probe->find("text"));
        int cut_row = full.top + m.line_height + m.ascent / 2; // the second line's ascent, halfway
        int height_units = (cut_row - full.top) * form::units_per_inch / dpi;

        auto cut = with_label(u"Hg\r\nHg", height_units);
        Screen cut_screen(*cut, density);
        cut_screen.update();
        auto bare = with_label(u"Hg", height_units);
        Screen bare_screen(*bare, density);
        bare_screen.update();
        form::PixelRect rect = cut->pixel_rect(*cut->find("text"));
        int second_top = rect.top + m.line_height;
        ASSERT_LT(second_top, rect.bottom);
        ASSERT_GT(second_top + m.ascent, rect.bottom); // the cut runs above the baseline

        auto ink_rows = [&](int from, int to) {
            int rows = 0;
            for (int y = from; y < to; ++y) {
                for (int x = 0; x < cut_screen.image().width; ++x) {
                    if (cut_screen.pixel(x, y) != bare_screen.pixel(x, y)) {
                        ++rows;
                        break;
                    }
                }
            }
            return rows;
        };
        EXPECT_GT(ink_rows(second_top, rect.bottom), 0) << "the cut-off line is not drawn";
        EXPECT_EQ(ink_rows(rect.bottom, cut_screen.image().height), 0) << "drawn below the bottom edge";
    }
}

} // namespace
