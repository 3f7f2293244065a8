// The page catalogue of both editions, checked element by element: heading keys, the layout of
// every body (prose, sections, version blocks, credits), the start-up captions, the two layout
// values per edition and the few characters outside ASCII. The text sets are written by hand, so
// every length and separator is checked here, and a failure names the page, the element and what
// was found.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "editions/text_set.h"
#include "form/utf8.h"

namespace {

using editions::PageName;
using editions::TextSet;
using editions::UnitRect;

constexpr std::u16string_view crlf = u"\r\n";
constexpr std::u16string_view blank_line = u"\r\n\r\n"; // one blank line between elements
// Stands between version blocks: the end of one block's last line and then two empty lines. It
// contains blank_line, so each body has to be split by the separator of its own layout.
constexpr std::u16string_view two_blank_lines = u"\r\n\r\n\r\n";

// Indexed by PageName through index_of(), so the order must be the enumeration's. The names also
// become part of the text names that texts_of() builds, and the character tests look for some of
// those literally, such as "Interface 4 body". With fewer names than pages the rest would be null
// pointers, which std::string must not be given.
constexpr std::array<const char*, editions::page_count> page_names = {
    "Welcome",
    "Installation",
    "Interface 1",
    "Interface 2",
    "Interface 3",
    "Interface 4",
    "Quick Tips 1",
    "Quick Tips 2",
    "History 1",
    "History 2",
    "History 3",
    "History 4",
    "Credits",
};

// Ties PageName to page_names and to the set's pages, which are both read by this index.
std::size_t index_of(PageName page) { return static_cast<std::size_t>(page); }
const char* name_of(PageName page) { return page_names[index_of(page)]; }

// ---------------------------------------------------------------------------------------------
// Helpers

std::vector<std::u16string_view> split(std::u16string_view text, std::u16string_view separator)
{
    // Cuts at each separator from left to right and keeps empty parts: a, CR LF, CR LF, b split by
    // crlf gives "a", "" and "b", and a separator at the very end gives a last empty part. Even
    // empty text gives one part, so callers may read element 0 without a check. The parts are
    // views into the text, and the separator must not be empty or the loop would not end.
    std::vector<std::u16string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        if (at == std::u16string_view::npos) {
            parts.push_back(text);
            return parts;
        }
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
}

// Empty text counts as not ending with a blank, as back() may not be called on it.
bool ends_with_blank(std::u16string_view text) { return !text.empty() && text.back() == u' '; }

bool is_ascii_letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::string code_point_name(char32_t c)
{
    char buffer[16];
    // At least four hex digits, so 0x41 becomes U+0041. The longest result, with eight digits,
    // takes 11 bytes including the NUL.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// UTF-8 for failure messages, with CR and LF made visible so that separators can be read.
std::string shown(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = form::next_code_point(text, i);
        if (c == u'\r') {
            // Written as a backslash and a letter, so a CR LF pair reads as four characters and
            // the message stays on one line.
            out += "\\r";
        } else if (c == u'\n') {
            out += "\\n";
        } else {
            form::append_utf8(out, c);
        }
    }
    return out;
}

// Paragraphs run to hundreds of characters; the opening is enough to find one in the source.
std::string excerpt(std::u16string_view text)
{
    constexpr std::size_t shown_length = 60;
    // The margin of 10 keeps a text from being cut to save just a few characters: 70 units are
    // shown whole, 71 are cut to 60 and marked with dots. The limit counts UTF-16 units before
    // shown() lengthens the line breaks.
    if (text.size() <= shown_length + 10)
        return '"' + shown(text) + '"';
    return '"' + shown(text.substr(0, shown_length)) + "...\"";
}

std::string first_difference(std::u16string_view actual, std::u16string_view wanted)
{
    // Stops at the first unit that differs, or at the end of the shorter text when one begins with
    // the other.
    std::size_t at = 0;
    while (at < actual.size() && at < wanted.size() && actual[at] == wanted[at])
        ++at;
    // Both excerpts start up to 20 units before the difference, to give some context: a difference
    // at 100 shows the text from 80, one at 5 shows it from 0.
    const std::size_t from = at < 20 ? 0 : at - 20;
    return "first difference at " + std::to_string(at) + ": got "
        + excerpt(actual.substr(std::min(from, actual.size()))) + ", want "
        + excerpt(wanted.substr(std::min(from, wanted.size())));
}

// ---------------------------------------------------------------------------------------------
// Expected structure

// One element of a body: either its exact text, or its length with whether it ends with a blank
// (where a blank ends an element it is part of the length and is noted as such).
struct Text {
    // Counts UTF-16 units, not characters.
    std::size_t length;
    // False is a claim too: a text given by its length alone fails if it does end with a blank.
    bool ends_with_blank = false;
    // When set, expect_text() judges by this alone and ignores the two members above. It is a
    // view, so the text behind it has to outlive the Text.
    std::optional<std::u16string_view> exact;

