/*
 * Makes spans over two images linked in under C names, each running from its start symbol up to,
 * but not including, its end symbol.
 */
#include "viewer/artwork.h"

extern "C" const std::uint8_t pagewise_picture[];
extern "C" const std::uint8_t pagewise_picture_end[];
extern "C" const std::uint8_t pagewise_icon[];
extern "C" const std::uint8_t pagewise_icon_end[];

namespace viewer {

std::span<const std::uint8_t> picture_jpeg() { return { pagewise_picture, pagewise_picture_end }; }
std::span<const std::uint8_t> icon_ico() { return { pagewise_icon, pagewise_icon_end }; }

form::PictureBytes picture() { return { picture_jpeg() }; }

} // namespace viewer
