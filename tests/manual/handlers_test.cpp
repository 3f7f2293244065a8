/*
 * Clicks the topic labels and the Next and Previous buttons of a viewer::Form1 and checks which
 * page results, with the English and the German texts. The usual path is put_page to set a
 * starting page, run_handler to click a control by name, and page_shown to tell what the window
 * now displays. Where the order of accesses matters, a Recorder is hooked in before the click and
 * turns what the handler touched into text. The paging handlers know their page only by the
 * heading they read, so some tests disturb that heading or jump between topics.
 */
#include "support/editions.h"
#include "support/page_state.h"

#include "editions/text_set.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

using manual::PageName;
using P = manual::PageName;

// Records a handler's accesses in a short notation: "R" reads the heading, "H:page" and "B:page"
// write that page's heading or body, "N+" / "P-" write the Next / Previous visibility.
class Recorder {
public:
    // The hook keeps a pointer to this Recorder, so the object must stay in place until its
    // destructor takes the hook off. The stream member and the declared destructor rule out
    // copying and moving.
    explicit Recorder(viewer::Form1& window)
        : m_window(window)
    {
        window.form().set_access_hook([this](const form::Access& a) { record(a); });
    }
    // An empty hook replaces the one that points here, because tests go on using the window after
    // the Recorder's scope has ended.
    ~Recorder() { m_window.form().set_access_hook({}); }
    std::string text() const { return m_out.str(); }

private:
    void record(const form::Access& a)
    {
        if (m_out.tellp() > 0)
            m_out << ' ';
        if (a.kind == form::AccessKind::Read) {
            // An access to an unexpected control is still written down, with a question mark, so
            // that it spoils the comparison instead of passing unnoticed.
            m_out << (a.control == "WelcomeUp" ? "R" : "R?" + std::string(a.control));
        } else if (a.property == form::Property::Visible) {
            m_out << (a.control == "nextp" ? "N" : a.control == "prev" ? "P" : "?") << (a.visible ? '+' : '-');
        } else {
            m_out << (a.control == "WelcomeUp" ? "H:" : a.control == "welcome" ? "B:" : "?:") << page_of(a);
        }
    }
    // Names the page by comparing the written text with the catalogue: headings against
    // heading_key, anything else against the body. The first match wins, and a text that belongs
    // to no page gives "unknown", which no expected string contains.
    std::string page_of(const form::Access& a) const
    {
        for (const auto& page : m_window.catalogue().pages()) {
            if ((a.control == "WelcomeUp" ? page.heading_key : page.body) == a.text)
                return std::string(page.name);
        }
        return "unknown";
    }

    viewer::Form1& m_window;
    std::ostringstream m_out;
};

// One click and its transcript. From Interface2, for example, nextp matches at its sixth read,
// writes heading and body, and still makes the seventh read afterwards.
struct HandlerCase {
    PageName from;
    const char* handler;
    const char* expected;
};

// Handlers go by the name of their control. The result of find is dereferenced unchecked, so the
// name must be one the form has.
void run_handler(viewer::Form1& w, const std::string& handler) { click(w.form(), *w.form().find(handler)); }