    // Not explicit, so that the tables can write a bare number where a Text is wanted.
    Text(std::size_t n)
        : length(n)
    {
    }
    // Lets the tables write a bare literal. Without it a literal would need two conversions, to a
    // view and then to a Text, and C++ makes at most one user-defined conversion implicitly.
    Text(const char16_t* text)
        : Text(std::u16string_view(text))
    {
    }
    // The initialiser calls the function as ::ends_with_blank because the member of the same name
    // hides it here.
    Text(std::u16string_view text)
        : length(text.size())
        , ends_with_blank(::ends_with_blank(text))
        , exact(text)
    {
    }
};

// The length includes the blank: ends_blank(39) means 38 units and a blank.
Text ends_blank(std::size_t length)
{
    Text text(length);
    text.ends_with_blank = true;
    return text;
}

// A body that is one paragraph without any line break, as its check_layout() overload demands.
struct Prose {
    Text paragraph;
};

// One title line and then one line for each paragraph, joined by CR LF: paragraphs { 70, 73, 369 }
// mean four lines in all. The title is a Text so that it may be fixed by its length alone.
struct Section {
    Text title;
    std::vector<Text> paragraphs;
};
// The structs around plain vectors give each layout a type of its own, by which the check_layout()
// overload is selected.
struct Sections {
    std::vector<Section> list;
};

// The row of tildes under the label is not listed here, as the check derives it from the label
// found in the body.
struct Block {
    std::u16string_view label;
    std::vector<Text> change_lines;
};
struct Versions {
    std::vector<Block> blocks;
};

// The credits body as its lines between CR LF; blank lines are the empty ones.
struct CreditsElement {
    // Names the line in failure messages; nothing in the body is compared with it.
    const char* what;
    Text text;
};
struct CreditsLayout {
    std::vector<CreditsElement> lines;
};

using Layout = std::variant<Prose, Sections, Versions, CreditsLayout>;

// How a body may begin and end. BodiesBeginAndEndOnlyAsTheirPagesAllow checks it for each page; of
// the layout checks just the one for sections reads it, to remove the closing blank line before
// splitting.
enum class Edge {
    Plain,             // no line break at either end, no blank at the start
    EndsWithBlankLine, // CR LF CR LF after the last text
    BeginsWithBlank,
};

struct ExpectedPage {
    PageName page;
    std::u16string_view heading;
    Layout layout;
    // A row that leaves this out demands a body with no line break at either end and no blank in
    // front.
    Edge edge = Edge::Plain;
};

// What one edition is expected to hold, next to a pointer to the text set under test. The two
// tables below fill it by position, so a member added or moved here has to be added or moved in
// both of them.
struct Edition {
    std::string name;
    const TextSet* set;
    std::string_view language;
    std::u16string_view window_caption;
    // In the order of Label1 to Label6, the names used in failure messages.
    std::array<std::u16string_view, 6> topic_captions;
    std::u16string_view next_caption;
    std::u16string_view previous_caption;
    std::u16string_view footer_caption;
    UnitRect next_rect;
    UnitRect body_rect;
    // One row per page. BodyCase keeps pointers to the rows, so the vector must not change once
    // the cases are made.
    std::vector<ExpectedPage> pages;
};

// The title of Interface 3 section 4 carries the edition's own name for the game-format method;
// only its length is fixed here, its form is checked with the v0.93 change line that repeats it.
const Text english_game_format_title = 16;
// Defined before the editions because they copy it while they are being initialised, and within
// one source file that happens in the order of definition.
const Text german_game_format_title = 22;

// Numbers are lengths in UTF-16 units and literals are exact texts, down to the blank that ends
// u"Noisy Settings " and the CR LF that ends the footer caption. In a layout the outer braces are
// the struct and the next pair its vector. A text whose length changes needs its number changed
// here.
const Edition english_edition {
    "English",
    &editions::english,
    "en",
    u"Pagewise",
    { u"Welcome", u"Installation", u"Interface", u"Quick Tips", u"Vokalo History", u"Credits" },
    u"NEXT PAGE >>",
    u"<< PREVIOUS PAGE",
    u"Vokalo designed by Stormwalker.\r\n Released Octomber 2002 \r\n",
    { 7920, 6720, 1215, 255 },
    { 480, 1440, 8655, 4815 },
    {
        { PageName::Welcome, u"Welcome Page", Prose { 779 } },
        { PageName::Installation, u"Installation", Prose { 143 } },
        { PageName::Interface1, u"Interface Description",
            Sections { {
                { u"Load File", { 76 } },
                { u"Generate File", { 188 } },
                { u"Play File", { 110 } },
                { u"Greek / Spanish / German / English", { 278 } },
                { u"Manual", { 33 } },
                { u"Exit", { 54 } },
            } } },
        { PageName::Interface2, u"Interface Description Page Two",
            Sections { {
                { u"Normal Settings", { 70 } },
                { u"Noisy Settings ", { 211 } },
                { u"Accurate Settings", { 173 } },
                { u"Custom Settings", { 133 } },
            } },
            Edge::EndsWithBlankLine },
        { PageName::Interface3, u"Interface Description Page Three",
            Sections { {
                { u"Sensitivity", { 70, 73, 369 } },
                { u"Filter", { 155 } },
                { u"Single File Method", { 33 } },
                { english_game_format_title, { 469 } },
                { u"Entire Folder Method", { 77 } },
            } },
            Edge::EndsWithBlankLine },
        { PageName::Interface4, u"Interface Description Page Four",
            Sections { {
                { u"Allow Multitasking", { 108 } },
                { u"Notify when done", { 139 } },
                { u"Double speed", { 69 } },
            } } },
        { PageName::QuickTips1, u"Quick Tips",
            Sections { {
                { u"Loading Files", { 313 } },
                { u"Compressions", { 643 } },
                { u"Saving Settings", { 257 } },
                { u"Double Speed", { 272 } },
            } } },
        { PageName::QuickTips2, u"Quick Tips Page Two",
            Sections { {
                { u"Allow Multitasking", { 268 } },
                { u"Automatic File Loading", { 395, 279 } },
            } } },
        { PageName::History1, u"Vokalo History", Prose { 1859 } },
        { PageName::History2, u"Vokalo History Page Two",
            Versions { {
                { u"Pelori", { u"First attempt", 27, 13 } },
                { u"Vokalo v0.8", { u"Vokalo comes to life...", 31, 49, 18, 45, 20, 15, 42 } },
            } } },
        { PageName::History3, u"Vokalo History Page Three",
            Versions { {
                { u"v0.9", { 24, 35, 21, 32, 12 } },
                { u"v0.93", { 48, 33, 39, 17, 22 } },
                { u"v0.94", { 42, 39 } },
            } } },
        { PageName::History4, u"Vokalo History Page Four",
            Versions { {
                { u"v0.99", { 49, 62, 31, 35, 58 } },
                { u"v1.20", { u"First Public Release", 61, 44, 21, 16, 45, 62, 38, 11, 25, 37 } },
            } } },
        { PageName::Credits, u"Credits",
            CreditsLayout { {
                { "paragraph 1 (the author)", 209 },
                { "blank line 1 after paragraph 1", u"" },
                { "blank line 2 after paragraph 1", u"" },
                { "translations title", u"Translations" },
                { "translation line", u"German by Dorlanne" },
                { "blank line 1 after the translation line", u"" },
                { "blank line 2 after the translation line", u"" },
                { "paragraph 2 (joking thanks)", 485 },
                { "blank line after paragraph 2", u"" },
                { "paragraph 3 (thanks to the tester)", 159 },
            } },
            Edge::BeginsWithBlank },
    },
};

// Differs from the English table in more than its words: Interface 3 has no closing blank line,
// Credits does not begin with a blank, and four paragraphs are marked with ends_blank(), which the
// English table does not use.
const Edition german_edition {
    "German",
    &editions::german,
    "de",
    u"Pagewise",
    { u"Willkommen", u"Installation", u"Interface", u"Quick Tips", u"Vok Geschichte", u"Credits" },
    u"Nachste Seite >>",
    u"<< Nachste Seite",
    u"Vokalo designed by Stormwalker.\r\n Veroffentlicht im Oktober 2002\r\n",
    { 7680, 6720, 1455, 255 },
    { 480, 1320, 8655, 4935 },
    {
        { PageName::Welcome, u"Willkommen", Prose { 951 } },
        { PageName::Installation, u"Installation", Prose { 74 } },
        { PageName::Interface1, u"Beschreibung des Interface",
            Sections { {
                { u"Datei Laden", { 82 } },
                { u"Datei Erstellen", { 231 } },
                { u"Datei abspielen", { 136 } },
                { u"Greek / Spanish / German / English", { 259 } },
                { u"Zidudazo", { ends_blank(39) } },
                { u"Programm Verlassen", { ends_blank(58) } },
            } } },
        // The German Interface keys put " - " before Seite; Quick Tips and History a single blank.
        { PageName::Interface2, u"Beschreibung des Interface - Seite 2",
            Sections { {
                { u"Standard Einstellungen", { 87 } },
                { u"Laute Einstellungen", { 286 } },
                { u"Genaue Einstellungen", { 213 } },
                { u"Benutzerdefinierte Einstellungen", { 181 } },
            } },
            Edge::EndsWithBlankLine },
        { PageName::Interface3, u"Beschreibung des Interface - Seite 3",
            Sections { {
                { u"Sensitivitat", { 80, 90, ends_blank(456) } },
                { u"Filter", { 180 } },
                { u"'Einzelne Datei' - Methode", { 36 } },
                { german_game_format_title, { 601 } },
                { u"'Gesamtes Verzeichnis' - Methode", { 95 } },
            } } },
        { PageName::Interface4, u"Beschreibung des Interface - Seite 4",
            Sections { {
                { u"Multitasking zulassen", { 158 } },
                { u"Nach Beendigung benachrichtigen", { 176 } },
                { u"Doppelte Geschwindigkeit", { 93 } },
            } } },
        { PageName::QuickTips1, u"Quick Tips",
            Sections { {
                { u"Dateien laden", { 343 } },
                { u"Kompressionen", { 791 } },
                { u"Einstellungen speichern", { 345 } },
                { u"Doppelte Geschwindigkeit", { ends_blank(388) } },
            } } },
        { PageName::QuickTips2, u"Quick Tips Seite 2",
            Sections { {
                { u"Multitasking zulassen", { 298 } },
                { u"Automatisches Laden von Dateien", { 835 } },
            } } },
        { PageName::History1, u"Vokalo Geschichte", Prose { 2291 } },
        { PageName::History2, u"Vokalo Geschichte Seite 2",
            Versions { {
                { u"Pelori", { u"Erster Versuch ", 32, 20 } },
                { u"Vokalo v0.8", { u"Vokalo wird geboren...", 49, 53, 31, 77, 22, 28, 47 } },
            } } },
        { PageName::History3, u"Vokalo Geschichte Seite 3",
            Versions { {
                { u"v0.9", { 32, 45, 19, 39, 20 } },
                { u"v0.93", { 57, 47, 63, 21, 24 } },
                { u"v0.94", { 43, 42 } },
            } } },
        { PageName::History4, u"Vokalo Geschichte Seite 4",
            Versions { {
                { u"v0.99", { 61, 103, 42, 52, 74 } },
                { u"v1.20", { u"Erste Veroffentlichung", 88, 54, 32, 23, 56, 103, 54, 17, 28, 48 } },
            } } },
        { PageName::Credits, u"Credits",
            CreditsLayout { {
                { "paragraph 1 (the author)", 241 },
                { "blank line 1 after paragraph 1", u"" },
                { "blank line 2 after paragraph 1", u"" },
                { "translations title", u"Ubersetzungen" },
                { "translation line", u"Deutsch von Dorlanne" },
                { "blank line 1 after the translation line", u"" },
                { "blank line 2 after the translation line", u"" },
                { "paragraph 2 (joking thanks)", 556 },
                { "blank line after paragraph 2", u"" },
                { "paragraph 3 (thanks to the tester)", 172 },
            } } },
    },
};

// BodyLayout and EachEdition take their cases from this list, so an edition added here is covered
// by both. The game-format cases and the character tests name their editions directly.
const std::vector<const Edition*> all_editions = { &english_edition, &german_edition };

std::u16string_view body_of(const Edition& edition, PageName page) { return edition.set->pages[index_of(page)].body; }

// Every text an edition shows, named for failure messages.
struct NamedText {
    // The character tests match and count by this name, so rewording one in texts_of() can make
    // them fail.
    std::string name;
    std::u16string_view text;
};

// Gathers the texts that the character and line-break tests walk through. The identity fields are
// narrow strings and are not among them; they have a test of their own.
std::vector<NamedText> texts_of(const TextSet& set)
{
    std::vector<NamedText> texts = {
        { "window caption", set.window_caption },
        { "next caption", set.next_caption },
        { "previous caption", set.previous_caption },
        { "footer caption", set.footer_caption },
        { "start-up body", set.startup_body },
    };
    for (std::size_t i = 0; i < set.topic_captions.size(); ++i)
        texts.push_back({ "topic caption Label" + std::to_string(i + 1), set.topic_captions[i] });
    for (std::size_t i = 0; i < editions::page_count; ++i) {
        texts.push_back({ std::string(page_names[i]) + " heading", set.pages[i].heading });
        texts.push_back({ std::string(page_names[i]) + " body", set.pages[i].body });
    }
    return texts;
}

struct NonAscii {
    std::string text_name;
    std::size_t at;
    char16_t unit;
};

// Looks at single UTF-16 units, so a character written as a surrogate pair would be listed twice,
// once for each half.
std::vector<NonAscii> non_ascii_of(const TextSet& set)
{
    std::vector<NonAscii> found;
    for (const auto& [name, text] : texts_of(set))
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] > 0x7F)
                found.push_back({ name, i, text[i] });
    return found;
}

