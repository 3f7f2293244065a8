// Rasterises a face with the program's own font engine, before there are baked glyphs to take,
// and writes the glyphs as C++ tables for the programs (backends/software/baked_glyphs.h):
//   bake_glyphs FACE.ttf OUTPUT.cpp CHARACTERS...
// FACE is the font the tables go with, the one built into the same program; baked are the
// characters that the CHARACTERS files list (one code point in hex a line, as edition_characters
// writes an edition's), at every size the labels of the window and of the message box use, at
// the densities most screens have. The output depends on nothing but the face and the
// characters: everything is written in sorted order.

#include "backends/software/builtin_font.h"
#include "backends/software/font_engine.h"
#include "editions/text_set.h"
#include "form/message_form.h"
#include "form/utf8.h"
#include "viewer/form1.h"

#include <cstdint>
#include <iterator>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The baker's built-in face is the one it is given: its engine, which has no baked tables in
// front of FreeType (no_baked_glyphs.cpp), rasterises it as the program's engine would.
namespace {
std::vector<std::uint8_t> face;
}

std::span<const std::uint8_t> form::software::builtin_font() { return face; }

namespace {

using form::software::FontEngine;

constexpr int densities[] = { 72, 96, 120, 144, 192 };

// Every font a label of the window or of the message box is designed with; they are the same in
// every edition, whose texts and two rectangles do not come into it.
std::vector<form::FontSpec> label_fonts()
{
    std::vector<form::FontSpec> fonts;
    auto add = [&fonts](const form::Form& form) {
        for (const auto& control : form.controls()) {
            if (const auto* label = dynamic_cast<const form::Label*>(control.get()))
                fonts.push_back(label->font());
        }
    };
    viewer::Form1 window(editions::TextSet {});
    add(window.form());
    add(*form::make_message_form({ u"", u"" }));
    return fonts;
}

// The code points the files list, one in hex a line.
std::set<char32_t> read_characters(const std::vector<std::string>& files)
{
    std::set<char32_t> characters;
    for (const std::string& path : files) {
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line))
            characters.insert(static_cast<char32_t>(std::stoul(line, nullptr, 16)));
        if (!file.eof())
            throw std::runtime_error("cannot read " + path);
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
    if (argc < 4) {
        std::cerr << "usage: bake_glyphs FACE.ttf OUTPUT.cpp CHARACTERS...\n";
        return 2;
    }
    {
        std::ifstream file(argv[1], std::ios::binary);
        face.assign(std::istreambuf_iterator<char>(file), {});
        if (!file || face.empty()) {
            std::cerr << "bake_glyphs: cannot read " << argv[1] << "\n";
            return 1;
        }
    }
    std::set<char32_t> characters = read_characters({ argv + 3, argv + argc });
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
    std::filesystem::path output = argv[2];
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
