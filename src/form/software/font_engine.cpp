/*
 * Measures text and renders its glyphs with FreeType from a font held in memory. Each request
 * finds or opens the face for its pixel size, shapes the text into glyphs with pen positions, and
 * then reads off either the character ends or the glyph bitmaps. Pens stay in 26.6 fixed point and
 * are rounded only on the way out, so measuring and drawing agree and rounding errors do not add
 * up along a line.
 */
#include "form/software/font_engine.h"

#include "form/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace form::software {

namespace {

struct Shaped {
    unsigned glyph;
    std::size_t first; // the code unit it came from
    long pen;          // 26.6 pixels from the start of the text
};

// Shared by advances and bitmaps, so that a glyph is measured with the same hinting as it is
// drawn.
constexpr FT_Int32 load_flags = FT_LOAD_TARGET_LIGHT;

// To the nearest pixel, halves upward: 96 (1.5 pixels) gives 2, -96 gives -1.
int round_26_6(long value) { return static_cast<int>((value + 32) >> 6); }

} // namespace

struct FontEngine::Library {
    FT_Library library = nullptr;
    Library()
    {
        if (FT_Init_FreeType(&library) != 0)
            throw std::runtime_error("the text engine cannot start");
    }
    // This also discards any face still open, so every Sized must be destroyed before the Library.
    ~Library() { FT_Done_FreeType(library); }
};

// One face fixed at one pixel size, which is what lets the caches be keyed by glyph alone. The
// shaped text is scratch space that the next shape() overwrites.
struct FontEngine::Sized {
    double pixels = 0;
    FT_Face face = nullptr;
    bool has_kerning = false;
    FontMetrics metrics;
    std::unordered_map<unsigned, GlyphBitmap> bitmaps;
    std::unordered_map<unsigned, long> advances; // 26.6 pixels, by glyph
    std::vector<Shaped> shaped;

    ~Sized()
    {
        if (face)
            FT_Done_Face(face);
    }

    long advance(unsigned glyph)
    {
        auto found = advances.find(glyph);
        if (found != advances.end())
            return found->second;
        FT_Fixed value = 0; // 16.16 with FT_LOAD_NO_SCALE absent: pixels
        if (FT_Get_Advance(face, glyph, load_flags, &value) != 0)
            value = 0;
        // From 16.16 to 26.6 is a division by 1024, rounded: 7.5 pixels is 491520 and becomes 480.
        // A failed lookup is cached as 0 too.
        long result = static_cast<long>((value + 512) >> 10);
        advances.emplace(glyph, result);
        return result;
    }

    // Text of the manual is Latin: one glyph per character from the character map, its
    // advance, and the pair kerning the face carries. Each glyph keeps the code unit it came
    // from, a surrogate pair counting as one character.
    void shape(std::u16string_view text)
    {
        shaped.clear();
        unsigned previous = 0;
        long pen = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::size_t first = i;
            char32_t c = next_code_point(text, i);
            unsigned glyph = FT_Get_Char_Index(face, c);
            // Glyph 0 means the font lacks the character, and also marks the start of the text;
            // neither is kerned. The kerning moves this glyph's pen, and so the end of the
            // character before it: an advance of 480 with a kern of -32 puts the pen at 448, 7
            // pixels.
            if (has_kerning && previous && glyph) {
                FT_Vector kern {};
                if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern) == 0)
                    pen += kern.x;
            }
            shaped.push_back({ glyph, first, pen });
            pen += advance(glyph);
            previous = glyph;
        }
        m_end = pen;
    }
    long end() const { return m_end; }

    // The reference stays valid as the cache grows, since an unordered_map does not move its
    // elements on a rehash; glyphs() relies on this. A glyph that cannot be rendered is cached as
    // an empty bitmap.
    const GlyphBitmap& bitmap(unsigned glyph)
    {
        auto found = bitmaps.find(glyph);
        if (found != bitmaps.end())
            return found->second;
        GlyphBitmap bitmap;
        if (FT_Load_Glyph(face, glyph, load_flags) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& source = face->glyph->bitmap;
            bitmap.left = face->glyph->bitmap_left;
            bitmap.top = face->glyph->bitmap_top;
            bitmap.width = static_cast<int>(source.width);
            bitmap.height = static_cast<int>(source.rows);
            bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
            for (int y = 0; y < bitmap.height; ++y) {
                // FreeType's rows may be padded to a pitch wider than the glyph; the copy is
                // packed, width bytes to a row.
                const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
                std::copy(
                    row, row + bitmap.width, bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
            }
        }
        return bitmaps.emplace(glyph, std::move(bitmap)).first->second;
    }

private:
    long m_end = 0;
};

