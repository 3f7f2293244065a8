#pragma once

#include <cstdint>
#include <span>

namespace form::software {

// The one text face built into the program (a free sans-serif, cut down to the characters the
// manual uses when the build can do so).
std::span<const std::uint8_t> builtin_font();

} // namespace form::software
