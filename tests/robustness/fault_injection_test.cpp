#include "support/editions.h"
#include "support/page_state.h"

#include "backends/headless/screen.h"
#include "editions/text_set.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

// A property access can fail anywhere in a handler. Failing each access of each handler in
// turn shows that the click stops exactly there, keeps what it wrote before, reports the error
// to the event loop and leaves nothing behind (the asan build checks the last point).
namespace {

using P = manual::PageName;

// An access as the hook saw it, with the written text copied out of the handler's frame.
struct Seen {
    std::string control;
    form::Property property;
    form::AccessKind kind;
    std::u16string text;
    bool visible;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    out << s.control << (s.property == form::Property::Caption ? ".Caption" : ".Visible")
        << (s.kind == form::AccessKind::Read ? " read" : " write");
    if (s.property == form::Property::Visible)
        out << ' ' << s.visible;
    else if (s.kind == form::AccessKind::Write)
        out << " (" << s.text.size() << " code units)";
    return out;
}

Seen seen(const form::Access& a)
{
    return { std::string(a.control), a.property, a.kind, std::u16string(a.text), a.visible };
}

// What the eleven labels hold, read without going through the hook.
struct LabelsState {
    std::vector<std::u16string> captions;
    std::vector<bool> shown;
    friend bool operator==(const LabelsState&, const LabelsState&) = default;
};

LabelsState labels_state(viewer::Form1& w)
{
    LabelsState state;
    for (const auto& control : w.form().controls()) {
        if (const auto* label = dynamic_cast<const form::Label*>(control.get())) {
            state.captions.push_back(label->caption_text());
            state.shown.push_back(label->is_visible());
        }
    }
    return state;
}

// Replays writes the way the handler made them, on a window without a hook.
void replay(viewer::Form1& w, const std::vector<Seen>& accesses, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Seen& a = accesses[i];
        if (a.kind == form::AccessKind::Read)
            continue;
        form::Label& label = w.label(a.control);
        if (a.property == form::Property::Caption)
            label.Caption(a.text);
        else
            label.Visible(a.visible);
    }
}

struct ActiveCase {
    P from;
    const char* handler;
};

// Each handler from a page where it changes something; where possible every write changes
// what is shown, so a lost or an extra write is visible in the labels.
const ActiveCase active_cases[] = {
    { P::Interface2, "Label1" },
    { P::Interface2, "Label2" },
    { P::QuickTips2, "Label3" },
    { P::History4, "Label4" },
    { P::Interface4, "Label5" },
    { P::Interface2, "Label6" },
    { P::Interface1, "nextp" },
    { P::Interface2, "nextp" },
    { P::Interface3, "nextp" },
    { P::QuickTips1, "nextp" },
    { P::History1, "nextp" },
    { P::History2, "nextp" },
    { P::History3, "nextp" },
    { P::Interface2, "prev" },
    { P::Interface3, "prev" },
    { P::Interface4, "prev" },
    { P::QuickTips2, "prev" },
    { P::History2, "prev" },
    { P::History3, "prev" },
    { P::History4, "prev" },
};

std::vector<Seen> clean_run(const editions::TextSet& texts, const ActiveCase& c)
{
    viewer::Form1 w(texts);
    put_page(w, c.from);
    std::vector<Seen> accesses;
    w.form().set_access_hook([&](const form::Access& a) { accesses.push_back(seen(a)); });
    click(w.form(), *w.form().find(c.handler));
    EXPECT_FALSE(w.form().take_untrapped_error());
    return accesses;
}

TEST(FaultInjection, AFailingAccessEndsTheHandlerThereKeepsEarlierWritesAndIsReported)
{
    for (const editions::TextSet* texts : both_editions) {
        for (const ActiveCase& c : active_cases) {
            const std::vector<Seen> clean = clean_run(*texts, c);
            ASSERT_GE(clean.size(), 4u) << c.handler;
            for (std::size_t k = 1; k <= clean.size(); ++k) {
                SCOPED_TRACE(std::string(texts->language) + ": " + c.handler + " on "
                    + std::string(manual::PageCatalogue(*texts).page(c.from).name) + ", failing access "
                    + std::to_string(k) + " of " + std::to_string(clean.size()));
                viewer::Form1 w(*texts);
                put_page(w, c.from);
                form::headless::Screen screen(w.form());
                screen.update();
                std::vector<Seen> accesses;
                w.form().set_access_hook([&](const form::Access& a) {
                    accesses.push_back(seen(a));
                    if (accesses.size() == k)
                        throw form::AccessError("injected failure " + std::to_string(k));
                });
                EXPECT_NO_THROW(click(w.form(), *w.form().find(c.handler)));
                w.form().set_access_hook({});

                EXPECT_EQ(accesses, std::vector<Seen>(clean.begin(), clean.begin() + static_cast<std::ptrdiff_t>(k)));
                EXPECT_EQ(w.form().take_untrapped_error(), "injected failure " + std::to_string(k));
                EXPECT_FALSE(w.form().take_untrapped_error()) << "an error is reported once";

                viewer::Form1 expected(*texts);
                put_page(expected, c.from);
                replay(expected, clean, k - 1);
                EXPECT_TRUE(labels_state(w) == labels_state(expected))
                    << "the labels differ from the first " << k - 1 << " writes";

                // The window repaints after a failed click: what it shows must be the partial state,
                // so the writes before the failure must have marked their labels for repainting.
                screen.update();
                form::headless::Screen reference(expected.form());
                reference.update();
                EXPECT_TRUE(screen.image().pixels == reference.image().pixels) << "the screen differs";
            }
        }
    }
}

// The handler's own temporaries are what can run out of memory; such a failure takes the same
// path to the event loop as a failing property access.
TEST(FaultInjection, ErrorsOtherThanAccessErrorsAreReportedToo)
{
    viewer::Form1 w(editions::english);
    put_page(w, P::History2);
    int count = 0;
    w.form().set_access_hook([&](const form::Access&) {
        if (++count == 3)
            throw std::bad_alloc();
    });
    EXPECT_NO_THROW(click(w.form(), w.nextp));
    EXPECT_TRUE(w.form().take_untrapped_error().has_value());

    count = 0;
    w.form().set_access_hook([&](const form::Access&) {
        if (++count == 1)
            throw 42;
    });
    EXPECT_NO_THROW(click(w.form(), w.Label6));
    EXPECT_TRUE(w.form().take_untrapped_error().has_value());
}

// After a failed click the form is not left half-pressed: a later click runs normally.
TEST(FaultInjection, TheFormDispatchesCleanlyAfterAFailedClick)
{
    for (const editions::TextSet* texts : both_editions) {
        viewer::Form1 w(*texts);
        put_page(w, P::Interface1);
        w.form().set_access_hook([](const form::Access&) { throw form::AccessError("injected"); });
        click(w.form(), w.nextp);
        w.form().set_access_hook({});
        ASSERT_TRUE(w.form().take_untrapped_error());
        EXPECT_EQ(page_shown(w), P::Interface1);
        // A release alone must not replay the failed click.
        form::PixelRect r = w.form().pixel_rect(w.nextp);
        w.form().release({ r.left + 1, r.top + 1 });
        EXPECT_EQ(page_shown(w), P::Interface1);
        click(w.form(), w.nextp);
        EXPECT_EQ(page_shown(w), P::Interface2);
        EXPECT_FALSE(w.form().take_untrapped_error());
    }
}

} // namespace
