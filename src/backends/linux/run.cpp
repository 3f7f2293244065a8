// The Linux platform: includes only the form runtime, the POSIX services and the Wayland and X11
// backends; nothing includes it: the Linux build links it as the programs' form::run.
//
// A native window on a Wayland compositor where the session has one, an X11 window otherwise (or
// where the compositor cannot be used: one that is not there goes unsaid, one whose socket is there
// and refused the connection or failed it is told in one line).
#include "backends/wayland/connection.h"
#include "backends/wayland/run.h"
#include "backends/x11/run.h"
#include "form/backend.h"
#include "form/failure_report.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace form {

int run(Form& form, const ProgramIdentity& identity)
{
    // A display or bus that goes away while a request is being written must end in the
    // program's one line about it, not in a signal that kills it without a word: libxcb writes
    // with writev, so a closed socket would raise SIGPIPE; ignored, the write fails with EPIPE
    // and the connection reports its error.
    std::signal(SIGPIPE, SIG_IGN);
    auto status = [](const SessionEnd& end) { return end.kind == SessionEnd::Kind::Closed ? 0 : 1; };
    if (wayland::Connection::session_offers_wayland()) {
        bool reached = false;
        SessionEnd end = wayland::run(form, identity, reached);
        if (end.kind != SessionEnd::Kind::Unavailable)
            return status(end);
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            // No X display to fall back to: the compositor's failure is the one to tell.
            report_failure(identity.name, end.message);
            return 1;
        }
        if (reached)
            report_failure(identity.name, end.message + "; the window opens on X display \"" + display + "\" instead");
    }
    return status(x11::run(form, identity));
}

} // namespace form
