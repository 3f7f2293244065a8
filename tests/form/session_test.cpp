/*
 * Clicks a label whose handler writes, closes or throws, then checks what form::SessionPolicy asks
 * of its host and which end it returns. The host's calls and the returned end go into one list of
 * strings, so a single comparison covers both content and order. The click has to come before
 * after_input, which is where its outcome is expected to surface.
 */
#include "form/session.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A backend that records what the policy asks of it; the end the policy returns closes the record.
class RecordingHost final : public form::SessionHost {
public:
    std::vector<std::string> steps;
    void present() override { steps.emplace_back("present"); }
    void announce() override { steps.emplace_back("announce"); }

    // present and announce append to steps while after_input runs, so the end it returns can only
    // land behind them. No end means the session goes on, and nothing is added.
    void after(form::SessionPolicy& policy, bool close_requested)
    {
        auto end = policy.after_input(close_requested);
        if (!end)
            return;
        if (end->kind == form::SessionEnd::Kind::Failed)
            steps.push_back("report " + end->message);
        else if (end->kind == form::SessionEnd::Kind::Closed)
            steps.emplace_back("close");
        else
            steps.emplace_back("unavailable");
    }
};

// FailsAfterClosing calls close and then throws; its expected record has the report and no close,
// so a failure outranks a close.
enum class Handler { Writes, Fails, Closes, FailsAfterClosing };

TEST(SessionPolicy, PresentsThenReportsThenAnnouncesThenCloses)
{
    struct Case {
        Handler handler;
        bool close_requested;
        std::vector<std::string> expected;
    } cases[] = {
        { Handler::Writes, false, { "present", "announce" } },
        { Handler::Writes, true, { "present", "announce", "close" } },
        { Handler::Closes, false, { "present", "announce", "close" } },
        // A failure is shown as the handler left the window, and never announced.
        { Handler::Fails, false, { "present", "report broken" } },
        { Handler::Fails, true, { "present", "report broken" } },
        { Handler::FailsAfterClosing, false, { "present", "report broken" } },
    };
    for (const Case& c : cases) {
        form::Form f({ "Form", u"Test", 100 * 15, 100 * 15, {} });
        form::Label& label = f.add_label({ .name = "l", .rect = { 0, 0, 100 * 15, 20 * 15 }, .caption = u"x" });
        label.on_click([&f, &label, &c] {
            label.Caption(u"y");
            if (c.handler == Handler::Closes || c.handler == Handler::FailsAfterClosing)
                f.close();
            if (c.handler == Handler::Fails || c.handler == Handler::FailsAfterClosing)
                throw std::runtime_error("broken");
        });
        RecordingHost host;
        form::SessionPolicy policy(f, host);
        // The handler's exception must not escape from here, or the test would stop before the
        // policy is asked.
        f.click(label);
        host.after(policy, c.close_requested);
        EXPECT_EQ(host.steps, c.expected) << static_cast<int>(c.handler) << " " << c.close_requested;
        // The failure is reported once: the next input finds none.
        if (c.handler == Handler::Fails) {
            // Without another click the record must be a plain present and announce. In the row
            // that asked to close, this also shows that the earlier request does not linger.
            host.steps.clear();
            host.after(policy, false);
            EXPECT_EQ(host.steps, (std::vector<std::string> { "present", "announce" }));
        }
    }
}

} // namespace