// One line for each find, or " none", so that a message about missing characters does not end in
// nothing.
std::string list_of(const std::vector<NonAscii>& found)
{
    std::string out;
    for (const auto& f : found)
        out += "\n  " + code_point_name(f.unit) + " in " + f.text_name + " at " + std::to_string(f.at);
    return out.empty() ? " none" : out;
}

// ---------------------------------------------------------------------------------------------
// Layout checks

void expect_text(const std::string& where, std::u16string_view actual, const Text& wanted)
{
    // An exact text settles the length and the final blank as well, so one comparison is enough
    // and gives one failure.
    if (wanted.exact) {
        if (actual != *wanted.exact)
            ADD_FAILURE() << where << ": got \"" << shown(actual) << "\" (" << actual.size() << " chars), want \""
                          << shown(*wanted.exact) << "\" (" << wanted.exact->size() << " chars)";
        return;
    }
    // Length and final blank are reported separately, and neither stops the test. A text wanted as
    // ends_blank(39) that has lost its blank is 38 units long and fails both checks.
    if (actual.size() != wanted.length)
        ADD_FAILURE() << where << ": length " << actual.size() << ", want " << wanted.length << ": " << excerpt(actual);
    // The message quotes the last unit. For empty text the start must be 0, since size() - 1 would
    // wrap round and make substr() throw.
    if (ends_with_blank(actual) != wanted.ends_with_blank)
        ADD_FAILURE() << where
                      << (wanted.ends_with_blank ? ": should end with a blank, but ends with '"
                                                 : ": should not end with a blank, but does ('")
                      << shown(actual.substr(actual.empty() ? 0 : actual.size() - 1)) << "'): " << excerpt(actual);
}

