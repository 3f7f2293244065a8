// Rasterises the built-in face with the program's own font engine, before there are baked glyphs
// to take, and writes the glyphs as C++ tables for the program (backends/software/baked_glyphs.h):
//   bake_glyphs OUTPUT.cpp
// Baked are printable ASCII and every character of both editions' texts, at every size the
// labels of the window and of the message box use, at the densities most screens have. The
// output depends on nothing but the face and the texts: everything is written in sorted order.

#include "backends/software/builtin_font.h"
#include "backends/software/font_engine.h"
#include "editions/text_set.h"
#include "form/message_form.h"
#include "form/utf8.h"
#include "viewer/form1.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using form::software::FontEngine;

constexpr int densities[] = { 96, 120, 144, 192 };

// Every font a label of the window or of the message box is designed with.
std::vector<form::FontSpec> label_fonts()
{
    std::vector<form::FontSpec> fonts;
    auto add = [&fonts](const form::Form& form) {
        for (const auto& control : form.controls()) {
            if (const auto* label = dynamic_cast<const form::Label*>(control.get()))
                fonts.push_back(label->font());
        }
    };
    for (const editions::TextSet* texts : { &editions::english, &editions::german }) {
        viewer::Form1 window(*texts);
        add(window.form());
    }
    add(*form::make_message_form({ u"", u"" }));
    return fonts;
}

std::set<char32_t> baked_characters()
{
    std::set<char32_t> characters;
    for (char32_t c = 0x20; c < 0x7f; ++c)
        characters.insert(c);
    auto add = [&characters](std::u16string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            characters.insert(form::next_code_point(text, i));
    };
    for (const editions::TextSet* texts : { &editions::english, &editions::german }) {
        add(texts->window_caption);
        for (std::u16string_view caption : texts->topic_captions)
            add(caption);
        add(texts->next_caption);
        add(texts->previous_caption);
        add(texts->footer_caption);
        add(texts->startup_body);
        for (const editions::PageText& page : texts->pages) {
            add(page.heading);
            add(page.body);
        }
    }
    return characters;
}

std::u16string text_of(std::initializer_list<char32_t> characters)
{
    std::u16string text;
    for (char32_t c : characters)
        form::append_utf16(text, c);
    return text;
}

struct BakedSize {
    form::FontMetrics metrics;
    std::map<unsigned, const form::software::GlyphBitmap*> bitmaps;
    std::map<unsigned, long> advances;
    std::map<std::pair<unsigned, unsigned>, long> kerning; // non-zero only
};

// The figures FreeType gives for the characters at one size, through the engine's own shaping.
BakedSize bake_size(FontEngine& engine, const form::FontSpec& font, const std::map<char32_t, unsigned>& glyph_of)
{
    BakedSize size;
    size.metrics = engine.metrics(font);
    std::map<unsigned, char32_t> character_of; // one character for each glyph
    std::vector<form::software::ShapedGlyph> shaped;
    for (auto [c, glyph] : glyph_of) {
        character_of.emplace(glyph, c);
        size.advances[glyph] = engine.shape(font, text_of({ c }), shaped);
        size.bitmaps[glyph] = &engine.bitmap(font, glyph);
    }
    for (auto [left, left_character] : character_of) {
        for (auto [right, right_character] : character_of) {
            engine.shape(font, text_of({ left_character, right_character }), shaped);
            long x = shaped.at(1).pen - size.advances[left];
            if (x != 0)
                size.kerning[{ left, right }] = x;
        }
    }
    return size;
}

