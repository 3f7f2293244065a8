#include "backends/software/font_engine.h"

#include "backends/software/baked_glyphs.h"
#include "backends/software/builtin_font.h"
#include "form/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
// FreeType's functions by their own names, from the library loaded when they are first called.
#include "backends/software/freetype_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace form::software {

namespace {

constexpr FT_Int32 load_flags = FT_LOAD_TARGET_LIGHT;

double pixels_of(Density density, const FontSpec& font)
{
    return density.points_to_pixels(font.is_default() ? FontEngine::default_points : font.points);
}

} // namespace

struct FontEngine::Library {
    FT_Library library = nullptr;
    Library()
    {
        posix::load_required<FreeType>();
        if (FT_Init_FreeType(&library) != 0)
            throw std::runtime_error("the text engine cannot start");
    }
    ~Library() { FT_Done_FreeType(library); }
};

struct FontEngine::Sized {
    // What a size is known by: two fonts that come to the same size are drawn alike. Not the
    // pixels as a double, which an i386 build may hold in a register wider than its memory, so
    // that a size just made was not found again and every frame made a new one.
    long char_size = 0; // 26.6 pixels per em
    FontEngine& engine;
    // The build's rasterisation of this size, taken before FreeType; FreeType's face is
    // opened only for what it does not hold.
    const baked::Size* baked = nullptr;
    FT_Face face = nullptr;
    bool has_kerning = false;
    FontMetrics metrics;
    std::unordered_map<unsigned, GlyphBitmap> bitmaps;
    std::unordered_map<unsigned, long> advances; // 26.6 pixels, by glyph
    std::vector<ShapedGlyph> shaped;             // the text shaped last where its caller keeps no glyphs

    // The manual's text is Latin: for the characters below 256 the baked glyph is looked up
    // once per size, not searched for in the baked tables per character and per pair. A slot
    // is the glyph's place in the size's baked glyphs.
    static constexpr std::uint16_t no_slot = 0xffff;
    struct Latin {
        std::uint16_t glyph = 0;
        std::uint16_t slot = no_slot;
    };
    std::array<Latin, 256> latin {};
    std::vector<std::uint32_t> kerning_from; // by slot: its first pair, one more at the end
    // The bitmaps made so far, by glyph up to the largest baked one, without hashing.
    std::vector<const GlyphBitmap*> made_bitmaps;

    explicit Sized(FontEngine& owner)
        : engine(owner)
    {
    }
    ~Sized()
    {
        if (face)
            FT_Done_Face(face);
    }

    // Only for a size the build baked.
    void index_baked()
    {
        const std::span<const baked::Glyph> glyphs = baked->glyphs;
        for (char32_t c = 0; c < latin.size(); ++c) {
            const baked::Character* known = engine.m_baked->find(c);
            const baked::Glyph* glyph = known ? baked->find(known->glyph) : nullptr;
            if (glyph)
                latin[c] = { known->glyph, static_cast<std::uint16_t>(glyph - glyphs.data()) };
        }
        // The pairs are in order of their left glyph, as the glyphs are.
        const std::span<const baked::Kerning> pairs = baked->kerning;
        kerning_from.assign(glyphs.size() + 1, static_cast<std::uint32_t>(pairs.size()));
        std::size_t k = 0;
        for (std::size_t slot = 0; slot < glyphs.size(); ++slot) {
            while (k < pairs.size() && pairs[k].left < glyphs[slot].glyph)
                ++k;
            kerning_from[slot] = static_cast<std::uint32_t>(k);
        }
        made_bitmaps.assign(glyphs.empty() ? 0 : glyphs.back().glyph + 1u, nullptr);
    }

    // The same figure as kerning() for two baked glyphs, from the few pairs of the left one.
    long baked_kerning(std::uint16_t left_slot, unsigned right) const
    {
        const unsigned left = baked->glyphs[left_slot].glyph;
        for (std::uint32_t k = kerning_from[left_slot]; k < kerning_from[left_slot + 1u]; ++k) {
            const baked::Kerning& pair = baked->kerning[k];
            if (pair.left == left && pair.right == right)
                return pair.x;
        }
        return 0;
    }

