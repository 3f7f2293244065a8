#pragma once

#include "form/backend.h"

namespace form::x11 {

// Runs the form on the X display named by DISPLAY.
int run(Form& form, const ProgramIdentity& identity);

} // namespace form::x11
