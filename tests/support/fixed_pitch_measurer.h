#pragma once

#include "form/painter.h"

// Every code unit is `advance` pixels wide, so expected line breaks can be worked out by hand.
class FixedPitchMeasurer : public form::TextMeasurer {
public:
    explicit FixedPitchMeasurer(int advance = 5, int line_height = 10, int ascent = 8)
        : m_advance(advance)
        , m_line_height(line_height)
        , m_ascent(ascent)
    {
    }
    form::FontMetrics metrics(const form::FontSpec&) override { return { m_ascent, m_line_height, 1, 1 }; }
    void advances(const form::FontSpec&, std::u16string_view text, std::vector<int>& x_after) override
    {
        x_after.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            x_after[i] = static_cast<int>(i + 1) * m_advance;
    }

private:
    int m_advance;
    int m_line_height;
    int m_ascent;
};
