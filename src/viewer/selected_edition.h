#pragma once

#include "editions/text_set.h"

#include <string_view>

namespace viewer {

// Which edition a program shows is decided when it is built: each program links one
// definition of these, made for it by the build.
const editions::TextSet& selected_edition();
std::string_view window_class();
std::string_view desktop_id();

} // namespace viewer
