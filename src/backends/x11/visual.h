#pragma once

#include "backends/software/pixel_format.h"
#include "backends/x11/xcb_library.h"

#include <cstdint>
#include <optional>
#include <span>

namespace form::x11 {

// What the choice of a visual needs to know of each one the screen offers.
struct VisualCandidate {
    std::uint32_t id = 0;
    std::uint8_t visual_class = 0; // XCB_VISUAL_CLASS_*
    int depth = 0;
    int bits_per_pixel = 0;
    std::uint32_t red_mask = 0;
    std::uint32_t green_mask = 0;
    std::uint32_t blue_mask = 0;
};

// The screen's default visual where the back buffer can be shown in it (TrueColor or
// DirectColor of at least 15 bits, 16, 24 or 32 bits a pixel); else the other visual that shows
// the most levels per channel, the one the back buffer needs no conversion for first, TrueColor
// before DirectColor. None where nothing fits: a palette (8-bit PseudoColor) cannot show the
// picture.
std::optional<VisualCandidate> best_visual(std::span<const VisualCandidate> visuals, std::uint32_t default_id);

// The visual windows are made with, a colormap for it and the pixel format of its images.
struct ScreenVisual {
    xcb_visualid_t id = 0;
    std::uint8_t depth = 0;
    xcb_colormap_t colormap = 0;
    software::PixelFormat format;
};

// Chooses the visual and makes its colormap where the default one does not serve it (another
// visual than the default, or DirectColor, whose colormap gets a linear ramp per channel).
// Throws DisplayError where nothing fits.
ScreenVisual screen_visual(xcb_connection_t* connection, const xcb_screen_t* screen);

} // namespace form::x11
