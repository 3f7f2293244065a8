// The Linux platform: includes only the form runtime, the POSIX services and the Wayland and X11
// backends; nothing includes it: the Linux build links it as the programs' form::run.
//
// A native window on a Wayland compositor where the session has one, an X11 window otherwise (or
// where the compositor cannot be used).
#include "backends/wayland/connection.h"
#include "backends/wayland/run.h"
#include "backends/x11/run.h"
#include "form/backend.h"
#include "form/failure_report.h"

#include <csignal>
#include <cstdlib>

namespace form {

int run(Form& form, const ProgramIdentity& identity)
{
    // A display or bus that goes away while a request is being written must end in the
    // program's one line about it, not in a signal that kills it without a word: libxcb writes
    // with writev, so a closed socket would raise SIGPIPE; ignored, the write fails with EPIPE
    // and the connection reports its error.
    std::signal(SIGPIPE, SIG_IGN);
    if (wayland::Connection::session_offers_wayland()) {
        std::string unavailable;
        if (auto status = wayland::run(form, identity, unavailable))
            return *status;
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            // No X display to fall back to: the compositor's failure is the one to tell.
            report_failure(identity.name, unavailable);
            return 1;
        }
    }
    return x11::run(form, identity);
}

} // namespace form
