// The X11 backend: includes only the form runtime, the software painter, AT-SPI, the POSIX services
// and xcb's headers; in src/ only the Linux platform (backends/linux) includes it.
#pragma once

#include "form/backend.h"
#include "form/session.h"

namespace form::x11 {

// Runs the form on the X display named by DISPLAY. Ends Closed, or Failed once the failure (a
// handler's, or the display's) has been reported.
SessionEnd run(Form& form, const ProgramIdentity& identity);

} // namespace form::x11