// Every test reads the heading afresh, so a matching test sits among the reads at its place.
const HandlerCase handler_cases[] = {
    { P::Interface2, "Label1", "H:Welcome B:Welcome P- N-" },
    { P::Interface2, "Label2", "H:Installation B:Installation P- N-" },
    { P::Credits, "Label3", "N+ P- H:Interface 1 B:Interface 1" },
    { P::Interface2, "Label4", "H:Quick Tips 1 B:Quick Tips 1 N+ P-" },
    { P::Interface2, "Label5", "N+ P- H:History 1 B:History 1" },
    { P::Interface2, "Label6", "N- P- H:Credits B:Credits" },
    { P::History3, "nextp", "R H:History 4 B:History 4 N- P+ R R R R R R" },
    { P::History2, "nextp", "R R H:History 3 B:History 3 N+ P+ R R R R R" },
    { P::History1, "nextp", "R R R H:History 2 B:History 2 P+ N+ R R R R" },
    { P::QuickTips1, "nextp", "R R R R N- P+ H:Quick Tips 2 B:Quick Tips 2 R R R" },
    { P::Interface3, "nextp", "R R R R R H:Interface 4 B:Interface 4 N- P+ R R" },
    { P::Interface2, "nextp", "R R R R R R H:Interface 3 B:Interface 3 R" },
    { P::Interface1, "nextp", "R R R R R R R H:Interface 2 B:Interface 2 P+" },
    { P::History2, "prev", "R N+ P- H:History 1 B:History 1 R R R R R R" },
    { P::History3, "prev", "R R N+ P+ H:History 2 B:History 2 R R R R R" },
    { P::History4, "prev", "R R R N+ P+ H:History 3 B:History 3 R R R R" },
    { P::QuickTips2, "prev", "R R R R P- N+ H:Quick Tips 1 B:Quick Tips 1 R R R" },
    { P::Interface2, "prev", "R R R R R H:Interface 1 B:Interface 1 P- N+ R R" },
    { P::Interface3, "prev", "R R R R R R N+ H:Interface 2 B:Interface 2 R" },
    { P::Interface4, "prev", "R R R R R R R N+ H:Interface 3 B:Interface 3" },
};

// The order of the reads matters: nextp tests a topic's later pages first and prev its earlier
// ones, so the heading just written has already been tested and one click moves one page. From
// History2, nextp matches at the second read and writes History 3, whose own test was the first.
// The other way round, the same click would run on to History 4.
TEST(Handlers, MakeExactlyTheirReadsAndWritesInOrderInBothEditions)
{
    for (const editions::TextSet* texts : both_editions) {
        for (const HandlerCase& c : handler_cases) {
            viewer::Form1 w(*texts);
            put_page(w, c.from);
            // Hooked in only after put_page, so that setting up the page is not part of the
            // transcript.
            Recorder recorder(w);
            run_handler(w, c.handler);
            EXPECT_EQ(recorder.text(), c.expected)
                << texts->language << ": " << c.handler << " on " << w.catalogue().page(c.from).name;
        }
    }
}

TEST(Handlers, TopicLabelsShowTheirFirstPageFromEveryPage)
{
    const std::pair<const char*, PageName> topics[] = { { "Label1", P::Welcome }, { "Label2", P::Installation },
        { "Label3", P::Interface1 }, { "Label4", P::QuickTips1 }, { "Label5", P::History1 }, { "Label6", P::Credits } };
    for (const editions::TextSet* texts : both_editions) {
        viewer::Form1 w(*texts);
        for (const auto& from : w.catalogue().pages()) {
            for (const auto& [label, first] : topics) {
                // The window is shared by all pairs, and the previous label has moved it, so the
                // starting page is set again before each click.
                put_page(w, from.page);
                run_handler(w, label);
                EXPECT_EQ(page_shown(w), first) << texts->language << ": " << label << " from " << from.name;
            }
        }
    }
}

TEST(Handlers, PagingDoesNothingWhereNoKeyMatches)
{
    for (const editions::TextSet* texts : both_editions) {
        viewer::Form1 w(*texts);
        // Interface2 has a neighbour on either side, so both buttons are shown and both clicks
        // reach their handlers.
        const std::u16string key(w.catalogue().page(P::Interface2).heading_key);
        std::u16string upper = key;
        for (auto& c : upper)
            c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
        // Near misses of a real key: a trailing space, other letter case, the last character gone,
        // and no text at all. A handler that trimmed or ignored case would match one of them and
        // write.
        for (std::u16string heading : { key + u" ", upper, key.substr(0, key.size() - 1), std::u16string(u"") }) {
            put_page(w, P::Interface2);
            // This has to follow put_page, which sets the heading too; the buttons keep the
            // visibility they have on Interface2.
            w.WelcomeUp.Caption(heading);
            for (const char* handler : { "nextp", "prev" }) {
                Recorder recorder(w);
                run_handler(w, handler);
                // Seven reads and no write: each comparison fetched the heading and none matched.
                EXPECT_EQ(recorder.text(), "R R R R R R R") << texts->language << " " << handler;
            }
            EXPECT_EQ(w.WelcomeUp.caption_text(), heading);
        }
    }
}

