#pragma once

#include "form/painter.h"

#include <cstdint>
#include <span>

namespace viewer {

// Built into the program, so the window needs no file at run time.
std::span<const std::uint8_t> picture_jpeg(); // the window's artwork, 640 x 480
std::span<const std::uint8_t> icon_ico();     // the program icon, 48 x 48, 256 colours
// The artwork as the window's picture control holds it.
form::PictureBytes picture();

} // namespace viewer