FontEngine::FontEngine(std::span<const std::uint8_t> face_data, Density density)
    : m_library(std::make_unique<Library>())
    , m_face_data(face_data)
    , m_density(density)
{
}

FontEngine::~FontEngine() = default;

FontEngine::Sized& FontEngine::sized(const FontSpec& font)
{
    double points = font.is_default() ? default_points : font.points;
    double pixels = m_density.points_to_pixels(points);
    for (auto& s : m_sizes) {
        // Exact comparison works because the same points and density compute the same double.
        if (s->pixels == pixels)
            return *s;
    }
    auto s = std::make_unique<Sized>();
    s->pixels = pixels;
    // FreeType does not copy the data, so the font bytes must outlive every face.
    if (FT_New_Memory_Face(
            m_library->library, m_face_data.data(), static_cast<FT_Long>(m_face_data.size()), 0, &s->face)
        != 0)
        throw std::runtime_error("the built-in font cannot be read");
    // At 72 dpi a point is a pixel, so the pixel size goes in as points, in 26.6: 13.333 becomes
    // 853.
    FT_Set_Char_Size(s->face, 0, static_cast<FT_F26Dot6>(std::lround(pixels * 64)), 72, 72);
    s->has_kerning = FT_HAS_KERNING(s->face);
    const FT_Size_Metrics& m = s->face->size->metrics;
    s->metrics.ascent = round_26_6(m.ascender);
    s->metrics.line_height = round_26_6(m.ascender - m.descender);
    FT_Fixed scale = m.y_scale;
    s->metrics.underline_offset = std::max(1, round_26_6(-FT_MulFix(s->face->underline_position, scale)));
    // At least one pixel, or the underline would vanish at small sizes.
    s->metrics.underline_thickness = std::max(1, round_26_6(FT_MulFix(s->face->underline_thickness, scale)));
    m_sizes.push_back(std::move(s));
    return *m_sizes.back();
}

FontMetrics FontEngine::metrics(const FontSpec& font) { return sized(font).metrics; }

void FontEngine::advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after)
{
    x_after.assign(text.size(), 0);
    if (text.empty())
        return;
    Sized& s = sized(font);
    s.shape(text);
    // A character ends where the next one starts; the last one at the end of the text.
    for (std::size_t g = 0; g < s.shaped.size(); ++g) {
        // Both halves of a surrogate pair get the same end, that of the whole character.
        long next = g + 1 < s.shaped.size() ? s.shaped[g + 1].pen : s.end();
        std::size_t last = g + 1 < s.shaped.size() ? s.shaped[g + 1].first : text.size();
        for (std::size_t i = s.shaped[g].first; i < last; ++i)
            x_after[i] = round_26_6(next);
    }
}

void FontEngine::glyphs(const FontSpec& font, std::u16string_view text, std::vector<PositionedGlyph>& out)
{
    out.clear();
    if (text.empty())
        return;
    Sized& s = sized(font);
    s.shape(text);
    // The bitmaps stay owned by the cache; the caller gets pointers that last no longer than the
    // engine.
    for (const Shaped& glyph : s.shaped)
        out.push_back({ &s.bitmap(glyph.glyph), round_26_6(glyph.pen) });
}

} // namespace form::software
