#include "form/x11/message_box.h"

#include "form/x11/event_loop.h"
#include "form/x11/window.h"

namespace form::x11 {

namespace {

// A plain grey dialog in layout units: the message, and an OK button under it.
constexpr int width = 5400;
constexpr int height = 1950;
constexpr Color face { 0xd4, 0xd0, 0xc8 };
constexpr Color button_face { 0xe8, 0xe6, 0xe2 };
constexpr Color text { 0, 0, 0 };

} // namespace

void show_message_box(Connection& connection, const ProgramIdentity& identity, const FailureMessage& message,
    Window& owner)
{
    Form form({ "MessageBox", message.title, width, height, {}, face });
    Label& ok = form.add_label({ .name = "OK", .rect = { 2025, 1440, 1350, 285 }, .caption = u"OK",
        .alignment = Alignment::Centre, .fore_color = text, .back_color = button_face });
    form.add_label({ .name = "Message", .rect = { 225, 225, width - 450, 1050 }, .caption = message.text,
        .alignment = Alignment::Left, .fore_color = text });
    ok.on_click([&form] { form.close(); });
    form.set_density(Density(connection.dots_per_inch()));
    Window window(connection, form, identity, owner.id());
    window.map();
    window.compose(); // shown by the first Expose
    dispatch_events(connection, window, form, &owner);
}

} // namespace form::x11
