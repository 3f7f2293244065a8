// The Win32 backend: includes only the form runtime and the Windows headers; nothing in src/
// includes it: the Windows build links it as the programs' form::run.
//
// How it differs from the others:
// - window: a Win32 window of fixed size (no sizing frame, no maximise button);
// - density: per monitor, followed when the window moves to another one (WM_DPICHANGED);
// - painting: GDI into a back buffer, the picture from the pixels the build decoded;
// - text: the system's fonts through GDI;
// - an untrapped error and a start-up failure: the system's message box.
#include "backends/win32/message_box.h"
#include "backends/win32/window.h"
#include "form/backend.h"
#include "form/failure_report.h"

namespace form {

int run(Form& form, const ProgramIdentity& identity)
{
    int status = 1;
    try {
        win32::Window window(form, identity);
        status = window.run_until_closed();
    } catch (...) {
        // There is no window to own the message, so it stands alone.
        win32::show_message_box(nullptr, report_failure(identity.name, current_error_message()));
    }
    return status;
}

} // namespace form
