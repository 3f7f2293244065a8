/*
 * Pins the window as it is before anyone uses it, and what clicks on it do. A table of designed
 * properties is compared with the form's control list, and the captions with the text set the
 * window was built from. The later tests work in pixels at 96 dpi: they ask the form which control
 * lies at a point, or click and compare the repainted screen with the first frame.
 */
#include "support/editions.h"
#include "support/page_state.h"

#include "backends/headless/screen.h"
#include "editions/text_set.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using form::Alignment;

// One label as designed. Rectangles are left, top, width and height in form units, 15 to a pixel
// at 96 dpi, so a width of 1215 is 81 pixels. A row's place in the table is also the control's
// index in the form's list, so rows can't be reordered for looks.
struct Designed {
    const char* name;
    form::UnitRect english;
    form::UnitRect german;
    bool shown;
    Alignment alignment;
    int tab_index;
};

// Topmost first, as they are stacked.
// clang-format off
const Designed designed[] = {
    // name        English rect                 German rect                 shown  alignment          tab
    { "prev",      { 360, 6720, 1695, 255 },  { 360, 6720, 1695, 255 },  false, Alignment::Left,   10 },
    { "nextp",     { 7920, 6720, 1215, 255 }, { 7680, 6720, 1455, 255 }, false, Alignment::Left,    9 },
    { "Label6",    { 7800, 240, 1215, 255 },  { 7800, 240, 1215, 255 },  true,  Alignment::Centre,  8 },
    { "Label5",    { 6288, 240, 1215, 255 },  { 6288, 240, 1215, 255 },  true,  Alignment::Centre,  7 },
    { "Label4",    { 4776, 240, 1215, 255 },  { 4776, 240, 1215, 255 },  true,  Alignment::Centre,  6 },
    { "Label3",    { 3264, 240, 1215, 255 },  { 3264, 240, 1215, 255 },  true,  Alignment::Centre,  5 },
    { "Label2",    { 1752, 240, 1215, 255 },  { 1752, 240, 1215, 255 },  true,  Alignment::Centre,  4 },
    { "Label1",    { 240, 240, 1215, 255 },   { 240, 240, 1215, 255 },   true,  Alignment::Centre,  3 },
    { "WelcomeUp", { 480, 840, 8535, 495 },   { 480, 840, 8535, 495 },   true,  Alignment::Centre,  2 },
    { "Foot",      { 3592, 6600, 2400, 375 }, { 3592, 6600, 2400, 375 }, true,  Alignment::Centre,  1 },
    { "welcome",   { 480, 1440, 8655, 4815 }, { 480, 1320, 8655, 4935 }, true,  Alignment::Centre,  0 },
};
// clang-format on

TEST(Form1, HasTwelveControlsInTheirStackingOrderWithTheirDesignedProperties)
{
    for (const editions::TextSet* texts : both_editions) {
        viewer::Form1 w(*texts);
        const auto& controls = w.form().controls();
        // The eleven labels of the table and, beneath them all, the picture, which is no label and
        // is checked after the loop.
        ASSERT_EQ(controls.size(), 12u);
        bool german = texts == &editions::german;
        for (std::size_t i = 0; i < std::size(designed); ++i) {
            const Designed& d = designed[i];
            SCOPED_TRACE(std::string(texts->language) + " " + d.name);
            // The list holds controls of several types; a control that is not a label ends the
            // test here, before its label properties are read.
            auto* label = dynamic_cast<const form::Label*>(controls[i].get());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->name(), d.name);
            EXPECT_EQ(label->rect(), german ? d.german : d.english);
            EXPECT_EQ(label->is_visible(), d.shown);
            EXPECT_EQ(label->alignment(), d.alignment);
            EXPECT_EQ(label->tab_index(), d.tab_index);
            EXPECT_EQ(label->fore_color(), (form::Color { 0xff, 0xc0, 0x80 }));
            // The heading alone has a font of its own, checked field by field below; the other
            // labels must keep the default.
            bool heading = std::string(d.name) == "WelcomeUp";
            EXPECT_EQ(label->font().is_default(), !heading);
            // The first two rows are the previous and next buttons. The heading, body and footer
            // must not take clicks.
            bool topic_or_button = std::string(d.name).starts_with("Label") || i < 2;
            EXPECT_EQ(label->is_clickable(), topic_or_button);
        }
        EXPECT_EQ(controls[11]->name(), "Image1");
        EXPECT_EQ(controls[11]->rect(), (form::UnitRect { 0, 0, 9600, 7200 }));
        EXPECT_EQ(w.WelcomeUp.font(),
            (form::FontSpec { .face = "MS Sans Serif",
                .points = 12,
                .weight = 400,
                .underline = true,
                .italic = false,
                .strikeout = false,
                .charset = 161 }));
        EXPECT_EQ(w.form().caption(), u"Pagewise");
        // The picture is 9600 by 7200 units, or 640 by 480 pixels, so it covers the whole client
        // area with a little to spare.
        EXPECT_EQ(w.form().client_rect(), (form::PixelRect { 0, 0, 639, 478 }));
        // Both editions keep the Next button's right edge and the body's bottom edge.
        EXPECT_EQ(w.nextp.rect().right(), 9135);
        // English 1440 + 4815 and German 1320 + 4935 both make 6255; for the button, 7920 + 1215
        // and 7680 + 1455 both make 9135.
        EXPECT_EQ(w.welcome.rect().bottom(), 6255);
    }
}

