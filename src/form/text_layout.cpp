#include "form/text_layout.h"

namespace form {

namespace {

bool is_break(char16_t c) { return c == u'\r' || c == u'\n'; }

// Splits one hard line (no line breaks inside) into the lines that fit `width`.
class LineBreaker {
public:
    LineBreaker(std::u16string_view line, const std::vector<int>& x_after)
        : m_line(line)
        , m_x_after(x_after)
    {
    }

    int x_before(std::size_t i) const { return i == 0 ? 0 : m_x_after[i - 1]; }
    int span_width(std::size_t begin, std::size_t end) const
    {
        return end <= begin ? 0 : m_x_after[end - 1] - x_before(begin);
    }

    // Returns the end of the line that starts at `begin`, and where the next line starts.
    std::pair<std::size_t, std::size_t> next(std::size_t begin, int width) const
    {
        std::size_t n = m_line.size();
        if (span_width(begin, n) <= width)
            return { n, n };
        // The last space at which the text before it still fits.
        std::size_t best_break = std::u16string_view::npos;
        for (std::size_t i = begin + 1; i < n; ++i) {
            if (m_line[i] != u' ' || m_line[i - 1] == u' ')
                continue;
            if (span_width(begin, i) > width)
                break;
            best_break = i;
        }
        if (best_break != std::u16string_view::npos) {
            std::size_t resume = best_break;
            while (resume < n && m_line[resume] == u' ')
                ++resume;
            return { best_break, resume };
        }
        // One word wider than the rectangle: take as many characters as fit, at least one.
        std::size_t end = begin + 1;
        while (end < n && span_width(begin, end + 1) <= width)
            ++end;
        return { end, end };
    }

private:
    std::u16string_view m_line;
    const std::vector<int>& m_x_after;
};

} // namespace

std::vector<LaidOutLine> lay_out_text(
    std::u16string_view text, const FontSpec& font, Alignment alignment, PixelRect rect, TextMeasurer& measurer)
{
    std::vector<LaidOutLine> lines;
    if (rect.empty() || text.empty())
        return lines;
    FontMetrics metrics = measurer.metrics(font);
    int line_height = metrics.line_height > 0 ? metrics.line_height : 1;
    int width = rect.width();
    int top = rect.top;
    std::vector<int> x_after;

    auto emit = [&](std::u16string_view piece, int piece_width) {
        int x = rect.left;
        if (alignment == Alignment::Centre)
            x += (width - piece_width) / 2;
        lines.push_back({ piece, x, top + metrics.ascent, piece_width });
        top += line_height;
    };

    std::size_t pos = 0;
    while (top < rect.bottom) {
        std::size_t end = pos;
        while (end < text.size() && !is_break(text[end]))
            ++end;
        std::u16string_view hard_line = text.substr(pos, end - pos);
        if (hard_line.empty()) {
            emit(hard_line, 0);
        } else {
            measurer.advances(font, hard_line, x_after);
            LineBreaker breaker(hard_line, x_after);
            std::size_t begin = 0;
            while (begin < hard_line.size() && top < rect.bottom) {
                auto [line_end, resume] = breaker.next(begin, width);
                emit(hard_line.substr(begin, line_end - begin), breaker.span_width(begin, line_end));
                begin = resume;
            }
        }
        if (end >= text.size())
            break;
        // CR LF is one break; a lone CR or LF counts as one too.
        pos = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
        if (pos >= text.size()) {
            break; // a trailing break starts no visible line
        }
    }
    return lines;
}

} // namespace form
