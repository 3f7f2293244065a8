#include "backends/wayland/message_box.h"

#include "backends/wayland/event_loop.h"
#include "backends/wayland/window.h"
#include "form/message_form.h"

namespace form::wayland {

void show_message_box(
    Connection& connection, const ProgramIdentity& identity, const FailureMessage& message, const Window& owner)
{
    try {
        std::unique_ptr<Form> form = make_message_form(message);
        Window window(connection, *form, identity, &owner);
        // The screen reader's buses wait while the box is up: it has a waiter of its own.
        posix::Waiter waiter;
        dispatch_events(connection, window, *form, waiter);
    } catch (const CompositorError&) {
        // The compositor went away with the box: the reason is already on stderr.
    }
}

} // namespace form::wayland
