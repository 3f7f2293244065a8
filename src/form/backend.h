#pragma once

#include "form/form.h"

#include <string_view>

namespace form {

// What a program tells the backend about itself beyond its one form.
struct ProgramIdentity {
    std::string_view name;       // shown in error reports, e.g. "Pagewise"
    std::string_view class_name; // the window's class for the desktop, e.g. "pagewise"
    std::string_view desktop_id; // the desktop file's name without ".desktop", e.g. "io.github.pagewise.Pagewise"
};

// Shows the form as the program's only window and dispatches events until it is closed.
// Returns the program's exit status: 0 when the user closed the window, non-zero when the
// display could not be used or a handler failed.
int run(Form& form, const ProgramIdentity& identity);

} // namespace form