    void need_face()
    {
        if (!face)
            engine.open_face(this);
    }

    unsigned char_index(char32_t c)
    {
        if (const baked::Character* known = engine.m_baked ? engine.m_baked->find(c) : nullptr)
            return known->glyph;
        need_face();
        return FT_Get_Char_Index(face, c);
    }

    long kerning(unsigned left, unsigned right)
    {
        if (baked && baked->find(left) && baked->find(right))
            return baked->kerning_of(left, right);
        need_face();
        long x = 0;
        if (has_kerning) {
            FT_Vector kern {};
            if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &kern) == 0)
                x = kern.x;
        }
        return x;
    }

    long advance(unsigned glyph)
    {
        auto found = advances.find(glyph);
        if (found != advances.end())
            return found->second;
        if (const baked::Glyph* known = baked ? baked->find(glyph) : nullptr)
            return advances.emplace(glyph, known->advance).first->second;
        need_face();
        FT_Fixed value = 0; // 16.16 with FT_LOAD_NO_SCALE absent: pixels
        if (FT_Get_Advance(face, glyph, load_flags, &value) != 0)
            value = 0;
        long result = static_cast<long>((value + 512) >> 10);
        advances.emplace(glyph, result);
        return result;
    }

    // Text of the manual is Latin: one glyph per character from the character map, its
    // advance, and the pair kerning the face carries. Each glyph keeps the code unit it came
    // from, a surrogate pair counting as one character. Into the caller's vector, which may be
    // kept with the text, or into this size's own.
    void shape(std::u16string_view text, std::vector<ShapedGlyph>& out)
    {
        out.clear();
        out.reserve(text.size());
        unsigned previous = 0;
        std::uint16_t previous_slot = no_slot;
        long pen = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::size_t first = i;
            char32_t c = next_code_point(text, i);
            const std::uint16_t slot = c < latin.size() ? latin[c].slot : no_slot;
            const unsigned glyph = slot != no_slot ? latin[c].glyph : char_index(c);
            if (previous && glyph)
                pen += previous_slot != no_slot && slot != no_slot ? baked_kerning(previous_slot, glyph)
                                                                   : kerning(previous, glyph);
            out.push_back({ glyph, first, pen });
            pen += slot != no_slot ? baked->glyphs[slot].advance : advance(glyph);
            previous = glyph;
            previous_slot = slot;
        }
        m_end = pen;
    }
    long end() const { return m_end; }

    const GlyphBitmap& bitmap(unsigned glyph)
    {
        if (glyph < made_bitmaps.size() && made_bitmaps[glyph])
            return *made_bitmaps[glyph];
        const GlyphBitmap& made = make_bitmap(glyph);
        if (glyph < made_bitmaps.size())
            made_bitmaps[glyph] = &made; // the map keeps its elements in place
        return made;
    }

    const GlyphBitmap& make_bitmap(unsigned glyph)
    {
        auto found = bitmaps.find(glyph);
        if (found != bitmaps.end())
            return found->second;
        GlyphBitmap bitmap;
        if (const baked::Glyph* known = baked ? baked->find(glyph) : nullptr) {
            bitmap.left = known->left;
            bitmap.top = known->top;
            bitmap.width = known->width;
            bitmap.height = known->height;
            auto coverage
                = engine.m_baked->coverage.subspan(known->coverage, std::size_t { known->width } * known->height);
            bitmap.coverage.assign(coverage.begin(), coverage.end());
            return bitmaps.emplace(glyph, std::move(bitmap)).first->second;
        }
        need_face();
        if (FT_Load_Glyph(face, glyph, load_flags) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& source = face->glyph->bitmap;
            bitmap.left = face->glyph->bitmap_left;
            bitmap.top = face->glyph->bitmap_top;
            bitmap.width = static_cast<int>(source.width);
            bitmap.height = static_cast<int>(source.rows);
            bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
            for (int y = 0; y < bitmap.height; ++y) {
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
    : m_face_data(face_data)
    , m_density(density)
{
    // The baked glyphs are the built-in face's; any other face data is FreeType's alone.
    std::span<const std::uint8_t> builtin = builtin_font();
    if (face_data.data() == builtin.data() && face_data.size() == builtin.size())
        m_baked = &baked::tables();
}

FontEngine::~FontEngine() = default;

FontEngine::Sized& FontEngine::sized(const FontSpec& font)
{
    const long size = char_size(m_density, font);
    for (auto& s : m_sizes) {
        if (s->char_size == size)
            return *s;
    }
    auto s = std::make_unique<Sized>(*this);
    s->char_size = size;
    s->baked = m_baked ? m_baked->find_size(s->char_size) : nullptr;
    if (s->baked) {
        s->metrics = s->baked->metrics;
        s->index_baked();
    } else
        open_face(s.get());
    m_sizes.push_back(std::move(s));
    return *m_sizes.back();
}

long FontEngine::char_size(Density density, const FontSpec& font) { return std::lround(pixels_of(density, font) * 64); }

void FontEngine::open_face(Sized* s)
{
    if (!m_library)
        m_library = std::make_unique<Library>();
    if (FT_New_Memory_Face(
            m_library->library, m_face_data.data(), static_cast<FT_Long>(m_face_data.size()), 0, &s->face)
        != 0)
        throw std::runtime_error("the built-in font cannot be read");
    FT_Set_Char_Size(s->face, 0, static_cast<FT_F26Dot6>(s->char_size), 72, 72);
    s->has_kerning = FT_HAS_KERNING(s->face);
    const FT_Size_Metrics& m = s->face->size->metrics;
    s->metrics.ascent = round_26_6(m.ascender);
    s->metrics.line_height = round_26_6(m.ascender - m.descender);
    FT_Fixed scale = m.y_scale;
    s->metrics.underline_offset = std::max(1, round_26_6(-FT_MulFix(s->face->underline_position, scale)));
    s->metrics.underline_thickness = std::max(1, round_26_6(FT_MulFix(s->face->underline_thickness, scale)));
}

FontMetrics FontEngine::metrics(const FontSpec& font) { return sized(font).metrics; }

void FontEngine::advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after)
{
    x_after.assign(text.size(), 0);
    if (text.empty())
        return;
    Sized& s = sized(font);
    s.shape(text, s.shaped);
    advances_of(s.shaped, s.end(), text.size(), x_after);
}

void FontEngine::advances_of(
    std::span<const ShapedGlyph> shaped, long end, std::size_t length, std::vector<int>& x_after)
{
    x_after.assign(length, 0);
    // A character ends where the next one starts; the last one at the end of the text.
    for (std::size_t g = 0; g < shaped.size(); ++g) {
        long next = g + 1 < shaped.size() ? shaped[g + 1].pen : end;
        std::size_t last = g + 1 < shaped.size() ? shaped[g + 1].first : length;
        for (std::size_t i = shaped[g].first; i < last; ++i)
            x_after[i] = round_26_6(next);
    }
}

void FontEngine::glyphs(const FontSpec& font, std::u16string_view text, std::vector<PositionedGlyph>& out)
{
    out.clear();
    if (text.empty())
        return;
    Sized& s = sized(font);
    s.shape(text, s.shaped);
    positioned(s, s.shaped, 0, out);
}

void FontEngine::positioned(
    const FontSpec& font, std::span<const ShapedGlyph> shaped, long origin, std::vector<PositionedGlyph>& out)
{
    out.clear();
    if (!shaped.empty())
        positioned(sized(font), shaped, origin, out);
}

void FontEngine::positioned(
    Sized& s, std::span<const ShapedGlyph> shaped, long origin, std::vector<PositionedGlyph>& out)
{
    out.reserve(out.size() + shaped.size());
    for (const ShapedGlyph& glyph : shaped)
        out.push_back({ &s.bitmap(glyph.glyph), round_26_6(glyph.pen - origin) });
}

long FontEngine::shape(const FontSpec& font, std::u16string_view text, std::vector<ShapedGlyph>& out)
{
    Sized& s = sized(font);
    s.shape(text, out);
    return s.end();
}

const GlyphBitmap& FontEngine::bitmap(const FontSpec& font, unsigned glyph) { return sized(font).bitmap(glyph); }

} // namespace form::software