// The unnamed Edge is not used. It is there so that the visitor can call each overload with the
// same arguments.
void check_layout(const std::string& where, std::u16string_view body, const Prose& prose, Edge)
{
    // Looks for CR or LF singly, so half a line break is found as well. The length is still
    // checked after a find.
    const auto line_break = body.find_first_of(u"\r\n");
    if (line_break != std::u16string_view::npos)
        ADD_FAILURE() << where << ": a prose body has no line break, found one at " << line_break << " of "
                      << body.size() << ": " << excerpt(body.substr(line_break));
    expect_text(where + ", its paragraph", body, prose.paragraph);
}

void check_layout(const std::string& where, std::u16string_view body, const Sections& wanted, Edge edge)
{
    // The closing blank line has to go before the split, which would otherwise find one more,
    // empty section: A, blank line, B, blank line gives three parts. If it is missing, the failure
    // is noted and the body is split as it stands.
    if (edge == Edge::EndsWithBlankLine) {
        if (!body.ends_with(blank_line)) {
            ADD_FAILURE() << where << ": should end with CR LF CR LF after its last text, ends with "
                          << excerpt(body.substr(body.size() < 20 ? 0 : body.size() - 20));
        } else {
            body.remove_suffix(blank_line.size());
        }
    }
    const auto sections = split(body, blank_line);
    // A wrong count is reported with the opening of each section found, and the sections are still
    // compared as far as both lists go. After a missing or extra one the later comparisons are
    // shifted, so this list is the message to read first.
    if (sections.size() != wanted.list.size()) {
        std::string titles;
        for (const auto section : sections)
            titles += "\n  " + excerpt(split(section, crlf)[0]);
        ADD_FAILURE() << where << ": " << sections.size() << " sections, want " << wanted.list.size()
                      << "; sections found begin with:" << titles;
    }
    for (std::size_t i = 0; i < std::min(sections.size(), wanted.list.size()); ++i) {
        const Section& section = wanted.list[i];
        const auto lines = split(sections[i], crlf);
        // The wanted title names the section where it is known. Where just its length is fixed, as
        // for the game-format method, the title found is used.
        const std::string title = shown(section.title.exact ? *section.title.exact : lines[0]);
        const std::string at = where + ", section " + std::to_string(i + 1) + " \"" + title + "\"";
        expect_text(at + ", title", lines[0], section.title);

        // split() returns at least one part, here the title, so this cannot fall below zero.
        const std::size_t paragraphs = lines.size() - 1;
        if (paragraphs != section.paragraphs.size())
            ADD_FAILURE() << at << ": " << paragraphs << " paragraphs, want " << section.paragraphs.size();
        // The title is lines[0], so paragraph p is at p + 1; the smaller count keeps both lists
        // within their ends.
        for (std::size_t p = 0; p < std::min(paragraphs, section.paragraphs.size()); ++p)
            expect_text(at + ", paragraph " + std::to_string(p + 1), lines[p + 1], section.paragraphs[p]);
    }
}

void check_layout(const std::string& where, std::u16string_view body, const Versions& wanted, Edge)
{
    // A single blank line inside a block does not separate anything here. It turns up below as an
    // empty change line and so makes the count wrong.
    const auto blocks = split(body, two_blank_lines);
    if (blocks.size() != wanted.blocks.size()) {
        std::string labels;
        for (const auto block : blocks)
            labels += "\n  " + excerpt(split(block, crlf)[0]);
        ADD_FAILURE() << where << ": " << blocks.size() << " version blocks, want " << wanted.blocks.size()
                      << "; blocks found begin with:" << labels;
    }
    for (std::size_t i = 0; i < std::min(blocks.size(), wanted.blocks.size()); ++i) {
        const Block& block = wanted.blocks[i];
        const auto lines = split(blocks[i], crlf);
        const std::string at = where + ", block " + std::to_string(i + 1) + " \"" + shown(block.label) + "\"";
        expect_text(at + ", label", lines[0], block.label);
        // Two lines are needed from here on: lines[1] is read next, and the count below subtracts
        // 2 from an unsigned size, which would wrap round to a huge number. The remaining blocks
        // are still checked.
        if (lines.size() < 2) {
            ADD_FAILURE() << at << ": no underline and no change lines: " << excerpt(blocks[i]);
            continue;
        }
        // The underline matches the label as found, so a wrong label does not also fail its underline.
        const std::u16string underline(lines[0].size(), u'~');
        // The Text is just a view of underline, which lives until the end of this pass of the
        // loop. For the label v0.93 it is five tildes.
        expect_text(at + ", underline", lines[1], Text(std::u16string_view(underline)));

        // Label and underline come first, so change line c is lines[c + 2], and a block of seven
        // lines has five change lines.
        const std::size_t change_lines = lines.size() - 2;
        if (change_lines != block.change_lines.size())
            ADD_FAILURE() << at << ": " << change_lines << " change lines, want " << block.change_lines.size();
        for (std::size_t c = 0; c < std::min(change_lines, block.change_lines.size()); ++c)
            expect_text(at + ", change line " + std::to_string(c + 1), lines[c + 2], block.change_lines[c]);
    }
}

