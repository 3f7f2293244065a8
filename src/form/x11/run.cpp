#include "form/backend.h"
#include "form/x11/connection.h"
#include "form/x11/event_loop.h"
#include "form/x11/message_box.h"
#include "form/x11/window.h"

#include <cstdio>
#include <string>

namespace form {

namespace {

void report(const ProgramIdentity& identity, const std::string& message)
{
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(identity.name.size()), identity.name.data(), message.c_str());
}

std::u16string widen(std::string_view text)
{
    // Error messages are ASCII; anything else shows as a replacement character.
    std::u16string out;
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD';
    return out;
}

} // namespace

int run(Form& form, const ProgramIdentity& identity)
{
    try {
        x11::Connection connection;
        form.set_density(Density(connection.dots_per_inch()));
        x11::Window window(connection, form, identity);
        window.map();
        // Compose the first frame while the server maps the window; the first Expose shows it.
        window.compose();
        constexpr bool never = false;
        std::string failure;
        if (x11::dispatch_events(connection, window, form, never, failure) == x11::LoopEnd::Closed)
            return 0;
        // An error no handler trapped ends the program: said on stderr, and shown to the user
        // over the window as the failed click left it.
        report(identity, "run-time error: " + failure);
        show_message_box(connection, identity, u"Run-time error:\r\n" + widen(failure), window);
        return 1;
    } catch (const std::exception& error) {
        report(identity, error.what());
    }
    return 1;
}

} // namespace form
