/*
 * Feeds random presses, releases and cancelled presses to a viewer::Form1 and compares it after
 * each one with a small model of what should be on show. Storm works out from the model which
 * control a point hits and whether a click is complete, then passes the event to the form, and
 * only then moves the model on in check. A hook on the form counts the handler's reads and writes
 * in the meantime. A second test measures whether the points that StormPoints deals out reach the
 * gaps between labels and the hidden Previous button often enough.
 */
#include "robustness/storm_points.h"
#include "support/editions.h"
#include "support/page_state.h"

#include "editions/text_set.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

// A long random storm of presses, releases and double-clicks straight into the form. After
// every event the window must show one whole page, and the accesses a hook saw must be those
// of the one handler that a click on that spot should have run, or none at all.
namespace {

using P = manual::PageName;

// The stacking order as designed, topmost first, and which of the controls handle a click.
constexpr std::array<std::string_view, 11> stacking { "prev", "nextp", "Label6", "Label5", "Label4", "Label3", "Label2",
    "Label1", "WelcomeUp", "Foot", "welcome" };
// Counts the leading entries of stacking, prev to Label1, so the controls that handle clicks must
// stay at its front.
constexpr std::size_t clickable_count = 8;
// Indexed by the digit of the label less one: Label3 gives index 2, Interface1.
constexpr std::array<P, 6> first_pages { P::Welcome, P::Installation, P::Interface1, P::QuickTips1, P::History1,
    P::Credits };

// What the test believes the window shows; none means the start-up state.
struct Model {
    std::optional<P> page;
};

class Storm {
public:
    // The hook captures this, so a Storm has to stay where it was built for as long as the form is
    // used.
    explicit Storm(const editions::TextSet& texts)
        : m_window(texts)
        , m_points(m_window.form())
    {
        m_window.form().set_access_hook([this](const form::Access& a) {
            if (a.kind == form::AccessKind::Read)
                ++m_reads;
            else
                ++m_writes;
            // Keeps the last heading written, so that check can compare the handler's own write
            // and not just the final caption.
            if (a.control == "WelcomeUp" && a.kind == form::AccessKind::Write)
                m_heading_written = std::u16string(a.text);
        });
    }

    void run(unsigned seed, int events)
    {
        std::mt19937 rng(seed);
        form::Point last_press {};
        for (int i = 0; i < events; ++i) {
            // Cleared before each event, so that the counts belong to this event alone, whatever
            // reads check made after the last one.
            m_reads = m_writes = 0;
            m_heading_written.reset();
            int kind = std::uniform_int_distribution<int>(0, 99)(rng);
            std::optional<std::string_view> expected;
            std::ostringstream event;
            if (kind < 45) {
                form::Point p = m_points.next(rng);
                bool second = std::uniform_int_distribution<int>(0, 7)(rng) == 0;
                event << "press at " << p.x << ',' << p.y << (second ? " (second of a double-click)" : "");
                std::optional<std::string_view> target = hit(p);
                // A second press of a double-click, or a press on nothing clickable, also forgets
                // an earlier press, so the release after it completes no click.
                m_pressed = (!second && target && is_clickable(*target)) ? target : std::nullopt;
                last_press = p;
                m_window.form().press(p, second);
            } else if (kind < 95) {
                // Most releases land where the press was, so that many of them complete a click.
                form::Point p = std::uniform_int_distribution<int>(0, 2)(rng) != 0 ? last_press : m_points.next(rng);
                event << "release at " << p.x << ',' << p.y;
                // A release uses up the press, whether or not it completes a click; a second
                // release in a row expects no handler.
                std::optional<std::string_view> pressed = std::exchange(m_pressed, std::nullopt);
                // Hit-tested before the form sees the release, because the handler may change
                // which buttons are shown. Press and release must land on the same control.
                if (pressed && hit(p) == pressed)
                    expected = pressed;
                m_window.form().release(p);
            } else {
                event << "press cancelled";
                m_pressed.reset();
                m_window.form().cancel_press();
            }
            // Stops at the first failure, since from there on model and window may be out of step
            // and later messages would mislead.
            if (!check(i, event.str(), expected))
                return;
            if (expected)
                ++m_runs[*expected];
            if (m_model.page)
                m_visited.insert(*m_model.page);
        }
        // A storm that rarely completes a click, or never reaches some page, would prove little.
        for (std::string_view name : std::span(stacking).first(clickable_count))
            EXPECT_GT(m_runs[name], events / 1000) << name << " ran too seldom";
        // Only the number of pages matters here, so the English catalogue serves for both
        // editions. The start-up state is not counted.
        EXPECT_EQ(m_visited.size(), manual::PageCatalogue(editions::english).pages().size());
    }

private:
    // The first shown control that contains the point wins, clickable or not, so a label such as
    // Foot can cover what lies below it. A hidden button is passed over and the point falls
    // through to the next control.
    std::optional<std::string_view> hit(form::Point p)
    {
        if (!m_window.form().client_rect().contains(p))
            return std::nullopt;
        for (std::string_view name : stacking) {
            const form::Control& control = *m_window.form().find(name);
            if (shown(name) && m_window.form().pixel_rect(control).contains(p))
                return name;
        }
        return std::nullopt; // the picture
    }

