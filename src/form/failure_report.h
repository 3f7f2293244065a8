#pragma once

#include <string>
#include <string_view>

// How the program tells its user that it cannot go on. The words are the same on every
// platform: one line on stderr, and the title and text of a message that the backend shows
// where it still has a display. A backend only shows the box.
namespace form {

struct FailureMessage {
    std::u16string title; // the program's name
    std::u16string text;
};

// The first line of the message that an untrapped error shows; what failed is on the next.
inline constexpr std::u16string_view untrapped_error_heading = u"Run-time error:";

// A handler let an error escape: "<program>: run-time error: <what>" on stderr, and a message
// that says untrapped_error_heading with what failed on the next line.
FailureMessage report_untrapped_error(std::string_view program, std::string_view what);

// The program could not start, or its display failed it: "<program>: <what>" on stderr, and a
// message that says just what.
FailureMessage report_failure(std::string_view program, std::string_view what);

// Inside a catch block: the message of the error being handled, whatever its type.
std::string current_error_message();

} // namespace form
