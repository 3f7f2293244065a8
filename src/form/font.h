#pragma once

#include <cstdint>
#include <string>

namespace form {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

enum class Alignment { Left, Centre };

// A font as the design names it. A label without a font of its own uses the window's default
// font, which the backend chooses (an empty face name).
struct FontSpec {
    std::string face; // empty: the windowing system's default font for windows
    double points = 8;
    int weight = 400;
    bool underline = false;
    bool italic = false;
    bool strikeout = false;
    int charset = 1; // character set number as designs record it (1: default)

    bool is_default() const { return face.empty(); }
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

} // namespace form