void check_layout(const std::string& where, std::u16string_view body, const CreditsLayout& wanted, Edge)
{
    // Blank lines stay in the list as empty strings, and the table has rows for them.
    const auto lines = split(body, crlf);
    // Unlike the other layouts this one stops at a wrong count: each row has a fixed role, and one
    // line too many would set the later ones against the wrong rows.
    if (lines.size() != wanted.lines.size()) {
        std::string found;
        for (const auto line : lines)
            found += "\n  " + std::to_string(line.size()) + " chars: " + excerpt(line);
        ADD_FAILURE() << where << ": " << lines.size() << " lines between CR LF, want " << wanted.lines.size()
                      << " (paragraph, 2 blank lines, title, translation line, 2 blank lines, paragraph,"
                         " blank line, paragraph); lines found:"
                      << found;
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        expect_text(where + ", " + wanted.lines[i].what, lines[i], wanted.lines[i].text);
}

// ---------------------------------------------------------------------------------------------
// Body layouts, one case per page of each edition

struct BodyCase {
    // Both pointers lead into the constant editions above, which live as long as the program.
    const Edition* edition;
    const ExpectedPage* wanted;
};

// GoogleTest finds this through the argument's namespace and prints the parameter with it; without
// it the output would be the struct's raw bytes.
void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.edition->name << ' ' << name_of(c.wanted->page); }

// Makes 26 cases, 13 pages for each of the two editions, so that each body passes or fails under a
// name of its own.
std::vector<BodyCase> all_bodies()
{
    std::vector<BodyCase> cases;
    for (const Edition* edition : all_editions)
        for (const ExpectedPage& wanted : edition->pages)
            cases.push_back({ edition, &wanted });
    return cases;
}

std::string test_name(std::string text)
{
    // GoogleTest wants letters, digits and underscores in the name of a parameterised test, hence
    // "Interface 1" becomes "Interface1". Nothing but blanks is removed, so a page name with other
    // punctuation would need more here.
    std::string name;
    for (const char c : text)
        if (c != ' ')
            name += c;
    return name;
}

class BodyLayout : public testing::TestWithParam<BodyCase> { };

TEST_P(BodyLayout, FollowsItsLayoutElementByElement)
{
    const auto& [edition, wanted] = GetParam();
    const std::string where = edition->name + " " + name_of(wanted->page);
    const auto body = body_of(*edition, wanted->page);
    // The generic lambda is compiled for each layout type in the variant and picks the overload by
    // that type. A layout added to the variant without a check_layout() of its own does not
    // compile.
    std::visit([&](const auto& layout) { check_layout(where, body, layout, wanted->edge); }, wanted->layout);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPage, BodyLayout, testing::ValuesIn(all_bodies()), [](const testing::TestParamInfo<BodyCase>& info) {
        // Gives names such as English_Interface1, which have to be unique within the suite.
        return info.param.edition->name + "_" + test_name(name_of(info.param.wanted->page));
    });

// ---------------------------------------------------------------------------------------------
// Per-edition checks

class EachEdition : public testing::TestWithParam<const Edition*> { };

// The parameter is a pointer, which would otherwise be printed as an address.
void PrintTo(const Edition* edition, std::ostream* out) { *out << edition->name; }

INSTANTIATE_TEST_SUITE_P(BothEditions, EachEdition, testing::ValuesIn(all_editions),
    [](const testing::TestParamInfo<const Edition*>& info) { return info.param->name; });

TEST_P(EachEdition, BodiesBeginAndEndOnlyAsTheirPagesAllow)
{
    const Edition& edition = *GetParam();
    // Without this a row missing from the table would go unnoticed, since the loops run over the
    // rows and not over the pages of the set.
    ASSERT_EQ(edition.pages.size(), editions::page_count);
    for (const ExpectedPage& wanted : edition.pages) {
        const std::string where = edition.name + " " + name_of(wanted.page);
        const auto body = body_of(edition, wanted.page);
        // front() and back() may not be called on an empty view. The assertion leaves the whole
        // test, so the edition's later pages are then not looked at.
        ASSERT_FALSE(body.empty()) << where << ": empty body";

        if (body.front() == u'\r' || body.front() == u'\n')
            ADD_FAILURE() << where << ": begins with a line break: " << excerpt(body);
        const bool begins_blank = body.front() == u' ';
        // Fails in either direction, for a blank that should not be there and for one that is
        // missing; begins_blank then picks the message.
        if (begins_blank != (wanted.edge == Edge::BeginsWithBlank))
            ADD_FAILURE() << where
                          << (begins_blank ? ": begins with a blank, which only the English Credits body does"
                                           : ": should begin with a blank")
                          << ": " << excerpt(body);

        if (wanted.edge == Edge::EndsWithBlankLine) {
            // The second condition rules out a further line break in front: text, CR LF, CR LF
            // passes, but text followed by three CR LF does not.
            const bool one_blank_line = body.ends_with(blank_line) && !body.ends_with(u"\n\r\n\r\n");
            if (!one_blank_line)
                ADD_FAILURE() << where << ": should end with exactly CR LF CR LF, ends with \""
                              << shown(body.substr(body.size() < 12 ? 0 : body.size() - 12)) << '"';
        } else if (body.back() == u'\r' || body.back() == u'\n') {
            ADD_FAILURE() << where << ": ends with a line break, ends with \""
                          << shown(body.substr(body.size() < 12 ? 0 : body.size() - 12)) << '"';
        }
    }
}

