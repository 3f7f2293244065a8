#pragma once

#include "editions/text_set.h"
#include "form/geometry.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The page tool's command line: what it asks for, what --help says of it, and why one is refused.
namespace tools {

// The densities a translator's text has to fit at: the common desktop scales of 100 to 200 %.
inline constexpr std::array fit_densities { 96, 120, 144, 192 };

// "96, 120, 144 and 192".
std::string fit_density_list();

// A command line the tool refuses: what is wrong with it and what it accepts, in one line.
class BadArguments : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Answer { Render, Help, Version };

// What to do: --help or --version, or to render one edition in one of four ways, whose
// arguments are checked: the edition exists, the page is in its catalogue, the density is one a
// screen can have.
struct Request {
    Answer answer = Answer::Render;
    const editions::TextSet* texts = nullptr;
    std::optional<std::string> page;
    std::optional<std::string> png;
    std::optional<form::Density> density;
    std::optional<std::string> sheet;
    bool json = false;
    bool po = false;
    bool check_fit = false;
};

// Reads the arguments after the program's name as far as --help or --version, or to their end.
// Throws BadArguments with the first thing wrong.
Request parse_command_line(const std::vector<std::string_view>& args);

// The usage and every option, one line each.
std::string help_text();

} // namespace tools
