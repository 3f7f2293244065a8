/*
 * Checks the model that presents a form to assistive technology: the objects it exposes, where
 * they lie, what their actions run, which changes it announces and how their text divides. For the
 * program's window the frame is object 0 and the eleven labels are 1 to 11 in reading order, while
 * -1 means no object. Actions are compared with real mouse clicks on a second window of the same
 * edition, and the page reached is read back from the controls. A measurer with fixed character
 * widths keeps line breaks independent of any font.
 */
#include "form/accessibility.h"

#include "editions/text_set.h"
#include "form/access.h"
#include "support/editions.h"
#include "support/fixed_pitch_measurer.h"
#include "support/page_state.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using form::AccessChange;
using form::AccessChangeKind;
using form::AccessRole;
using form::TextRange;

// An entry's index in the table below plus one is its object number: Label1 is object 1 and nextp
// is object 11.
struct Exposed {
    const char* control;
    AccessRole role;
    bool showing;
};

// What a screen reader finds under the frame, in reading order.
const Exposed reading_order[] = {
    { "Label1", AccessRole::PushButton, true },
    { "Label2", AccessRole::PushButton, true },
    { "Label3", AccessRole::PushButton, true },
    { "Label4", AccessRole::PushButton, true },
    { "Label5", AccessRole::PushButton, true },
    { "Label6", AccessRole::PushButton, true },
    { "WelcomeUp", AccessRole::Heading, true },
    { "welcome", AccessRole::Text, true },
    { "Foot", AccessRole::Text, true },
    { "prev", AccessRole::PushButton, false },
    { "nextp", AccessRole::PushButton, false },
};

class Window {
public:
    explicit Window(const editions::TextSet& texts)
        : w(texts)
        , model(w.form(), measurer)
    {
    }
    // The name must be that of a control in the form, since the result of find is dereferenced
    // unchecked.
    int object(const char* control) { return model.object_of(*w.form().find(control)); }

    // The order matters: the model is built from the form and the measurer, so it is declared
    // after both and destroyed before them.
    viewer::Form1 w;
    FixedPitchMeasurer measurer;
    form::Accessibility model;
};

TEST(Accessibility, TheFrameHoldsTheElevenLabelsWithRolesNamesAndStatesButNotThePicture)
{
    for (const editions::TextSet* texts : both_editions) {
        Window win(*texts);
        const form::Accessibility& m = win.model;
        EXPECT_EQ(m.role(0), AccessRole::Frame);
        EXPECT_EQ(m.name(0), texts->window_caption);
        EXPECT_EQ(m.parent(0), -1);
        // These stop the test on a wrong count because the loop indexes reading_order with i - 1,
        // which has entries 0 to 10.
        ASSERT_EQ(m.count(), 12);
        ASSERT_EQ(m.child_count(0), 11);
        // The picture is a control of the form but has no object of its own.
        EXPECT_EQ(m.object_of(win.w.Image1), -1);
        for (int i = 1; i < m.count(); ++i) {
            const Exposed& e = reading_order[i - 1];
            const form::Label& label = win.w.label(e.control);
            SCOPED_TRACE(e.control);
            EXPECT_EQ(m.control_name(i), e.control);
            EXPECT_EQ(m.role(i), e.role);
            EXPECT_EQ(m.heading_level(i), e.role == AccessRole::Heading ? 1 : 0);
            EXPECT_EQ(m.name(i), label.caption_text());
            EXPECT_EQ(m.text(i), label.caption_text());
            EXPECT_EQ(m.showing(i), e.showing);
            // A hidden button keeps its role but offers no action, so prev and nextp have none at
            // the start.
            EXPECT_EQ(m.action_count(i), e.role == AccessRole::PushButton && e.showing ? 1 : 0);
            EXPECT_EQ(m.parent(i), 0);
        }
    }
}

