#pragma once

#include "form/accessibility.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A label's text the way AT-SPI's Text interface reads it: offsets count characters (code points,
// not UTF-16 units), and the text is cut into characters, words, lines and paragraphs at the
// boundaries the window shows. Nothing here knows D-Bus, so the request handling's edge cases are
// checked in memory. An offset or range outside the text gives no segment, which the caller turns
// into the protocol's error.
namespace form::atspi {

// AT-SPI's boundary types (GetTextAtOffset and its neighbours) and granularities
// (GetStringAtOffset), by their protocol numbers.
enum class Boundary {
    Char = 0,
    WordStart = 1,
    WordEnd = 2,
    SentenceStart = 3,
    SentenceEnd = 4,
    LineStart = 5,
    LineEnd = 6
};
enum class Granularity { Char = 0, Word = 1, Sentence = 2, Line = 3, Paragraph = 4 };
enum class Direction { Before, At, After };

struct Segment {
    int start = 0; // characters
    int end = 0;
    friend bool operator==(const Segment&, const Segment&) = default;
};

class TextSegments {
public:
    TextSegments(std::u16string_view text, const std::vector<TextRange>& lines, const std::vector<TextRange>& words);

    int length() const { return static_cast<int>(m_chars.size()); }
    // end == -1 reads to the end; any other range must lie inside the text, start <= end.
    std::optional<Segment> range(int start, int end) const;
    std::string utf8(Segment segment) const;
    std::optional<char32_t> character(int offset) const;

    std::optional<Segment> around(int offset, Boundary boundary, Direction direction) const;
    std::optional<Segment> string_at(int offset, Granularity granularity) const;

private:
    int char_of(int utf16) const { return m_char_of_unit[static_cast<std::size_t>(utf16)]; }
    std::vector<int> boundaries(Boundary boundary) const;

    std::vector<char32_t> m_chars;
    std::vector<int> m_char_of_unit;   // UTF-16 index (0..size) to character index
    std::vector<Segment> m_lines;      // the window's lines, without their breaks
    std::vector<Segment> m_words;      // runs of non-blank characters
    std::vector<Segment> m_paragraphs; // the text between hard line breaks
};

} // namespace form::atspi
