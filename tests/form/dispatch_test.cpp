/*
 * Drives a form without a window by calling press and release directly, and checks which label's
 * click handler runs. A fixture holds three labels, and the handlers of two of them append their
 * label's name to a shared list, which the tests compare after each gesture. The double-click
 * detector turns press positions and times into the flag that press takes, so it is tested both
 * alone and in front of the form. The last tests cover a handler stopped by a failing property
 * access and captions read back unchanged.
 */
#include "form/double_click.h"
#include "form/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using form::Point;

// Pixel rectangles at 96 dpi are the unit rectangles divided by 15.
form::UnitRect px(int left, int top, int width, int height) { return { left * 15, top * 15, width * 15, height * 15 }; }

class Dispatch : public testing::Test {
protected:
    // Pointers to the first labels are kept while more are added, so add_label must return
    // references that later additions leave valid.
    Dispatch()
        : m_form({ "Form", u"Test", 200 * 15, 100 * 15, {} })
    {
        // Topmost first: "top" overlaps "under" in x 40..59.
        m_top = &add("top", px(40, 10, 40, 20));
        m_under = &add("under", px(20, 10, 40, 20));
        m_plain = &m_form.add_label({ .name = "plain", .rect = px(0, 50, 100, 20), .caption = u"not clickable" });
    }

    // The handler keeps the name pointer, not a copy, so pass a string literal or something else
    // that outlives the form.
    form::Label& add(const char* name, form::UnitRect rect)
    {
        form::Label& label = m_form.add_label({ .name = name, .rect = rect, .caption = u"x" });
        label.on_click([this, name] { m_clicks.emplace_back(name); });
        return label;
    }

    void click(Point p)
    {
        m_form.press(p, false);
        m_form.release(p);
    }

    form::Form m_form;
    form::Label* m_top = nullptr;
    form::Label* m_under = nullptr;
    form::Label* m_plain = nullptr;
    std::vector<std::string> m_clicks;
};

TEST_F(Dispatch, AClickRunsTheHandlerOnceOnTheRelease)
{
    // Press and release are 5 pixels apart in both directions but within one label, which still
    // makes a click.
    m_form.press({ 45, 15 }, false);
    EXPECT_TRUE(m_clicks.empty());
    m_form.release({ 50, 20 });
    EXPECT_EQ(m_clicks, std::vector<std::string> { "top" });
}

TEST_F(Dispatch, EdgesOfARectangleBelongToItsFirstAndLastPixelOnly)
{
    // "under" spans x 20..59 and y 10..29, but x 40 and right of it belong to "top".
    struct Case {
        Point p;
        const char* expected;
    };
    // "top" starts at x 40 and is 40 wide, so 79 is its last column and 80 is already outside;
    // likewise y 29 is in and 30 is out.
    for (Case c : { Case { { 20, 10 }, "under" }, Case { { 39, 29 }, "under" }, Case { { 40, 10 }, "top" },
             Case { { 79, 29 }, "top" }, Case { { 19, 15 }, nullptr }, Case { { 80, 15 }, nullptr },
             Case { { 30, 9 }, nullptr }, Case { { 30, 30 }, nullptr } }) {
        m_clicks.clear();
        click(c.p);
        if (c.expected)
            EXPECT_EQ(m_clicks, std::vector<std::string> { c.expected }) << c.p.x << "," << c.p.y;
        else
            EXPECT_TRUE(m_clicks.empty()) << c.p.x << "," << c.p.y;
    }
}

TEST_F(Dispatch, PressAndReleaseMustHitTheSameControl)
{
    m_form.press({ 25, 15 }, false); // under
    m_form.release({ 45, 15 });      // top
    m_form.press({ 45, 15 }, false);
    m_form.release({ 150, 90 }); // bare form
    m_form.press({ 150, 90 }, false);
    m_form.release({ 45, 15 });
    EXPECT_TRUE(m_clicks.empty());
}

TEST_F(Dispatch, AHiddenLabelPassesTheClickToWhatLiesBeneath)
{
    // x 45 lies in both labels, x 70 only in "top", whose columns run to 79 while those of "under"
    // end at 59.
    m_top->Visible(false);
    click({ 45, 15 });
    EXPECT_EQ(m_clicks, std::vector<std::string> { "under" });
    m_clicks.clear();
    click({ 70, 15 }); // only the hidden label is here
    EXPECT_TRUE(m_clicks.empty());
    m_top->Visible(true);
    click({ 70, 15 });
    EXPECT_EQ(m_clicks, std::vector<std::string> { "top" });
}

