// The X11 backend: includes only the form runtime, the software painter, AT-SPI, the POSIX services
// and xcb's headers; in src/ only the Linux platform (backends/linux) includes it.
#pragma once

#include "form/backend.h"

namespace form::x11 {

// Runs the form on the X display named by DISPLAY.
int run(Form& form, const ProgramIdentity& identity);

} // namespace form::x11
