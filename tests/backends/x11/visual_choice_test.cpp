/*
 * Runs best_visual over a table of screens, each a list of candidates with the id of the default,
 * and compares the id it picks. A usable default wins even over a richer visual; otherwise the
 * rest are ranked, and the answer is empty when none fits.
 */
#include "backends/x11/visual.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using form::x11::VisualCandidate;

constexpr std::uint8_t true_colour = XCB_VISUAL_CLASS_TRUE_COLOR;
constexpr std::uint8_t direct_colour = XCB_VISUAL_CLASS_DIRECT_COLOR;
constexpr std::uint8_t palette = XCB_VISUAL_CLASS_PSEUDO_COLOR;

TEST(VisualChoice, TheDefaultWhereItFitsElseTheBestOtherElseNone)
{
    const VisualCandidate native { 1, true_colour, 24, 32, 0xff0000, 0xff00, 0xff };
    const VisualCandidate direct24 { 2, direct_colour, 24, 32, 0xff0000, 0xff00, 0xff };
    // The masks give 5, 6 and 5 bits, fewer levels than the 8 of each channel in bgr.
    const VisualCandidate rgb16 { 3, true_colour, 16, 16, 0xf800, 0x7e0, 0x1f };
    const VisualCandidate argb { 4, true_colour, 32, 32, 0xff0000, 0xff00, 0xff };
    // The masks of native with the outer two swapped. It still beats direct24 and argb, which have
    // native's masks, so class and depth outrank channel order.
    const VisualCandidate bgr { 5, true_colour, 24, 32, 0xff, 0xff00, 0xff0000 };
    const VisualCandidate pseudo8 { 6, palette, 8, 8, 0, 0, 0 };
    // TrueColor, yet refused: its masks hold just 3, 3 and 2 bits.
    const VisualCandidate rgb332 { 7, true_colour, 8, 8, 0x7, 0x38, 0xc0 };
    const VisualCandidate packed24 { 8, true_colour, 24, 24, 0xff0000, 0xff00, 0xff };
    struct Case {
        const char* what;
        std::vector<VisualCandidate> visuals;
        std::uint32_t default_id;
        std::optional<std::uint32_t> expected;
    };
    const Case cases[] = {
        { "a 16-bit default", { rgb16, native }, 3, 3 },
        { "a DirectColor default", { native, direct24 }, 2, 2 },
        { "a palette default: the layout of the back buffer first", { pseudo8, rgb16, native, argb }, 6, 1 },
        { "a palette default: the most levels next", { pseudo8, rgb16, bgr }, 6, 5 },
        { "TrueColor before DirectColor", { pseudo8, direct24, bgr }, 6, 5 },
        { "24 bits before 32 with alpha", { pseudo8, argb, bgr }, 6, 5 },
        { "24-bit pixels of three bytes", { pseudo8, packed24 }, 6, 8 },
        { "an 8-bit screen: nothing fits", { pseudo8, rgb332 }, 6, std::nullopt },
    };
    for (const Case& c : cases) {
        auto chosen = form::x11::best_visual(c.visuals, c.default_id);
        // Compares optionals, so a missing choice is a mismatch and is not dereferenced.
        EXPECT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, c.expected) << c.what;
    }
}

} // namespace
