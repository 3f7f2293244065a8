#include "backends/x11/message_box.h"

#include "backends/x11/event_loop.h"
#include "backends/x11/window.h"
#include "form/message_form.h"

namespace form::x11 {

void show_message_box(
    Connection& connection, const ProgramIdentity& identity, const FailureMessage& message, Window& owner)
{
    std::unique_ptr<Form> form = make_message_form(message);
    form->set_density(Density(connection.dots_per_inch()));
    Window window(connection, *form, identity, owner.id());
    window.map();
    window.compose(); // shown by the first Expose
    // The screen reader's buses wait while the box is up: it has a waiter of its own.
    posix::Waiter waiter;
    dispatch_events(connection, window, *form, waiter, &owner);
}

} // namespace form::x11
