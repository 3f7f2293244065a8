#include "backends/atspi/text_segments.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

using form::atspi::Boundary;
using form::atspi::Direction;
using form::atspi::Granularity;
using form::atspi::Segment;
using form::atspi::TextSegments;

// "ab c" then a hard break, then "d\U0001F600e": the emoji is two UTF-16 units but one character.
// As a window of width 3 would show it: lines "ab", "c", "d😀e".
const std::u16string text = u"ab c\r\nd\U0001F600e";
const std::vector<form::TextRange> lines { { 0, 2 }, { 3, 4 }, { 6, 10 } };
const std::vector<form::TextRange> words { { 0, 2 }, { 3, 4 }, { 6, 10 } };

TEST(TextSegments, CountsCharactersNotUtf16Units)
{
    TextSegments t(text, lines, words);
    EXPECT_EQ(t.length(), 9);
    EXPECT_EQ(t.character(7), std::optional<char32_t>(U'\U0001F600'));
    EXPECT_EQ(t.utf8({ 6, 9 }),
        "d\xF0\x9F\x98\x80"
        "e");
    EXPECT_EQ(t.string_at(6, Granularity::Line), (Segment { 6, 9 }));
}

TEST(TextSegments, RangesOutsideTheTextGiveNothing)
{
    TextSegments t(text, lines, words);
    EXPECT_EQ(t.range(0, -1), (Segment { 0, 9 }));
    EXPECT_EQ(t.range(9, 9), (Segment { 9, 9 }));
    for (auto [start, end] : { std::pair { -1, 3 }, { 5, 2 }, { 0, 10 }, { 10, -1 }, { INT_MIN, INT_MAX }, { 0, -2 } })
        EXPECT_FALSE(t.range(start, end)) << start << ".." << end;
    for (int offset : { -1, 9, INT_MAX })
        EXPECT_FALSE(t.character(offset)) << offset;
    for (int offset : { -1, 10, INT_MIN })
        EXPECT_FALSE(t.around(offset, Boundary::Char, Direction::At)) << offset;
    EXPECT_FALSE(t.around(0, static_cast<Boundary>(7), Direction::At));
    EXPECT_FALSE(t.string_at(10, Granularity::Word));
}

TEST(TextSegments, SegmentsAroundAnOffsetFollowTheBoundaryType)
{
    TextSegments t(text, lines, words);
    struct Case {
        int offset;
        Boundary boundary;
        Direction direction;
        Segment expected;
    };
    const Case cases[] = {
        { 1, Boundary::Char, Direction::At, { 1, 2 } },
        { 9, Boundary::Char, Direction::At, { 8, 9 } }, // at the end: the last one
        { 0, Boundary::Char, Direction::Before, { 0, 0 } },
        { 8, Boundary::Char, Direction::After, { 9, 9 } },
        // A word with the blanks after it, from one word's start to the next.
        { 1, Boundary::WordStart, Direction::At, { 0, 3 } },
        { 2, Boundary::WordStart, Direction::At, { 0, 3 } },
        { 4, Boundary::WordStart, Direction::At, { 3, 6 } },
        { 4, Boundary::WordStart, Direction::After, { 6, 9 } },
        { 7, Boundary::WordStart, Direction::Before, { 3, 6 } },
        // From one word's end to the next.
        { 3, Boundary::WordEnd, Direction::At, { 2, 4 } },
        { 0, Boundary::WordEnd, Direction::At, { 0, 2 } },
        // Lines as the window breaks them, each with what follows it up to the next.
        { 0, Boundary::LineStart, Direction::At, { 0, 3 } },
        { 3, Boundary::LineStart, Direction::At, { 3, 6 } },
        { 8, Boundary::LineStart, Direction::At, { 6, 9 } },
        { 6, Boundary::LineStart, Direction::Before, { 3, 6 } },
        { 0, Boundary::LineStart, Direction::Before, { 0, 0 } },
        { 7, Boundary::LineStart, Direction::After, { 9, 9 } },
        { 5, Boundary::LineEnd, Direction::At, { 4, 9 } },
        // Sentences go by the text's own line breaks.
        { 1, Boundary::SentenceStart, Direction::At, { 0, 6 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.around(c.offset, c.boundary, c.direction), std::optional<Segment>(c.expected))
            << "offset " << c.offset << " boundary " << static_cast<int>(c.boundary) << " direction "
            << static_cast<int>(c.direction);
    }
}

TEST(TextSegments, StringsAtAnOffsetAreWholeUnitsWithoutTheirBlanks)
{
    TextSegments t(text, lines, words);
    EXPECT_EQ(t.string_at(1, Granularity::Word), (Segment { 0, 2 }));
    EXPECT_EQ(t.string_at(2, Granularity::Word), (Segment { 3, 4 })); // on a blank: the next word
    EXPECT_EQ(t.string_at(4, Granularity::Line), (Segment { 6, 9 }));
    EXPECT_EQ(t.string_at(1, Granularity::Paragraph), (Segment { 0, 4 }));
    EXPECT_EQ(t.string_at(9, Granularity::Paragraph), (Segment { 6, 9 }));
    EXPECT_EQ(t.string_at(9, Granularity::Char), (Segment { 9, 9 }));

    TextSegments empty(u"", {}, {});
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.around(0, Boundary::LineStart, Direction::At), (Segment { 0, 0 }));
    EXPECT_EQ(empty.string_at(0, Granularity::Word), (Segment { 0, 0 }));
    EXPECT_EQ(empty.range(0, -1), (Segment { 0, 0 }));
}

} // namespace
