/*
 * Turns a text's UTF-16 units into an array of code points and a map from unit to character index,
 * then keeps lines, words and paragraphs as character segments. The constructor does all the
 * converting; the queries only read its results. around() cuts the whole text at sorted
 * boundaries, so its segments leave no gaps, while string_at() searches the stored segments, which
 * may have blanks or breaks between them.
 */
#include "backends/atspi/text_segments.h"

#include "form/utf8.h"

#include <algorithm>

namespace form::atspi {

namespace {

bool is_break(char32_t c) { return c == U'\r' || c == U'\n'; }

// The segment of a sorted list of boundaries (holding 0 and the length) that holds the offset;
// at the very end, the last segment.
std::optional<Segment> segment_around(const std::vector<int>& b, int offset, int length, Direction direction)
{
    if (offset < 0 || offset > length)
        return std::nullopt;
    // The boundaries hold 0 and the length without duplicates, so fewer than two means an empty
    // text.
    if (b.size() < 2)
        return Segment { 0, 0 };
    // upper_bound finds the first boundary past the offset, so the one before it starts the
    // segment: in {0, 4, 9}, offset 4 gives k = 1, the segment 4 to 9. Offset 9 gives k = 2, which
    // starts nothing, and the next line brings it back to 1.
    auto k = static_cast<int>(std::upper_bound(b.begin(), b.end(), offset) - b.begin()) - 1;
    k = std::min(k, static_cast<int>(b.size()) - 2);
    k += direction == Direction::Before ? -1 : direction == Direction::After ? 1 : 0;
    if (k < 0)
        return Segment { 0, 0 };
    if (k > static_cast<int>(b.size()) - 2)
        return Segment { length, length };
    return Segment { b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(k) + 1] };
}

} // namespace

TextSegments::TextSegments(
    std::u16string_view text, const std::vector<TextRange>& lines, const std::vector<TextRange>& words)
{
    // One entry more than there are units, so that a range ending at the text's size converts too.
    m_char_of_unit.resize(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t first = i;
        char32_t c = next_code_point(text, i);
        // Both halves of a surrogate pair map to the same character: "a", a pair and "b" fill the
        // map with 0, 1, 1, 2, then 3 for the end.
        for (std::size_t u = first; u <= i; ++u)
            m_char_of_unit[u] = static_cast<int>(m_chars.size());
        m_chars.push_back(c);
    }
    m_char_of_unit[text.size()] = static_cast<int>(m_chars.size());
    auto convert = [this, &text](const std::vector<TextRange>& ranges, std::vector<Segment>& out) {
        for (TextRange r : ranges) {
            if (r.start >= 0 && r.start <= r.end && static_cast<std::size_t>(r.end) <= text.size())
                out.push_back({ char_of(r.start), char_of(r.end) });
        }
    };
    convert(lines, m_lines);
    convert(words, m_words);
    int start = 0;
    // Goes one step past the last character to store what follows the last break, even when empty:
    // "a\r\nb" gives 0-1 and 3-4, "a\n" gives 0-1 and 2-2.
    for (int i = 0; i <= length(); ++i) {
        if (i == length() || is_break(m_chars[static_cast<std::size_t>(i)])) {
            m_paragraphs.push_back({ start, i });
            bool crlf = i + 1 < length() && m_chars[static_cast<std::size_t>(i)] == U'\r'
                && m_chars[static_cast<std::size_t>(i) + 1] == U'\n';
            i += crlf ? 1 : 0;
            start = i + 1;
        }
    }
}

std::optional<Segment> TextSegments::range(int start, int end) const
{
    if (end == -1)
        end = length();
    if (start < 0 || start > end || end > length())
        return std::nullopt;
    return Segment { start, end };
}

std::string TextSegments::utf8(Segment segment) const
{
    std::string out;
    for (int i = segment.start; i < segment.end; ++i)
        append_utf8(out, m_chars[static_cast<std::size_t>(i)]);
    return out;
}

std::optional<char32_t> TextSegments::character(int offset) const
{
    if (offset < 0 || offset >= length())
        return std::nullopt;
    return m_chars[static_cast<std::size_t>(offset)];
}

std::vector<int> TextSegments::boundaries(Boundary boundary) const
{
    // With 0 and the length always added, blanks belong to a segment too: for "ab cd", word starts
    // give {0, 3, 5} and word ends {0, 2, 5}.
    std::vector<int> b { 0 };
    auto add = [&](const std::vector<Segment>& segments, bool starts) {
        for (Segment s : segments)
            b.push_back(starts ? s.start : s.end);
    };
    switch (boundary) {
    case Boundary::Char:
        for (int i = 1; i <= length(); ++i)
            b.push_back(i);
        break;
    case Boundary::WordStart: add(m_words, true); break;
    case Boundary::WordEnd: add(m_words, false); break;
    case Boundary::SentenceStart: add(m_paragraphs, true); break;
    case Boundary::SentenceEnd: add(m_paragraphs, false); break;
    case Boundary::LineStart: add(m_lines, true); break;
    case Boundary::LineEnd: add(m_lines, false); break;
    }
    b.push_back(length());
    std::sort(b.begin(), b.end());
    b.erase(std::unique(b.begin(), b.end()), b.end());
    return b;
}

std::optional<Segment> TextSegments::around(int offset, Boundary boundary, Direction direction) const
{
    // A number cast to the enum may name no boundary; unchecked, it would pass through the switch
    // and return the whole text.
    if (static_cast<int>(boundary) < 0 || static_cast<int>(boundary) > static_cast<int>(Boundary::LineEnd))
        return std::nullopt;
    return segment_around(boundaries(boundary), offset, length(), direction);
}

std::optional<Segment> TextSegments::string_at(int offset, Granularity granularity) const
{
    if (offset < 0 || offset > length())
        return std::nullopt;
    auto containing = [offset, this](const std::vector<Segment>& segments) -> std::optional<Segment> {
        // The unit that holds the offset, or else the next one, or else the last.
        for (Segment s : segments) {
            // For the words of "ab cd", offset 2 is the blank and gives 3-5; offset 5, the text's
            // end, still gives 3-5.
            if (offset < s.end || (offset == s.end && offset == length()))
                return s;
        }
        return segments.empty() ? Segment { length(), length() } : segments.back();
    };
    switch (granularity) {
    case Granularity::Char: return offset < length() ? Segment { offset, offset + 1 } : Segment { offset, offset };
    case Granularity::Word: return containing(m_words);
    case Granularity::Line: return containing(m_lines);
    case Granularity::Sentence:
    case Granularity::Paragraph: return containing(m_paragraphs);
    }
    return std::nullopt;
}

} // namespace form::atspi
