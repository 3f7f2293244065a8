/*
 * Tests line breaking and line placement with a fixed-pitch measurer, so that expected results can
 * be counted by hand. laid_out() turns a case's size in characters and lines into pixels, runs
 * lay_out_text() and keeps just the text of each line, which the parameterised suite compares. The
 * geometry tests look at x, baseline and width directly.
 */
#include "form/text_layout.h"
#include "support/fixed_pitch_measurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using form::Alignment;
using form::PixelRect;

struct LayoutCase {
    const char* what;
    std::u16string text;
    int width_in_chars;  // the rectangle's width, in 5-pixel characters
    int height_in_lines; // its height, in 10-pixel lines
    std::vector<std::u16string> lines;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }

std::vector<std::u16string> laid_out(const LayoutCase& c, Alignment alignment = Alignment::Left)
{
    FixedPitchMeasurer measurer;
    // The rectangle starts away from the origin, so a layout that took right or bottom for a width
    // or height would break or cut lines in the wrong place. A case 7 wide and 3 high gives { 10,
    // 20, 45, 50 }.
    PixelRect rect { 10, 20, 10 + c.width_in_chars * 5, 20 + c.height_in_lines * 10 };
    std::vector<std::u16string> out;
    for (const auto& line : form::lay_out_text(c.text, {}, alignment, rect, measurer))
        out.emplace_back(line.text);
    return out;
}

class TextLayout : public testing::TestWithParam<LayoutCase> { };

TEST_P(TextLayout, BreaksLinesAsALabelShowsThem)
{
    EXPECT_EQ(laid_out(GetParam()), GetParam().lines) << GetParam().what;
}

// Widths count characters: "abc def ghi" in a width of 8 breaks after "abc def", which takes 7, as
// the next word would bring it to 11. A height of 0 yields no lines at all.
INSTANTIATE_TEST_SUITE_P(Cases, TextLayout,
    testing::Values(LayoutCase { "fits on one line", u"abc def", 7, 3, { u"abc def" } },
        LayoutCase { "breaks at the last space that fits", u"abc def ghi", 8, 3, { u"abc def", u"ghi" } },
        LayoutCase { "a word exactly filling the width stays", u"abcd efgh", 4, 3, { u"abcd", u"efgh" } },
        LayoutCase { "spaces at a break are dropped", u"ab   cd", 3, 3, { u"ab", u"cd" } },
        LayoutCase { "leading blanks of a paragraph are kept", u" ab cd", 9, 3, { u" ab cd" } },
        LayoutCase { "trailing blank of a paragraph that fits is kept", u"ab ", 9, 3, { u"ab " } },
        LayoutCase { "CR LF starts a new line", u"ab\r\ncd", 9, 3, { u"ab", u"cd" } },
        LayoutCase { "a blank line is an empty line", u"ab\r\n\r\ncd", 9, 3, { u"ab", u"", u"cd" } },
        LayoutCase { "a final CR LF starts no line", u"ab\r\ncd\r\n", 9, 3, { u"ab", u"cd" } },
        LayoutCase { "lone CR and LF break too", u"a\rb\nc", 9, 3, { u"a", u"b", u"c" } },
        LayoutCase { "a word wider than the label is split, never lost", u"abcdefg", 3, 3, { u"abc", u"def", u"g" } },
        LayoutCase { "lines below the bottom edge are cut off", u"a\r\nb\r\nc\r\nd", 9, 2, { u"a", u"b" } },
        LayoutCase { "a label with no height shows nothing", u"a\r\nb", 9, 0, {} },
        LayoutCase { "empty caption", u"", 9, 3, {} }));

TEST(TextLayoutGeometry, CentresEachLineOnItsOwnAndStacksLinesFromTheTop)
{
    FixedPitchMeasurer measurer(5, 10, 8);
    PixelRect rect { 100, 50, 150, 75 }; // 50 wide, two and a half lines high
    auto lines = form::lay_out_text(u"abcd\r\nab", {}, Alignment::Centre, rect, measurer);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x, 100 + (50 - 20) / 2);
    EXPECT_EQ(lines[1].x, 100 + (50 - 10) / 2);
    EXPECT_EQ(lines[0].baseline, 58);
    EXPECT_EQ(lines[1].baseline, 68);
    EXPECT_EQ(lines[0].width, 20);

    auto left = form::lay_out_text(u"abcd", {}, Alignment::Left, rect, measurer);
    EXPECT_EQ(left[0].x, 100);
}

TEST(TextLayoutGeometry, AHalfVisibleLineAtTheBottomIsLaidOutSoItCanBeClipped)
{
    FixedPitchMeasurer measurer(5, 10, 8);
    // A line is kept if its top lies above the bottom edge: tops are at 0, 10 and 20, and the
    // fourth line would start at 30.
    auto lines = form::lay_out_text(u"a\r\nb\r\nc\r\nd", {}, Alignment::Left, { 0, 0, 50, 25 }, measurer);
    EXPECT_EQ(lines.size(), 3u); // the third line starts at 20, inside the 25-pixel label
}

} // namespace