TEST_P(EachEdition, HeadingKeysAreExactAndDistinct)
{
    const Edition& edition = *GetParam();
    for (const ExpectedPage& wanted : edition.pages) {
        const auto actual = edition.set->pages[index_of(wanted.page)].heading;
        if (actual != wanted.heading)
            ADD_FAILURE() << edition.name << " " << name_of(wanted.page) << " heading key: got \"" << shown(actual)
                          << "\", want \"" << shown(wanted.heading) << '"';
    }
    // Paging recognises the current page by its heading key alone.
    const auto& pages = edition.set->pages;
    // j starts after i, so each pair is compared once: 78 pairs for 13 pages.
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (std::size_t j = i + 1; j < pages.size(); ++j)
            if (pages[i].heading == pages[j].heading)
                ADD_FAILURE() << edition.name << ": " << page_names[i] << " and " << page_names[j]
                              << " share the heading key \"" << shown(pages[i].heading) << '"';
}

// The layout checks split by CR LF alone and would leave a lone CR or LF inside a line, where it
// shows up as a wrong length at best. This test gives its position.
TEST_P(EachEdition, EveryLineBreakIsCrLf)
{
    const Edition& edition = *GetParam();
    for (const auto& [name, text] : texts_of(*edition.set))
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The bounds are tested first, so a CR as the last unit or an LF as the first counts
            // as lone without a read outside the text. The two flags are never both true, as one
            // unit cannot be CR and LF at once.
            const bool lone_cr = text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n');
            const bool lone_lf = text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r');
            if (lone_cr || lone_lf)
                ADD_FAILURE() << edition.name << " " << name << ": " << (lone_cr ? "CR" : "LF")
                              << " not part of CR LF at " << i << ": " << excerpt(text.substr(i < 20 ? 0 : i - 20));
        }
}

TEST_P(EachEdition, StartupCaptionsAreExact)
{
    const Edition& edition = *GetParam();
    const TextSet& set = *edition.set;
    EXPECT_EQ(set.language, edition.language) << edition.name;

    struct Caption {
        std::string what;
        std::u16string_view actual;
        std::u16string_view wanted;
    };
    // Each row holds the name, the text found and the text wanted, so that one loop can word the
    // failures and show line breaks through shown().
    std::vector<Caption> captions = {
        { "window caption", set.window_caption, edition.window_caption },
        { "nextp caption", set.next_caption, edition.next_caption },
        { "prev caption", set.previous_caption, edition.previous_caption },
        { "Foot caption", set.footer_caption, edition.footer_caption },
    };
    // Six is the size of Edition::topic_captions; the labels count from 1, the arrays from 0.
    for (std::size_t i = 0; i < 6; ++i)
        captions.push_back(
            { "Label" + std::to_string(i + 1) + " caption", set.topic_captions[i], edition.topic_captions[i] });
    for (const auto& c : captions)
        if (c.actual != c.wanted)
            ADD_FAILURE() << edition.name << " " << c.what << ": got \"" << shown(c.actual) << "\", want \""
                          << shown(c.wanted) << '"';
}

std::string shown(const UnitRect& r)
{
    std::ostringstream out;
    out << '(' << r.left << ", " << r.top << ", " << r.width << ", " << r.height << ')';
    return out.str();
}

