#pragma once

#include "form/form.h"

#include <optional>
#include <string>

// What follows any input, the same on every backend. Backends only translate their platform's
// events: a pointer release, a click that assistive technology asked for (carried out by the
// loop, as a release is) or a request to close the window; then the loop asks the session
// policy, which does what follows, in this order:
//   1. present what the input changed, also what a handler wrote before it failed;
//   2. an untrapped failure ends the session (the backend reports it over the window as left);
//   3. announce the changes to assistive technology, which reads what is now on the screen;
//   4. a form that a handler closed, or a window the user asked to close, ends the session.
namespace form {

// How a window's session ended: the one result of every backend's loop.
struct SessionEnd {
    enum class Kind {
        Closed,      // the user or a handler closed the window
        Failed,      // a handler let an error escape; the message says what
        Unavailable, // the display cannot be used; the message says why
    };
    Kind kind = Kind::Closed;
    std::string message;

    static SessionEnd closed() { return {}; }
    static SessionEnd failed(std::string message) { return { Kind::Failed, std::move(message) }; }
    static SessionEnd unavailable(std::string message) { return { Kind::Unavailable, std::move(message) }; }
};

// What the policy asks of the backend.
class SessionHost {
public:
    // Puts what the form reports dirty on the screen.
    virtual void present() = 0;
    // Sends the changes that are now on the screen to assistive technology, if it listens.
    virtual void announce() = 0;

protected:
    ~SessionHost() = default;
};

class SessionPolicy {
public:
    SessionPolicy(Form& form, SessionHost& host)
        : m_form(form)
        , m_host(host)
    {
    }

    // After one input has been handed to the form; none while the session goes on.
    std::optional<SessionEnd> after_input(bool close_requested = false);

private:
    Form& m_form;
    SessionHost& m_host;
};

} // namespace form