// A pixel is 15 layout units at 96 dpi and 12 at 120 dpi, and edges are rounded. Label3 starts at
// 3264 units, and 3264 / 15 = 217.6 gives 218; it ends at 4479, and 298.6 gives 299. At 120 dpi
// the client height of 7170 units is 597.5 pixels, which gives 598.
TEST(Accessibility, ExtentsAreTheWindowOriginPlusTheControlsPixelsAtTheCurrentDensity)
{
    Window win(editions::english);
    form::Point origin { 100, 50 };
    struct Case {
        int dpi;
        const char* control;
        form::PixelRect expected; // the control's designed units at that density, plus the origin
    };
    // The control nextp is hidden here and still has extents.
    for (Case c : { Case { 96, nullptr, { 100, 50, 100 + 639, 50 + 478 } },
             Case { 96, "Label3", { 100 + 218, 50 + 16, 100 + 299, 50 + 33 } },
             Case { 96, "nextp", { 100 + 528, 50 + 448, 100 + 609, 50 + 465 } },
             Case { 120, nullptr, { 100, 50, 100 + 799, 50 + 598 } },
             Case { 120, "Label3", { 100 + 272, 50 + 20, 100 + 373, 50 + 41 } } }) {
        // The density changes on the same window, so extents worked out once and kept would fail
        // the later cases.
        win.w.form().set_density(form::Density(c.dpi));
        // A null control name stands for the frame.
        int object = c.control ? win.object(c.control) : 0;
        EXPECT_EQ(win.model.extents(object, origin), c.expected) << c.dpi << " " << (c.control ? c.control : "frame");
    }
}

TEST(Accessibility, HitTestingFindsTheTopmostShownLabelOrTheFrame)
{
    Window win(editions::english);
    const form::Accessibility& m = win.model;
    // Points are client pixels at 96 dpi: Label3 covers 218 to 299 across and 16 to 33 down, and
    // nextp 528 to 609 across and 448 to 465 down.
    EXPECT_EQ(m.object_at({ 250, 20 }), win.object("Label3"));
    EXPECT_EQ(m.object_at({ 560, 455 }), 0); // Next is hidden on the start page
    win.w.nextp.Visible(true);
    EXPECT_EQ(m.object_at({ 560, 455 }), win.object("nextp"));
    EXPECT_EQ(m.object_at({ 5, 470 }), 0);   // only the picture there
    // The client area is 639 pixels wide, so 638 is the last column inside.
    EXPECT_EQ(m.object_at({ 639, 10 }), -1); // outside the client area
}

TEST(Accessibility, ClickActionDoesWhatAMouseClickDoes)
{
    for (const char* control : { "Label1", "Label2", "Label3", "Label4", "Label5", "Label6" }) {
        // A new pair of windows for each label, so the page left by one click cannot pass for the
        // result of the next.
        Window by_action(editions::german);
        viewer::Form1 by_mouse(editions::german);
        ASSERT_TRUE(by_action.model.do_action(by_action.object(control), 0));
        click(by_mouse.form(), *by_mouse.form().find(control));
        EXPECT_EQ(page_shown(by_action.w), page_shown(by_mouse)) << control;
        // Two windows that both show no known page would also compare equal, so a page must really
        // have been found.
        EXPECT_TRUE(page_shown(by_action.w).has_value()) << control;
    }
    // Next and Previous: after a topic with a following page.
    Window win(editions::english);
    // Both paging labels start hidden, and a hidden label refuses its action. This topic shows
    // nextp, and turning the page then shows prev.
    win.model.do_action(win.object("Label3"), 0);
    ASSERT_TRUE(win.model.do_action(win.object("nextp"), 0));
    EXPECT_EQ(page_shown(win.w), manual::PageName::Interface2);
    EXPECT_TRUE(win.model.showing(win.object("prev")));
    ASSERT_TRUE(win.model.do_action(win.object("prev"), 0));
    EXPECT_EQ(page_shown(win.w), manual::PageName::Interface1);
}

