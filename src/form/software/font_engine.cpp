#include "form/software/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace form::software {

namespace {

constexpr FT_Int32 load_flags = FT_LOAD_TARGET_LIGHT;

int round_26_6(long value) { return static_cast<int>((value + 32) >> 6); }

} // namespace

struct FontEngine::Library {
    FT_Library library = nullptr;
    Library()
    {
        if (FT_Init_FreeType(&library) != 0)
            throw std::runtime_error("the text engine cannot start");
    }
    ~Library() { FT_Done_FreeType(library); }
};

struct FontEngine::Sized {
    double pixels = 0;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    FontMetrics metrics;
    std::unordered_map<unsigned, GlyphBitmap> bitmaps;

    ~Sized()
    {
        if (buffer)
            hb_buffer_destroy(buffer);
        if (font)
            hb_font_destroy(font); // releases the face it references
        else if (face)
            FT_Done_Face(face);
    }

    void shape(std::u16string_view text)
    {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
            0, static_cast<int>(text.size()));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
        hb_shape(font, buffer, nullptr, 0);
    }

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
                const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
                std::copy(row, row + bitmap.width, bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
            }
        }
        return bitmaps.emplace(glyph, std::move(bitmap)).first->second;
    }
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
        if (s->pixels == pixels)
            return *s;
    }
    auto s = std::make_unique<Sized>();
    s->pixels = pixels;
    if (FT_New_Memory_Face(m_library->library, m_face_data.data(), static_cast<FT_Long>(m_face_data.size()), 0, &s->face)
        != 0)
        throw std::runtime_error("the built-in font cannot be read");
    FT_Set_Char_Size(s->face, 0, static_cast<FT_F26Dot6>(std::lround(pixels * 64)), 72, 72);
    s->font = hb_ft_font_create_referenced(s->face);
    hb_ft_font_set_load_flags(s->font, load_flags);
    // hb_ft_font_create_referenced took its own reference; drop ours so the font owns the face.
    FT_Done_Face(s->face);
    s->buffer = hb_buffer_create();
    const FT_Size_Metrics& m = s->face->size->metrics;
    s->metrics.ascent = round_26_6(m.ascender);
    s->metrics.line_height = round_26_6(m.ascender - m.descender);
    FT_Fixed scale = m.y_scale;
    s->metrics.underline_offset = std::max(1, round_26_6(-FT_MulFix(s->face->underline_position, scale)));
    s->metrics.underline_thickness = std::max(1, round_26_6(FT_MulFix(s->face->underline_thickness, scale)));
    m_sizes.push_back(std::move(s));
    return *m_sizes.back();
}

FontMetrics FontEngine::metrics(const FontSpec& font) { return sized(font).metrics; }

void FontEngine::advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after)
{
    x_after.assign(text.size(), -1);
    if (text.empty())
        return;
    Sized& s = sized(font);
    s.shape(text);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(s.buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(s.buffer, &count);
    long pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        pen += pos[i].x_advance;
        if (info[i].cluster < text.size())
            x_after[info[i].cluster] = round_26_6(pen);
    }
    int current = 0;
    for (int& x : x_after) {
        if (x < current)
            x = current; // inside a cluster, or no glyph of its own
        current = x;
    }
}

void FontEngine::glyphs(const FontSpec& font, std::u16string_view text, std::vector<PositionedGlyph>& out)
{
    out.clear();
    if (text.empty())
        return;
    Sized& s = sized(font);
    s.shape(text);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(s.buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(s.buffer, &count);
    long pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        const GlyphBitmap& bitmap = s.bitmap(info[i].codepoint);
        out.push_back({ &bitmap, round_26_6(pen + pos[i].x_offset), -round_26_6(pos[i].y_offset) });
        pen += pos[i].x_advance;
    }
}

} // namespace form::software
