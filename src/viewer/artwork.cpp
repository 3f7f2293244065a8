/*
 * Gives access to the embedded artwork as spans between start and end symbols, so lengths come
 * from addresses and nothing is copied.
 */
#include "viewer/artwork.h"

extern "C" const std::uint8_t pagewise_picture[];
extern "C" const std::uint8_t pagewise_picture_end[];
extern "C" const std::uint8_t pagewise_icon[];
extern "C" const std::uint8_t pagewise_icon_end[];
#ifndef _WIN32
extern "C" const std::uint8_t pagewise_picture_pixels[];
extern "C" const std::uint8_t pagewise_picture_pixels_end[];
#endif

namespace viewer {

std::span<const std::uint8_t> picture_jpeg() { return { pagewise_picture, pagewise_picture_end }; }
std::span<const std::uint8_t> icon_ico() { return { pagewise_icon, pagewise_icon_end }; }

form::PictureBytes picture()
{
#ifdef _WIN32
    // The pixel symbols are declared only outside Windows, so here the JPEG goes without decoded
    // pixels.
    return { picture_jpeg(), {} };
#else
    return { picture_jpeg(), { pagewise_picture_pixels, pagewise_picture_pixels_end } };
#endif
}

} // namespace viewer