// The captions themselves are pinned letter by letter with the text sets; here each goes to its
// label.
TEST(Form1, StartsOnTheWelcomePageWithTheDesignedCaptions)
{
    for (const editions::TextSet* texts : both_editions) {
        viewer::Form1 w(*texts);
        const form::Label* topics[] = { &w.Label1, &w.Label2, &w.Label3, &w.Label4, &w.Label5, &w.Label6 };
        // The set's captions count from 0 and the labels from 1, so caption 2 belongs to Label3.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(topics[i]->caption_text(), texts->topic_captions[i]);
        EXPECT_EQ(w.form().caption(), texts->window_caption);
        EXPECT_EQ(w.nextp.caption_text(), texts->next_caption);
        EXPECT_EQ(w.prev.caption_text(), texts->previous_caption);
        EXPECT_EQ(w.Foot.caption_text(), texts->footer_caption);
        EXPECT_EQ(w.welcome.caption_text(), texts->startup_body);
        EXPECT_EQ(w.WelcomeUp.caption_text(), texts->pages[0].heading);
    }
}

TEST(Form1, TopicLabelsTakeClicksExactlyInsideTheirRectanglesAndTheGapsTakeNone)
{
    viewer::Form1 w(editions::english);
    const form::Label* topics[] = { &w.Label1, &w.Label2, &w.Label3, &w.Label4, &w.Label5, &w.Label6 };
    // Pixel edges at 96 dpi: each label 81 wide, the gaps of 297 units 20 pixels wide.
    const int lefts[] = { 16, 117, 218, 318, 419, 520 };
    // The labels' top is 240 / 15 = 16 and their height 255 / 15 = 17, so rows 16 to 32 are
    // inside; 15 and 33 are the first rows outside.
    for (int y : { 15, 16, 24, 32, 33 }) {
        for (int x = 0; x < 639; ++x) {
            const form::Control* expected = nullptr;
            for (int i = 0; i < 6; ++i) {
                // The left and top edges belong to a label, the right and bottom ones don't: the
                // first label takes x from 16 to 96, and 97 is already gap.
                if (x >= lefts[i] && x < lefts[i] + 81 && y >= 16 && y < 33)
                    expected = topics[i];
            }
            // In a gap the answer is not null but the picture, which lies under everything and
            // must not be clickable.
            const form::Control* hit = w.form().control_at({ x, y });
            if (expected)
                ASSERT_EQ(hit, expected) << x << "," << y;
            else
                ASSERT_TRUE(hit == &w.Image1 && !hit->is_clickable()) << x << "," << y;
        }
    }
}

TEST(Form1, ClicksWhereNothingIsClickableChangeNothing)
{
    for (const editions::TextSet* texts : both_editions) {
        viewer::Form1 w(*texts);
        form::headless::Screen screen(w.form());
        screen.update();
        // Taken once for all the points, so a change made by one click would also show in the
        // comparisons after it.
        const auto start = screen.image().pixels;
        // The hidden buttons, heading, body, footer, a gap and the frame.
        for (form::Point p : { form::Point { 30, 455 }, { 600, 455 }, { 300, 70 }, { 300, 200 }, { 320, 450 },
                 { 107, 24 }, { 2, 2 }, { 638, 477 } }) {
            // Hidden buttons must not take clicks either: (30, 455) lies inside the previous
            // button, whose pixels run from row 448 to 464.
            w.form().press(p, false);
            w.form().release(p);
            screen.update();
            EXPECT_EQ(screen.image().pixels, start) << texts->language << " " << p.x << "," << p.y;
        }
    }
}

TEST(Form1, TheEnglishStartUpScreenIsTheWelcomePage)
{
    viewer::Form1 w(editions::english);
    form::headless::Screen screen(w.form());
    screen.update();
    const auto start = screen.image().pixels;
    // Welcome is the answer only if the heading, the body and the visibility of both buttons all
    // match that page's record.
    EXPECT_EQ(page_shown(w), manual::PageName::Welcome);
    click(w.form(), w.Label3);
    // Clicked after Label3, so the first frame has to come back from whatever state that handler
    // left, with no trace of it in the pixels.
    click(w.form(), w.Label1);
    screen.update();
    EXPECT_EQ(screen.image().pixels, start);
}

} // namespace
