// Lists the characters a program of one edition draws, for the build to cut its font down to them
// and to bake their glyphs (bake_glyphs): printable ASCII, which the program's own messages are
// written in, and every character of the edition's texts, the line breaks too (the face has no
// glyph for them, and the baked tables say so). One code point in hex a line, sorted:
//   edition_characters_<code> OUTPUT.txt
// Each edition has its own such program, which links its text set and nothing of the painter, so
// that an edition whose texts the build makes with the page tool can be listed too.

#include "edition_list.h"

#include "form/utf8.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>

int main(int argc, char** argv)
{
    if (argc != 2 || tools::known_editions().size() != 1) {
        std::cerr << "usage: edition_characters_<code> OUTPUT.txt\n";
        return 2;
    }
    const editions::TextSet& texts = *tools::known_editions().front().texts;
    std::set<char32_t> characters;
    for (char32_t c = 0x20; c < 0x7f; ++c)
        characters.insert(c);
    auto add = [&characters](std::u16string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            characters.insert(form::next_code_point(text, i));
    };
    add(texts.window_caption);
    for (std::u16string_view caption : texts.topic_captions)
        add(caption);
    add(texts.next_caption);
    add(texts.previous_caption);
    add(texts.footer_caption);
    add(texts.startup_body);
    for (const editions::PageText& page : texts.pages) {
        add(page.heading);
        add(page.body);
    }
    std::ofstream out(argv[1]);
    for (char32_t c : characters) {
        char line[16];
        std::snprintf(line, sizeof line, "%04x\n", static_cast<unsigned>(c));
        out << line;
    }
    out.close();
    if (!out) {
        std::cerr << "edition_characters: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