TEST(Accessibility, ObjectsWithoutTheActionRunNothing)
{
    Window win(editions::english);
    // The hook counts accesses to controls. A count of zero shows that no handler even began,
    // which an unchanged page alone would not prove.
    int accesses = 0;
    win.w.form().set_access_hook([&](const form::Access&) { ++accesses; });
    struct Case {
        int object;
        int action;
    };
    // The cases cover hidden labels, labels without a handler, the frame, action numbers on either
    // side of the one valid 0, and object numbers outside 0 to 11.
    for (Case c : { Case { win.object("nextp"), 0 }, // hidden
             Case { win.object("prev"), 0 },         // hidden
             Case { win.object("WelcomeUp"), 0 }, Case { win.object("welcome"), 0 }, Case { 0, 0 },
             Case { win.object("Label3"), 1 }, Case { win.object("Label3"), -1 }, Case { -1, 0 }, Case { 12, 0 },
             Case { INT_MIN, 0 }, Case { INT_MAX, INT_MAX } }) {
        EXPECT_FALSE(win.model.do_action(c.object, c.action)) << c.object << "/" << c.action;
    }
    EXPECT_EQ(accesses, 0);
    EXPECT_EQ(page_shown(win.w), manual::PageName::Welcome);
}

TEST(Accessibility, AFailingAccessInTheActionBecomesTheUntrappedErrorAsForAMouseClick)
{
    auto fail_third = [](viewer::Form1& w) {
        // The counter lives inside the closure, so each window counts its own accesses from zero
        // and both fail at the same one.
        w.form().set_access_hook([n = 0](const form::Access&) mutable {
            if (++n == 3)
                throw form::AccessError("injected failure");
        });
    };
    Window by_action(editions::english);
    viewer::Form1 by_mouse(editions::english);
    fail_third(by_action.w);
    fail_third(by_mouse);
    // The result is true although the handler fails: it tells that the action was run, and the
    // error waits in the form until it is taken.
    EXPECT_TRUE(by_action.model.do_action(by_action.object("Label3"), 0));
    click(by_mouse.form(), by_mouse.Label3);
    EXPECT_EQ(by_action.w.form().take_untrapped_error(), std::optional<std::string>("injected failure"));
    EXPECT_EQ(by_mouse.form().take_untrapped_error(), std::optional<std::string>("injected failure"));
    // The two writes before the failure were made in both.
    EXPECT_EQ(by_action.w.nextp.is_visible(), by_mouse.nextp.is_visible());
    EXPECT_EQ(by_action.w.WelcomeUp.caption_text(), by_mouse.WelcomeUp.caption_text());
}

TEST(Accessibility, EachWriteThatChangesSomethingIsAnnouncedOnceInOrderOnlyWhileAnnouncing)
{
    Window win(editions::english);
    form::Accessibility& m = win.model;
    int next = win.object("nextp"), prev = win.object("prev"), heading = win.object("WelcomeUp"),
        body = win.object("welcome");

    m.do_action(win.object("Label3"), 0);
    EXPECT_TRUE(m.take_changes().empty()) << "nothing is kept while no one listens";

    m.set_announcing(true);
    m.do_action(win.object("Label1"), 0); // Heading, Body, PreviousHidden, NextHidden
    // Four writes give three changes, because prev was already hidden and hiding it again changes
    // nothing. A new caption counts as Name for the heading and as Text for the body.
    EXPECT_EQ(m.take_changes(),
        (std::vector<AccessChange> { { heading, AccessChangeKind::Name }, { body, AccessChangeKind::Text },
            { next, AccessChangeKind::Showing } }));
    // Taking the changes also empties the list.
    EXPECT_TRUE(m.take_changes().empty());

    m.do_action(win.object("Label1"), 0); // the same page again changes nothing
    EXPECT_TRUE(m.take_changes().empty());

    m.do_action(win.object("Label3"), 0); // NextShown, PreviousHidden, Heading, Body
    m.do_action(next, 0);
    std::vector<AccessChange> changes = m.take_changes();
    // Guards the fixed indexes and the search from the fourth entry on.
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0], (AccessChange { next, AccessChangeKind::Showing }));
    EXPECT_EQ(changes[1], (AccessChange { heading, AccessChangeKind::Name }));
    EXPECT_EQ(changes[2], (AccessChange { body, AccessChangeKind::Text }));
    // The page turn makes several changes, and their order is not fixed here; it is enough that
    // prev is reported as shown.
    EXPECT_NE(
        std::find(changes.begin() + 3, changes.end(), AccessChange { prev, AccessChangeKind::Showing }), changes.end());

    // Changes made while announcing is off are not kept for later, so switching it on again starts
    // with an empty list.
    m.set_announcing(false);
    m.do_action(win.object("Label1"), 0);
    m.set_announcing(true);
    EXPECT_TRUE(m.take_changes().empty());
}