TEST_F(Dispatch, ALabelWithoutAHandlerSwallowsTheClick)
{
    EXPECT_EQ(m_form.control_at({ 5, 55 }), m_plain);
    click({ 5, 55 });
    EXPECT_TRUE(m_clicks.empty());
}

TEST_F(Dispatch, TheSecondClickOfADoubleClickRunsNothing)
{
    form::DoubleClickDetector detector;
    auto press = [&](Point p, std::uint32_t t) { m_form.press(p, detector.is_second_press(p, t)); };
    press({ 45, 15 }, 1000);
    m_form.release({ 45, 15 });
    press({ 46, 16 }, 1200); // second of a double-click
    m_form.release({ 46, 16 });
    EXPECT_EQ(m_clicks.size(), 1u);
    // Only 100 ms after the second press and at the same place, yet not a double-click: a matched
    // pair must not serve as the first half of another.
    press({ 46, 16 }, 1300); // a third press is a new click
    m_form.release({ 46, 16 });
    EXPECT_EQ(m_clicks.size(), 2u);
}

TEST(DoubleClickDetector, NeedsTheSecondPressCloseInTimeAndPlace)
{
    struct Case {
        Point second;
        std::uint32_t after_ms;
        bool is_double;
    };
    // Both limits are inclusive: 500 ms passes and 501 does not, and an offset of 2 pixels on each
    // axis passes while 3 on either one fails.
    for (Case c : { Case { { 100, 100 }, 500, true }, Case { { 100, 100 }, 501, false }, Case { { 102, 98 }, 10, true },
             Case { { 103, 100 }, 10, false }, Case { { 100, 97 }, 10, false } }) {
        form::DoubleClickDetector detector;
        EXPECT_FALSE(detector.is_second_press({ 100, 100 }, 5000));
        EXPECT_EQ(detector.is_second_press(c.second, 5000 + c.after_ms), c.is_double)
            << c.second.x << "," << c.second.y << " after " << c.after_ms;
    }
}

TEST(DoubleClickDetector, SurvivesTheServerClockWrappingAround)
{
    form::DoubleClickDetector detector;
    EXPECT_FALSE(detector.is_second_press({ 1, 1 }, 0xffffff00u));
    // Unsigned subtraction gives 0x10 - 0xffffff00 = 0x110, which is 272 ms and within the limit.
    EXPECT_TRUE(detector.is_second_press({ 1, 1 }, 0x00000010u));
}

TEST_F(Dispatch, AFailingAccessIsReportedAndTheEarlierWritesStay)
{
    int accesses = 0;
    // The hook runs before the write takes effect, so throwing on the third access leaves the
    // caption at "first" and abandons the rest of the handler.
    m_form.set_access_hook([&](const form::Access&) {
        if (++accesses == 3)
            throw form::AccessError("property access failed");
    });
    m_top->on_click([this] {
        m_plain->Caption(u"first");
        m_under->Visible(false);
        m_plain->Caption(u"third"); // fails
        m_under->Visible(true);     // never made
    });
    click({ 45, 15 });
    EXPECT_EQ(m_plain->caption_text(), u"first");
    EXPECT_FALSE(m_under->is_visible());
    // Still 3 after the two checks above, so caption_text and is_visible must not pass through the
    // hook.
    EXPECT_EQ(accesses, 3);
    auto error = m_form.take_untrapped_error();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "property access failed");
    // Taking the error also clears it, so a second call finds none.
    EXPECT_FALSE(m_form.take_untrapped_error());
}

TEST_F(Dispatch, ACaptionReadsBackExactlyAsWritten)
{
    // The NUL is built by count because a string made from a literal pointer would end at it.
    for (std::u16string text : { std::u16string(u" a \r\n b "), std::u16string(u""), std::u16string(u"\u2019\u201a"),
             std::u16string(1, u'\0') + u"x" }) {
        m_plain->Caption(text);
        EXPECT_EQ(m_plain->Caption(), text);
    }
}

} // namespace