// Every figure is a braced literal, which may not narrow: one that does not fit its field fails to
// compile rather than being cut.
void write_tables(
    std::ostream& out, const std::map<char32_t, unsigned>& glyph_of, const std::map<long, BakedSize>& sizes)
{
    out << "// Made by tools/bake_glyphs.cpp from the built-in face at build time; not to be edited.\n"
           "#include \"backends/software/baked_glyphs.h\"\n\n"
           "namespace form::software::baked {\n\nnamespace {\n\n"
           "constexpr Character characters[] = {\n";
    for (auto [c, glyph] : glyph_of)
        out << "    { 0x" << std::hex << static_cast<unsigned long>(c) << std::dec << ", " << glyph << " },\n";
    out << "};\n\n";

    std::vector<std::uint8_t> coverage;
    for (const auto& [char_size, size] : sizes) {
        out << "constexpr Glyph glyphs_" << char_size << "[] = {\n";
        for (auto [glyph, bitmap] : size.bitmaps) {
            out << "    { " << glyph << ", " << bitmap->left << ", " << bitmap->top << ", " << bitmap->width << ", "
                << bitmap->height << ", " << size.advances.at(glyph) << ", " << coverage.size() << " },\n";
            coverage.insert(coverage.end(), bitmap->coverage.begin(), bitmap->coverage.end());
        }
        out << "};\n\n";
        if (!size.kerning.empty()) {
            out << "constexpr Kerning kerning_" << char_size << "[] = {\n";
            for (auto [pair, x] : size.kerning)
                out << "    { " << pair.first << ", " << pair.second << ", " << x << " },\n";
            out << "};\n\n";
        }
    }

    out << "constexpr std::uint8_t coverage[] = {";
    for (std::size_t i = 0; i < coverage.size(); ++i)
        out << (i % 24 == 0 ? "\n    " : " ") << unsigned { coverage[i] } << ",";
    out << "\n};\n\n";

    out << "constexpr Size sizes[] = {\n";
    for (const auto& [char_size, size] : sizes) {
        const form::FontMetrics& m = size.metrics;
        out << "    { " << char_size << ",\n        { .ascent = " << m.ascent << ", .line_height = " << m.line_height
            << ", .underline_offset = " << m.underline_offset << ", .underline_thickness = " << m.underline_thickness
            << " },\n        glyphs_" << char_size << ", ";
        if (size.kerning.empty())
            out << "{} },\n";
        else
            out << "kerning_" << char_size << " },\n";
    }
    out << "};\n\n"
           "constexpr Tables baked { characters, sizes, coverage };\n\n"
           "} // namespace\n\n"
           "const Tables& tables() { return baked; }\n\n"
           "} // namespace form::software::baked\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: bake_glyphs OUTPUT.cpp\n";
        return 2;
    }
    std::set<char32_t> characters = baked_characters();
    std::vector<form::FontSpec> fonts = label_fonts();

    // Each size once, however many densities and point sizes come to it; engines by density.
    std::map<int, std::unique_ptr<FontEngine>> engines;
    std::map<long, std::pair<FontEngine*, form::FontSpec>> size_sources;
    for (int dpi : densities) {
        auto& engine = engines[dpi];
        engine = std::make_unique<FontEngine>(form::software::builtin_font(), form::Density(dpi));
        for (const form::FontSpec& font : fonts)
            size_sources.emplace(FontEngine::char_size(form::Density(dpi), font), std::pair { engine.get(), font });
    }

    // The character map is the face's, the same at every size.
    std::map<char32_t, unsigned> glyph_of;
    std::vector<form::software::ShapedGlyph> shaped;
    auto& [first_engine, first_font] = size_sources.begin()->second;
    for (char32_t c : characters) {
        first_engine->shape(first_font, text_of({ c }), shaped);
        glyph_of[c] = shaped.at(0).glyph;
    }

    std::map<long, BakedSize> sizes;
    for (auto& [char_size, source] : size_sources)
        sizes[char_size] = bake_size(*source.first, source.second, glyph_of);

    std::ostringstream text;
    write_tables(text, glyph_of, sizes);
    // Written whole or not at all, so that a failed run leaves no tables for the next build.
    std::filesystem::path output = argv[1];
    std::filesystem::path partial = output;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary);
        file << text.str();
        if (!file) {
            std::cerr << "bake_glyphs: cannot write " << partial << "\n";
            return 1;
        }
    }
    std::filesystem::rename(partial, output);
    return 0;
}
