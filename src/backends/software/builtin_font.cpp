/*
 * Views the linked-in font's bytes between its start and end symbols, copying nothing.
 */
#include "backends/software/builtin_font.h"

extern "C" const std::uint8_t pagewise_font[];
extern "C" const std::uint8_t pagewise_font_end[];

namespace form::software {

std::span<const std::uint8_t> builtin_font() { return { pagewise_font, pagewise_font_end }; }

} // namespace form::software