    // Takes visibility from the model and not from the window, so that a button wrongly shown or
    // hidden there comes out as a difference.
    bool shown(std::string_view name) const
    {
        if (name != "nextp" && name != "prev")
            return true;
        if (!m_model.page)
            return false;
        const manual::PageRecord& page = m_window.catalogue().page(*m_model.page);
        return name == "nextp" ? page.next_shown : page.previous_shown;
    }

    static bool is_clickable(std::string_view name)
    {
        return std::find(stacking.begin(), stacking.begin() + clickable_count, name)
            != stacking.begin() + clickable_count;
    }

    // Moves the model as the expected handler should and checks the window against it.
    bool check(int index, const std::string& event, std::optional<std::string_view> expected)
    {
        const manual::PageCatalogue& catalogue = m_window.catalogue();
        std::string where = "event " + std::to_string(index) + ": " + event;
        if (!expected) {
            EXPECT_EQ(m_reads + m_writes, 0) << where << ": a handler ran where no click was made";
        } else if (*expected == "nextp" || *expected == "prev") {
            // The seven heading reads happen whichever one matches. Writes are not counted here
            // because their number depends on the page: nextp makes two from Interface 2 but four
            // from History 1.
            EXPECT_EQ(m_reads, 7) << where << ": " << *expected;
            const manual::PageRecord* to = !m_model.page ? nullptr
                : *expected == "nextp"                   ? catalogue.following(*m_model.page)
                                                         : catalogue.preceding(*m_model.page);
            EXPECT_TRUE(to) << where << ": " << *expected << " was shown on a page without a neighbour";
            if (to)
                m_model.page = to->page;
        } else {
            // The last character of the name picks the topic: for "Label4", '4' - '1' is 3, which
            // is QuickTips1.
            std::size_t topic = static_cast<std::size_t>(expected->back() - '1');
            const manual::PageRecord& to = catalogue.page(first_pages[topic]);
            EXPECT_EQ(m_reads, 0) << where << ": " << *expected;
            // Heading, body and the visibility of both buttons are written even if nothing
            // changes.
            EXPECT_EQ(m_writes, 4) << where << ": " << *expected;
            EXPECT_EQ(m_heading_written, std::u16string(to.heading_key)) << where << ": " << *expected;
            m_model.page = to.page;
        }
        EXPECT_FALSE(m_window.form().take_untrapped_error()) << where;
        // The start-up state needs its own test, because its body need not be that of a page.
        bool as_modelled = m_model.page ? page_shown(m_window) == m_model.page : is_startup();
        EXPECT_TRUE(as_modelled) << where << ": the window does not show "
                                 << (m_model.page ? catalogue.page(*m_model.page).name : "the start-up page");
        // HasFailure covers the whole running test, so after a failure in one edition the storm
        // for the next ends at its first event.
        return !::testing::Test::HasFailure();
    }

    bool is_startup() const
    {
        const manual::PageCatalogue& catalogue = m_window.catalogue();
        return m_window.WelcomeUp.caption_text() == catalogue.welcome_heading_key()
            && m_window.welcome.caption_text() == catalogue.startup_body() && !m_window.nextp.is_visible()
            && !m_window.prev.is_visible();
    }

    // Declared before m_points, which is built from this window's form.
    viewer::Form1 m_window;
    StormPoints m_points;
    Model m_model;
    // The control a release would complete a click on; none after a release, a cancelled press or
    // a press that starts no click.
    std::optional<std::string_view> m_pressed;
    int m_reads = 0;
    int m_writes = 0;
    std::optional<std::u16string> m_heading_written;
    std::map<std::string_view, int> m_runs;
    std::set<P> m_visited;
};

TEST(ClickStorm, AHundredThousandEventsOnlyEverShowWholePagesAndRunTheRightHandler)
{
    for (const editions::TextSet* texts : both_editions) {
        SCOPED_TRACE(std::string(texts->language));
        Storm storm(*texts);
        // Each edition gets the same seed and a new Storm. With 100000 events, each clickable
        // control has to run more than 100 times.
        storm.run(20240611, 100000);
    }
}

// The biased points must really reach the places they are meant for, or the storm above
// proves less than it seems.
TEST(ClickStorm, PointsCoverTheGapsBetweenTopicLabels)
{
    viewer::Form1 w(editions::english);
    StormPoints points(w.form());
    EXPECT_GE(points.gaps().size(), 5u);
    std::mt19937 rng(1);
    int in_gap = 0;
    int on_hidden_previous = 0;
    for (int i = 0; i < 10000; ++i) {
        form::Point p = points.next(rng);
        // Each gap containing the point adds one, so the total must exceed 500 for 10000 points.
        for (const auto& gap : points.gaps())
            in_gap += gap.contains(p) ? 1 : 0;
        // Nothing is clicked in this test, so the window stays in its start-up state, where
        // Previous is hidden; its rectangle is tested all the same.
        on_hidden_previous += w.form().pixel_rect(w.prev).contains(p) ? 1 : 0;
    }
    EXPECT_GT(in_gap, 500);
    EXPECT_GT(on_hidden_previous, 100);
}

} // namespace