TEST(Accessibility, TextReadsByLineAsTheWindowBreaksItAndByWord)
{
    // Fixed pitch: 5 pixels a code unit, so a 60-pixel label holds 12 per line.
    form::Form f({ "Form", u"Test", 200 * 15, 100 * 15, {} });
    // Line by line: "Lines break" is 11 units and adding " at" would make 14, so it breaks there.
    // The doubled line break gives an empty line. The last word has 21 units and is split into 12
    // and 9.
    const std::u16string caption = u"Lines break at spaces\r\n\r\nand at  breaks; averyveryverylongword";
    f.add_label({ .name = "text", .rect = { 0, 0, 60 * 15, 20 * 15 }, .caption = caption });
    FixedPitchMeasurer measurer;
    form::Accessibility m(f, measurer);
    // Ranges count code units of the caption, and the end is not included.
    auto piece = [&](TextRange r) { return caption.substr(r.start, r.end - r.start); };

    std::vector<std::u16string> lines;
    for (TextRange r : m.lines(1))
        lines.push_back(piece(r));
    // Lines below the label's two visible ones still read as the window would break them.
    EXPECT_EQ(lines,
        (std::vector<std::u16string> {
            u"Lines break", u"at spaces", u"", u"and at", u"breaks;", u"averyveryver", u"ylongword" }));

    // Words are parted by white space alone: punctuation stays with its word, repeated spaces give
    // no empty word, and the word split over two lines is still one.
    std::vector<std::u16string> words;
    for (TextRange r : m.words(1))
        words.push_back(piece(r));
    EXPECT_EQ(words,
        (std::vector<std::u16string> {
            u"Lines", u"break", u"at", u"spaces", u"and", u"at", u"breaks;", u"averyveryverylongword" }));
}

TEST(Accessibility, QueriesAboutObjectsThatDoNotExistAnswerNothing)
{
    Window win(editions::english);
    const form::Accessibility& m = win.model;
    // Objects run from 0 to 11, so 12 is the first number past the end.
    for (int object : { -1, 12, 13, INT_MIN, INT_MAX }) {
        EXPECT_FALSE(m.contains(object));
        EXPECT_TRUE(m.name(object).empty());
        EXPECT_TRUE(m.text(object).empty());
        EXPECT_TRUE(m.control_name(object).empty());
        EXPECT_FALSE(m.showing(object));
        EXPECT_EQ(m.action_count(object), 0);
        EXPECT_EQ(m.parent(object), -1);
        EXPECT_EQ(m.child_count(object), 0);
        // Empty even with an origin away from zero, so the origin is not turned into a rectangle
        // for a missing object.
        EXPECT_TRUE(m.extents(object, { 10, 10 }).empty());
        EXPECT_TRUE(m.lines(object).empty());
        EXPECT_TRUE(m.words(object).empty());
    }
}

} // namespace
