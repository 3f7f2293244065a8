#include "editions/text_set.h"
#include "form/access.h"
#include "form/backend.h"
#include "viewer/form1.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The real window and event loop of either edition with one failure planted: the Nth property
// access of the run fails. The programs themselves install no hook, so this is how a test sees
// what a failing handler does to a running program.
// It also tells the test scripts where a control lies, so that they click by name.
//   failing_viewer en|de N
//   failing_viewer en|de centre CONTROL     prints "X Y" in window pixels at 96 dpi
int main(int argc, char** argv)
{
    bool centre = argc == 4 && std::string_view(argv[2]) == "centre";
    if ((argc != 3 && !centre) || (std::string_view(argv[1]) != "en" && std::string_view(argv[1]) != "de")) {
        std::fprintf(stderr, "usage: failing_viewer en|de N | failing_viewer en|de centre CONTROL\n");
        return 2;
    }
    const editions::TextSet& texts = std::string_view(argv[1]) == "en" ? editions::english : editions::german;
    if (centre) {
        viewer::Form1 window(texts);
        const form::Control* control = window.form().find(argv[3]);
        if (!control)
            return 2;
        form::PixelRect r = window.form().pixel_rect(*control);
        std::printf("%d %d\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return 0;
    }
    const long fail_at = std::strtol(argv[2], nullptr, 10);
    viewer::Form1 window(texts);
    long count = 0;
    window.form().set_access_hook([&](const form::Access&) {
        ++count;
        // Once a handler has failed the program is ending: no handler may run any more, and a
        // second line on stderr tells the test if one does.
        if (count > fail_at)
            std::fprintf(stderr, "property access %ld after the failure\n", count);
        if (count == fail_at)
            throw form::AccessError("property access " + std::to_string(count) + " failed");
    });
    return form::run(window.form(), { texts.identity.internal_name, "pagewise-failing", "io.github.pagewise.Failing" });
}
