/*
 * Turns a failure into one line on stderr and the title and text of a message box, both built by
 * one helper so that their wording agrees.
 */
#include "form/failure_report.h"

#include "form/utf8.h"

#include <cstdio>
#include <exception>

namespace form {

namespace {

// The views need not end in a null, hence the explicit lengths.
FailureMessage report(
    std::string_view program, std::string_view prefix, std::string_view what, std::u16string_view box_prefix)
{
    // One call, so that the line reaches stderr whole.
    std::fprintf(stderr, "%.*s: %.*s%.*s\n", static_cast<int>(program.size()), program.data(),
        static_cast<int>(prefix.size()), prefix.data(), static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    return { from_utf8(program), std::u16string(box_prefix) + from_utf8(what) };
}

} // namespace

FailureMessage report_untrapped_error(std::string_view program, std::string_view what)
{
    return report(program, "run-time error: ", what, std::u16string(untrapped_error_heading) + u"\r\n");
}

FailureMessage report_failure(std::string_view program, std::string_view what)
{
    return report(program, "", what, u"");
}

std::string current_error_message()
{
    // Rethrows the current exception to learn its type; with none being handled, this would end
    // the program.
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace form
