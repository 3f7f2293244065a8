/*
 * Picks the visual that windows are made with and readies a colormap for it. The screen's visuals
 * are flattened into plain candidates, so the choice itself needs no server; the winner's masks,
 * depth and the server's byte order then become the pixel format. Creating a colormap and filling
 * it are requests sent without waiting for a reply.
 */
#include "backends/x11/visual.h"

#include "backends/x11/connection.h"

#include <algorithm>
#include <bit>
#include <tuple>
#include <vector>

namespace form::x11 {

namespace {

// An empty channel mask is refused here, which also keeps the ramp's shift and division by the
// mask's top value valid.
bool fits(const VisualCandidate& v)
{
    bool colour = v.visual_class == XCB_VISUAL_CLASS_TRUE_COLOR || v.visual_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
    bool pixel_size = v.bits_per_pixel == 16 || v.bits_per_pixel == 24 || v.bits_per_pixel == 32;
    return colour && pixel_size && v.depth >= 15 && v.depth <= v.bits_per_pixel && v.red_mask && v.green_mask
        && v.blue_mask;
}

// Larger is better.
auto rank(const VisualCandidate& v)
{
    // The narrowest channel counts: masks 0xf800, 0x7e0 and 0x1f have 5, 6 and 5 bits, so the
    // result is 5.
    int levels = std::min({ std::popcount(v.red_mask), std::popcount(v.green_mask), std::popcount(v.blue_mask) });
    bool true_colour = v.visual_class == XCB_VISUAL_CLASS_TRUE_COLOR;
    bool native = true_colour && v.red_mask == 0xff0000 && v.green_mask == 0xff00 && v.blue_mask == 0xff
        && v.bits_per_pixel == 32 && v.depth == 24;
    // Tuples compare from the left, so a later field only breaks ties. The negated depth lets 24
    // win over 32 where all else is equal.
    return std::make_tuple(native, levels, true_colour, -v.depth);
}

std::vector<VisualCandidate> candidates(const xcb_setup_t* setup, const xcb_screen_t* screen)
{
    std::vector<VisualCandidate> result;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        // Stays 0 when no pixmap format has this depth, and fits() then refuses the visual.
        int bits_per_pixel = 0;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
            if (f.data->depth == depths.data->depth)
                bits_per_pixel = f.data->bits_per_pixel;
        }
        for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v)) {
            result.push_back({ v.data->visual_id, v.data->_class, depths.data->depth, bits_per_pixel, v.data->red_mask,
                v.data->green_mask, v.data->blue_mask });
        }
    }
    return result;
}

// DirectColor looks each channel up in the colormap: make the lookup the identity.
void store_linear_ramp(xcb_connection_t* c, xcb_colormap_t colormap, const VisualCandidate& v)
{
    std::vector<xcb_coloritem_t> items;
    auto ramp = [&](std::uint32_t mask, std::uint8_t flag) {
        int shift = std::countr_zero(mask);
        std::uint32_t top = mask >> shift;
        for (std::uint32_t i = 0; i <= top; ++i) {
            // Spreads the channel's values over the full 16 bits: with mask 0xf800 top is 31, so 0
            // gives 0, 16 gives 33824 and 31 gives 65535.
            auto level = static_cast<std::uint16_t>(i * 65535 / top);
            items.push_back({ i << shift, level, level, level, flag, 0 });
        }
    };
    ramp(v.red_mask, XCB_COLOR_FLAG_RED);
    ramp(v.green_mask, XCB_COLOR_FLAG_GREEN);
    ramp(v.blue_mask, XCB_COLOR_FLAG_BLUE);
    xcb_store_colors(c, colormap, static_cast<std::uint32_t>(items.size()), items.data());
}

} // namespace

std::optional<VisualCandidate> best_visual(std::span<const VisualCandidate> visuals, std::uint32_t default_id)
{
    std::optional<VisualCandidate> best;
    for (const VisualCandidate& v : visuals) {
        if (!fits(v))
            continue;
        // Wins at once, even over a higher-ranked candidate seen earlier.
        if (v.id == default_id)
            return v;
        if (!best || rank(v) > rank(*best))
            best = v;
    }
    return best;
}

ScreenVisual screen_visual(xcb_connection_t* c, const xcb_screen_t* screen)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    auto chosen = best_visual(candidates(setup, screen), screen->root_visual);
    if (!chosen)
        throw DisplayError("the display's colour format is not supported (a TrueColor or DirectColor visual of at "
                           "least 15 bits is needed)");
    ScreenVisual result;
    result.id = chosen->id;
    result.depth = static_cast<std::uint8_t>(chosen->depth);
    result.format = { chosen->red_mask, chosen->green_mask, chosen->blue_mask, chosen->depth, chosen->bits_per_pixel,
        setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST };
    bool direct = chosen->visual_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
    if (chosen->id == screen->root_visual && !direct) {
        result.colormap = screen->default_colormap;
        return result;
    }
    result.colormap = xcb_generate_id(c);
    // Storing colours needs writable cells, which ALLOC_ALL provides; a TrueColor colormap is
    // read-only and must be created with ALLOC_NONE.
    xcb_create_colormap(
        c, direct ? XCB_COLORMAP_ALLOC_ALL : XCB_COLORMAP_ALLOC_NONE, result.colormap, screen->root, chosen->id);
    if (direct)
        store_linear_ramp(c, result.colormap, *chosen);
    return result;
}

} // namespace form::x11