TEST(Handlers, WalkingEachTopicForwardsAndBackShowsTheSamePagesEveryTime)
{
    const std::pair<const char*, std::vector<PageName>> chains[] = {
        { "Label3", { P::Interface1, P::Interface2, P::Interface3, P::Interface4 } },
        { "Label4", { P::QuickTips1, P::QuickTips2 } },
        { "Label5", { P::History1, P::History2, P::History3, P::History4 } },
    };
    for (const editions::TextSet* texts : both_editions) {
        viewer::Form1 w(*texts);
        for (const auto& [label, chain] : chains) {
            for (int round = 0; round < 2; ++round) {
                run_handler(w, label);
                EXPECT_EQ(page_shown(w), chain.front());
                for (std::size_t i = 1; i < chain.size(); ++i) {
                    run_handler(w, "nextp");
                    EXPECT_EQ(page_shown(w), chain[i]) << texts->language << " forwards to " << i;
                }
                // The index is tested before it is lowered, so the body sees the last but one down
                // to 0: 2, 1, 0 for a chain of four. With an unsigned index, a plain i >= 0 test
                // would never end.
                for (std::size_t i = chain.size() - 1; i-- > 0;) {
                    run_handler(w, "prev");
                    EXPECT_EQ(page_shown(w), chain[i]) << texts->language << " back to " << i;
                }
            }
        }
    }
}

TEST(Handlers, BothEditionsWalkInLockstepOverALongRandomClickSequence)
{
    viewer::Form1 english(editions::english);
    viewer::Form1 german(editions::german);
    const char* labels[] = { "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "nextp", "prev" };
    // A fixed seed makes a failing step number repeatable.
    std::mt19937 random(20021001);
    // The German start-up body is no page's body; from the first topic click on, pages correspond.
    click(english.form(), english.Label1);
    click(german.form(), german.Label1);
    std::optional<PageName> en_page;
    for (int step = 0; step < 5000; ++step) {
        const char* label = labels[random() % std::size(labels)];
        // Clicks on hidden buttons are made too: they must do nothing in either edition.
        click(english.form(), *english.form().find(label));
        click(german.form(), *german.form().find(label));
        en_page = page_shown(english);
        // Checked before the comparison, since two windows that both show no page would compare
        // equal.
        ASSERT_TRUE(en_page) << "step " << step << " after " << label;
        ASSERT_EQ(page_shown(german), en_page) << "step " << step << " after " << label;
        ASSERT_EQ(english.nextp.is_visible(), german.nextp.is_visible());
        ASSERT_EQ(english.prev.is_visible(), german.prev.is_visible());
    }
}

TEST(Handlers, TheWelcomeTopicRightAfterStartUp)
{
    viewer::Form1 english(editions::english);
    // A copy taken before the click, so that the comparison below is with the old text.
    const std::u16string english_start = english.welcome.caption_text();
    click(english.form(), english.Label1);
    EXPECT_EQ(english.welcome.caption_text(), english_start); // nothing changes

    viewer::Form1 german(editions::german);
    EXPECT_FALSE(page_shown(german)); // the start-up body is no page's body
    click(german.form(), german.Label1);
    EXPECT_EQ(page_shown(german), P::Welcome);
    EXPECT_EQ(german.WelcomeUp.caption_text(), german.catalogue().welcome_heading_key());
    // The German start-up body is three char16_t units longer than the Welcome body, so this shows
    // that the click replaced it.
    EXPECT_EQ(german.welcome.caption_text().size() + 3, german.catalogue().startup_body().size());
}

// The next page follows from the heading alone: after Interface 3 and a change of topic, nextp
// leads from History 1 to History 2, and Label3 starts again at Interface 1.
TEST(Handlers, LeavingATopicHalfwayKeepsNoMemoryOfIt)
{
    for (const editions::TextSet* texts : both_editions) {
        viewer::Form1 w(*texts);
        run_handler(w, "Label3");
        run_handler(w, "nextp");
        run_handler(w, "nextp");
        EXPECT_EQ(page_shown(w), P::Interface3);
        run_handler(w, "Label5");
        run_handler(w, "nextp");
        EXPECT_EQ(page_shown(w), P::History2);
        run_handler(w, "Label3");
        EXPECT_EQ(page_shown(w), P::Interface1);
    }
}

} // namespace