// UnitRect belongs to another namespace, and GoogleTest's own templates would not find an operator
// declared in this one. The test therefore compares inside EXPECT_TRUE, where the operator is
// visible, and prints the rectangles with shown().
bool operator==(const UnitRect& a, const UnitRect& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST_P(EachEdition, NextButtonAndBodyLabelKeepTheSharedEdges)
{
    const Edition& edition = *GetParam();
    // The right edge is left plus width: 7920 + 1215 in English and 7680 + 1455 in German both
    // make 9135. A change to one of the two numbers must be met by the other.
    const UnitRect next = edition.set->next_rect;
    const UnitRect body = edition.set->body_rect;
    EXPECT_TRUE(next == edition.next_rect)
        << edition.name << " nextp: got " << shown(next) << ", want " << shown(edition.next_rect);
    EXPECT_TRUE(body == edition.body_rect)
        << edition.name << " welcome: got " << shown(body) << ", want " << shown(edition.body_rect);
    // The editions trade width for position so that these two edges stay put.
    EXPECT_EQ(next.left + next.width, 9135) << edition.name << " nextp right edge, rect " << shown(next);
    // 1440 + 4815 in English and 1320 + 4935 in German both make 6255.
    EXPECT_EQ(body.top + body.height, 6255) << edition.name << " welcome bottom edge, rect " << shown(body);
}

TEST_P(EachEdition, BuildIdentityIsPlainAscii)
{
    const Edition& edition = *GetParam();
    const auto& id = edition.set->identity;
    const std::pair<const char*, std::string_view> fields[] = {
        { "company name", id.company_name },
        { "product name", id.product_name },
        { "file version", id.file_version },
        { "product version", id.product_version },
        { "internal name", id.internal_name },
        { "original filename", id.original_filename },
    };
    // Where char is signed, a byte beyond 0x7F is negative and would never exceed the limit, hence
    // the cast to unsigned char.
    for (const auto& [what, text] : fields)
        for (std::size_t i = 0; i < text.size(); ++i)
            if (static_cast<unsigned char>(text[i]) > 0x7F)
                ADD_FAILURE() << edition.name << " " << what << ": byte beyond ASCII at " << i << " in \"" << text
                              << '"';
}

// ---------------------------------------------------------------------------------------------
// Heading keys across editions

TEST(HeadingKeys, OnlyInstallationQuickTipsAndCreditsAreSharedByBothEditions)
{
    for (std::size_t i = 0; i < editions::page_count; ++i) {
        const auto page = static_cast<PageName>(i);
        // Three of the 13 keys are shared. The test works both ways: these must be equal and the
        // other ten must differ, so a heading left untranslated is noticed.
        const bool shared = page == PageName::Installation || page == PageName::QuickTips1 || page == PageName::Credits;
        const auto english = editions::english.pages[i].heading;
        const auto german = editions::german.pages[i].heading;
        if (shared && english != german)
            ADD_FAILURE() << page_names[i] << ": the key is the same in both editions, got English \"" << shown(english)
                          << "\" and German \"" << shown(german) << '"';
        if (!shared && english == german)
            ADD_FAILURE() << page_names[i] << ": the key is translated, but both editions have \"" << shown(english)
                          << '"';
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up body

TEST(StartupBody, EnglishIsTheWelcomeBody)
{
    const auto startup = editions::english.startup_body;
    const auto welcome = body_of(english_edition, PageName::Welcome);
    // Checked apart from the comparison, since both bodies could change together and still be
    // equal.
    EXPECT_EQ(startup.size(), 779u) << "English start-up body length";
    // EXPECT_EQ would print both texts in full; this message shows the place where they part.
    EXPECT_TRUE(startup == welcome) << "English start-up body differs from the Welcome body, "
                                    << first_difference(startup, welcome);
}

TEST(StartupBody, GermanSplitsTheWelcomeParagraphIntoTwoLines)
{
    // The lengths below fit together: 241 + 2 + 709 + 2 = 954, with 2 for each CR LF. The Welcome
    // body has one blank in place of the first CR LF and drops the last, so it is 241 + 1 + 709 =
    // 951.
    const auto startup = editions::german.startup_body;
    EXPECT_EQ(startup.size(), 954u) << "German start-up body length";
    // Has to hold before the split, which leaves out the last two units; left in, they would give
    // a third, empty part.
    ASSERT_TRUE(startup.ends_with(crlf)) << "German start-up body should end with CR LF, ends with \""
                                         << shown(startup.substr(startup.size() < 12 ? 0 : startup.size() - 12)) << '"';
    const auto parts = split(startup.substr(0, startup.size() - crlf.size()), crlf);
    // parts[1] is read below, so a wrong count ends the test here.
    ASSERT_EQ(parts.size(), 2u) << "German start-up body: part one CR LF part two CR LF, found " << parts.size()
                                << " lines";
    const auto one = parts[0];
    const auto two = parts[1];
    EXPECT_EQ(one.size(), 241u) << "German start-up part one: " << excerpt(one);
    EXPECT_TRUE(one.ends_with(u".")) << "German start-up part one should end with a full stop: " << excerpt(one);
    EXPECT_TRUE(one.ends_with(u"zu unterstutzen."))
        << "German start-up part one should end \"zu unterstutzen.\", ends \""
        << shown(one.substr(one.size() < 20 ? 0 : one.size() - 20)) << '"';
    EXPECT_EQ(two.size(), 709u) << "German start-up part two: " << excerpt(two);

    // The Welcome topic writes the same paragraph run on in one block.
    const auto welcome = body_of(german_edition, PageName::Welcome);
    const std::u16string joined = std::u16string(one) + u' ' + std::u16string(two);
    EXPECT_EQ(welcome.size(), 951u) << "German Welcome body length";
    EXPECT_TRUE(welcome == joined) << "German Welcome body is not part one, a blank, part two; "
                                   << first_difference(welcome, joined);
}

// ---------------------------------------------------------------------------------------------
// Characters outside ASCII

TEST(GermanCharacters, OnlyTwoLowQuotesInInterface4LeaveAscii)
{
    const auto found = non_ascii_of(editions::german);
    // Number, character and place are judged together, so a single message lists what was found,
    // whichever of them is wrong.
    bool as_expected = found.size() == 2;
    for (const auto& f : found)
        as_expected = as_expected && f.unit == 0x201A && f.text_name == "Interface 4 body";
    EXPECT_TRUE(as_expected) << "German: want exactly two U+201A, both in the Interface 4 body; found:"
                             << list_of(found);
}

TEST(GermanCharacters, LowQuotesOpenTwoQuotedWordsInInterface4Section2)
{
    const auto sections = split(body_of(german_edition, PageName::Interface4), blank_line);
    ASSERT_GE(sections.size(), 2u) << "German Interface 4 has no section 2";
    const auto section = sections[1];
    const auto title_end = section.find(crlf);
    ASSERT_NE(title_end, std::u16string_view::npos) << "German Interface 4 section 2 has no text";
    // Offsets from here on count within the section's text, after the title line.
    const auto text = section.substr(title_end + crlf.size());

    std::vector<std::size_t> opens;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\u201A')
            opens.push_back(i);
    // Both entries of opens are read below, so any other count ends the test.
    ASSERT_EQ(opens.size(), 2u) << "German Interface 4 section 2 text should hold two U+201A: " << excerpt(text);

    // Each quoted word closes with a plain apostrophe before the next one opens.
    const std::size_t limits[] = { opens[1], text.size() };
    // limits holds the place before which each quote must close: for the first where the second
    // opens, for the second the end of the text. The search starts one unit past the opening mark.
    for (std::size_t q = 0; q < 2; ++q) {
        const auto close = text.find(u'\'', opens[q] + 1);
        EXPECT_TRUE(close != std::u16string_view::npos && close < limits[q])
            << "German Interface 4 section 2: the U+201A at " << opens[q] << " is not closed by an apostrophe before "
            << (q == 0 ? "the next quote" : "the end") << ": " << excerpt(text.substr(opens[q]));
    }
}

TEST(GermanCharacters, NoUmlautOrSharpSInAnyText)
{
    // The three umlauts, small and capital, and sharp s. One of these would also fail
    // OnlyTwoLowQuotesInInterface4LeaveAscii; here the failure adds how such letters are written
    // in these texts.
    constexpr std::u16string_view forbidden = u"\u00E4\u00F6\u00FC\u00C4\u00D6\u00DC\u00DF";
    for (const auto& [name, text] : texts_of(editions::german))
        for (std::size_t i = 0; i < text.size(); ++i)
            if (forbidden.find(text[i]) != std::u16string_view::npos)
                ADD_FAILURE() << "German " << name << ": " << shown(text.substr(i, 1)) << " at " << i
                              << ", written as a bare vowel or '?' instead: "
                              << excerpt(text.substr(i < 20 ? 0 : i - 20));
}

TEST(EnglishCharacters, OnlyThreeRightQuotesLeaveAscii)
{
    const auto found = non_ascii_of(editions::english);
    // The start-up body repeats the Welcome body, so its quote is the Welcome one shown again.
    const std::map<std::string, std::size_t> wanted
        = { { "Welcome body", 1 }, { "start-up body", 1 }, { "Quick Tips 1 body", 2 } };
    // The ++ below adds a name when it is first found, so a text without finds has no entry, and a
    // find in any other text makes the maps differ.
    std::map<std::string, std::size_t> counted;
    bool all_right_quotes = true;
    for (const auto& f : found) {
        ++counted[f.text_name];
        all_right_quotes = all_right_quotes && f.unit == 0x2019;
    }
    EXPECT_TRUE(all_right_quotes && counted == wanted)
        << "English: want U+2019 once in the Welcome body (and the start-up body) and twice in Quick Tips 1,"
           " nothing else beyond ASCII; found:"
        << list_of(found);
}

std::vector<std::size_t> right_quotes_in(std::u16string_view text)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\u2019')
            at.push_back(i);
    return at;
}

TEST(EnglishCharacters, RightQuotesAreApostrophesInWelcomeAndTwoQuickTipsParagraphs)
{
    const auto welcome = body_of(english_edition, PageName::Welcome);
    const auto welcome_quotes = right_quotes_in(welcome);
    ASSERT_EQ(welcome_quotes.size(), 1u) << "English Welcome body: U+2019 count";
    // Starts at the body's length. find() gives npos, the largest value, for a mark that is
    // missing, so the minimum is the earliest mark or else the end of the body. A mark counts just
    // with a blank after it, so a full stop inside a number ends no sentence.
    std::size_t sentence_end = welcome.size();
    for (const auto end : { u". ", u"! ", u"? " })
        sentence_end = std::min(sentence_end, welcome.find(end));
    EXPECT_LT(welcome_quotes[0], sentence_end)
        << "English Welcome: the U+2019 at " << welcome_quotes[0] << " lies after the first sentence, which ends at "
        << sentence_end << ": " << excerpt(welcome);

    const auto sections = split(body_of(english_edition, PageName::QuickTips1), blank_line);
    std::vector<std::size_t> sections_with_quote;
    std::string where;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto section = sections[s];
        for (const auto q : right_quotes_in(section)) {
            // Pushed once for each quote, not once for each section: two quotes in section 3 would
            // give 3 and 3 and fail the comparison below.
            sections_with_quote.push_back(s + 1);
            where += "\n  section " + std::to_string(s + 1) + " at " + std::to_string(q) + ": "
                + excerpt(section.substr(q < 20 ? 0 : q - 20));
        }
    }
    // Has to stop the test on a wrong count, as both elements are read next.
    ASSERT_EQ(sections_with_quote.size(), 2u) << "English Quick Tips 1: U+2019 count; found:" << where;
    EXPECT_NE(sections_with_quote[0], sections_with_quote[1])
        << "English Quick Tips 1: the two U+2019 belong to two paragraphs, found both in one:" << where;

    // An apostrophe follows a letter; a quote at a word's start would be an opening quote.
    for (const auto& [name, text] : texts_of(editions::english))
        for (const auto q : right_quotes_in(text))
            EXPECT_TRUE(q > 0 && is_ascii_letter(text[q - 1]))
                << "English " << name << ": the U+2019 at " << q
                << " does not follow a letter: " << excerpt(text.substr(q < 20 ? 0 : q - 20));
}

// ---------------------------------------------------------------------------------------------
// The game-format method's name appears in Interface 3 and again in the v0.93 history.

struct GameFormatCase {
    const Edition* edition;
    // The fixed text around the name in the title. The name itself is cut out by the test and is
    // not written in the cases.
    std::u16string_view before_name;
    std::u16string_view after_name;
    // The same figure as the title's Text in the edition's table, so a new title length has to be
    // entered in both places.
    std::size_t title_length;
};

void PrintTo(const GameFormatCase& c, std::ostream* out) { *out << c.edition->name; }

class GameFormatMethod : public testing::TestWithParam<GameFormatCase> { };

TEST_P(GameFormatMethod, TitleNamesTheMethodThatV093Introduced)
{
    const auto& [edition, before_name, after_name, title_length] = GetParam();
    const auto sections = split(body_of(*edition, PageName::Interface3), blank_line);
    ASSERT_GE(sections.size(), 4u) << edition->name << " Interface 3 has no section 4";
    const auto title = split(sections[3], crlf)[0];
    const std::string where = edition->name + " Interface 3, section 4 title \"" + shown(title) + "\"";

    EXPECT_EQ(title.size(), title_length) << where;
    // The strict comparison leaves at least one unit for the name: an empty name would be found in
    // any change line. It also keeps the subtraction below from wrapping round.
    ASSERT_TRUE(title.size() > before_name.size() + after_name.size() && title.starts_with(before_name)
        && title.ends_with(after_name))
        << where << ": want \"" << shown(before_name) << "NAME" << shown(after_name) << '"';
    // English 16 - 0 - 7 and German 22 - 1 - 12 both leave a name of 9 units.
    const auto name = title.substr(before_name.size(), title.size() - before_name.size() - after_name.size());

    const auto blocks = split(body_of(*edition, PageName::History3), two_blank_lines);
    std::optional<std::u16string_view> first_change;
    for (const auto block : blocks) {
        const auto lines = split(block, crlf);
        // lines[2] is the first change line, after the label and the underline, so a block needs
        // more than two lines to be taken.
        if (lines[0] == u"v0.93" && lines.size() > 2)
            first_change = lines[2];
    }
    // first_change is dereferenced below, so a missing block has to end the test.
    ASSERT_TRUE(first_change) << edition->name << " History 3 has no block v0.93 with change lines";
    // A search, not a comparison: the change line may say more around the name but must spell it
    // the same way, capitals included.
    EXPECT_NE(first_change->find(name), std::u16string_view::npos)
        << edition->name << " History 3, block v0.93, change line 1 should name the method \"" << shown(name)
        << "\": \"" << shown(*first_change) << '"';
}

// German: the name in single quotes, a blank, a hyphen, two blanks; its neighbours have one blank.
INSTANTIATE_TEST_SUITE_P(BothEditions, GameFormatMethod,
    testing::Values(GameFormatCase { &english_edition, u"", u" Method", 16 },
        GameFormatCase { &german_edition, u"'", u"' -  Methode", 22 }),
    [](const testing::TestParamInfo<GameFormatCase>& info) { return info.param.edition->name; });

} // namespace
