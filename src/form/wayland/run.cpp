#include "form/wayland/run.h"

#include "form/wayland/connection.h"
#include "form/wayland/event_loop.h"
#include "form/wayland/window.h"

#include <cstdio>

namespace form::wayland {

namespace {

void report(const ProgramIdentity& identity, const std::string& message)
{
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(identity.name.size()), identity.name.data(), message.c_str());
}

} // namespace

std::optional<int> run(Form& form, const ProgramIdentity& identity, std::string& unavailable)
{
    std::optional<Connection> connection;
    try {
        connection.emplace();
    } catch (const CompositorError& error) {
        unavailable = error.what();
        return std::nullopt;
    }
    try {
        Window window(*connection, form, identity);
        std::string failure;
        if (dispatch_events(*connection, window, form, failure) == LoopEnd::Closed)
            return 0;
        // Said on stderr only: a second toplevel would be placed by the compositor anywhere,
        // not over the window it speaks of.
        report(identity, "run-time error: " + failure);
        return 1;
    } catch (const std::exception& error) {
        report(identity, error.what());
    }
    return 1;
}

} // namespace form::wayland
