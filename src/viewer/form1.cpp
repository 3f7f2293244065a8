/*
 * Builds the program's one window from a constant table with a row for each label. The constructor
 * makes the page catalogue and the form, walks the table to add the labels, binds the named
 * references to them, adds the picture and then creates the handlers. Row i of the table and entry
 * i of m_labels are the same label, and both lookups by name rest on that. A click goes from the
 * label through a small closure to the row's member function on m_handlers.
 */
#include "viewer/form1.h"

#include "viewer/artwork.h"

#include <array>
#include <stdexcept>
#include <string>

namespace viewer {

namespace {

using form::Alignment;

// The table is constant but the texts come from the chosen edition, so a row names its text here
// and designed_caption looks it up when the window is built.
enum class Text { Previous, Next, Topic1, Topic2, Topic3, Topic4, Topic5, Topic6, Heading, Footer, StartupBody };
enum class Place { Fixed, EditionNext, EditionBody }; // two controls take their rectangle from the edition

using Click = void (Form1Handlers::*)();

struct LabelRow {
    std::string_view name;
    // Read only when place is Fixed; the other two rows leave it empty.
    form::UnitRect rect; // layout units
    Place place;
    bool shown;
    Alignment alignment;
    int tab_index;
    Text caption;
    bool heading_font;
    int heading_level; // what assistive technology announces; 0: not a heading
    Click click;       // none: the label handles no event
};

using H = Form1Handlers;

// The eleven labels, topmost first; the picture Image1 lies under all of them.
// clang-format off
constexpr std::array<LabelRow, 11> label_rows { {
    // name        left  top   width height  place               shown  alignment          tab caption            heading font  level  click
    { "prev",      { 360, 6720, 1695, 255 }, Place::Fixed,       false, Alignment::Left,   10, Text::Previous,    false, 0,     &H::prev_Click },
    { "nextp",     {},                       Place::EditionNext, false, Alignment::Left,    9, Text::Next,        false, 0,     &H::nextp_Click },
    { "Label6",    { 7800, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  8, Text::Topic6,      false, 0,     &H::Label6_Click },
    { "Label5",    { 6288, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  7, Text::Topic5,      false, 0,     &H::Label5_Click },
    { "Label4",    { 4776, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  6, Text::Topic4,      false, 0,     &H::Label4_Click },
    { "Label3",    { 3264, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  5, Text::Topic3,      false, 0,     &H::Label3_Click },
    { "Label2",    { 1752, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  4, Text::Topic2,      false, 0,     &H::Label2_Click },
    { "Label1",    { 240,  240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  3, Text::Topic1,      false, 0,     &H::Label1_Click },
    { "WelcomeUp", { 480,  840, 8535, 495 }, Place::Fixed,       true,  Alignment::Centre,  2, Text::Heading,     true,  1,     nullptr },
    { "Foot",      { 3592, 6600, 2400, 375 }, Place::Fixed,      true,  Alignment::Centre,  1, Text::Footer,      false, 0,     nullptr },
    { "welcome",   {},                       Place::EditionBody, true,  Alignment::Centre,  0, Text::StartupBody, false, 0,     nullptr },
} };
// clang-format on

// Where the row of that name stands in the table; a name that is not there does not compile.
consteval std::size_t row_of(std::string_view name)
{
    for (std::size_t i = 0; i < label_rows.size(); ++i) {
        if (label_rows[i].name == name)
            return i;
    }
    // A throw reached during constant evaluation is a compile error, which is how a misspelt name
    // is caught.
    throw "no such label";
}

// Slightly larger than the client area below. At 96 dpi a pixel is 15 units, so the picture is 640
// by 480 pixels against a client area of 639 by 478, and no edge stays bare.
constexpr form::UnitRect picture_rect { 0, 0, 9600, 7200 };
constexpr int client_width = 9585;
constexpr int client_height = 7170;
constexpr form::Color label_colour { 0xff, 0xc0, 0x80 };

// The heading's own font; the program maps it to its built-in face.
form::FontSpec heading_font()
{
    return { .face = "MS Sans Serif",
        .points = 12,
        .weight = 400,
        .underline = true,
        .italic = false,
        .strikeout = false,
        .charset = 161 };
}

// The two rectangle types are distinct, so the fields are copied one by one, in the order left,
// top, width, height.
form::UnitRect edition_rect(const editions::UnitRect& r) { return { r.left, r.top, r.width, r.height }; }

// The result is a view into the edition's or the catalogue's text; add_labels copies it into the
// label at once. The start-up heading and body come from the catalogue, the other captions
// straight from the edition.
std::u16string_view designed_caption(Text text, const editions::TextSet& texts, const manual::PageCatalogue& catalogue)
{
    switch (text) {
    case Text::Previous: return texts.previous_caption;
    case Text::Next: return texts.next_caption;
    case Text::Topic1: return texts.topic_captions[0];
    case Text::Topic2: return texts.topic_captions[1];
    case Text::Topic3: return texts.topic_captions[2];
    case Text::Topic4: return texts.topic_captions[3];
    case Text::Topic5: return texts.topic_captions[4];
    case Text::Topic6: return texts.topic_captions[5];
    case Text::Heading: return catalogue.welcome_heading_key();
    case Text::Footer: return texts.footer_caption;
    case Text::StartupBody: return catalogue.startup_body();
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks switches can point out a new Text without a case.
    return {};
}

form::FormDesign form_design(const editions::TextSet& texts)
{
    return { "Form1", std::u16string(texts.window_caption), client_width, client_height, icon_ico() };
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order here. The
// catalogue and the form must come before m_labels because add_labels uses both, the references
// must come after it, and m_handlers comes last because it takes four of them.
Form1::Form1(const editions::TextSet& texts)
    : m_catalogue(texts)
    , m_form(form_design(texts))
    , m_labels(add_labels(texts))
    , prev(*m_labels[row_of("prev")])
    , nextp(*m_labels[row_of("nextp")])
    , Label6(*m_labels[row_of("Label6")])
    , Label5(*m_labels[row_of("Label5")])
    , Label4(*m_labels[row_of("Label4")])
    , Label3(*m_labels[row_of("Label3")])
    , Label2(*m_labels[row_of("Label2")])
    , Label1(*m_labels[row_of("Label1")])
    , WelcomeUp(*m_labels[row_of("WelcomeUp")])
    , Foot(*m_labels[row_of("Foot")])
    , welcome(*m_labels[row_of("welcome")])
    , Image1(m_form.add_picture("Image1", picture_rect, picture()))
    , m_handlers(m_catalogue, { WelcomeUp, welcome, nextp, prev })
{
}

Form1::Labels Form1::add_labels(const editions::TextSet& texts)
{
    Labels labels {};
    for (std::size_t i = 0; i < label_rows.size(); ++i) {
        const LabelRow& row = label_rows[i];
        // For example, nextp takes the edition's next_rect, welcome its body_rect, and Label3 the
        // rectangle in its own row.
        form::UnitRect rect = row.place == Place::EditionNext ? edition_rect(texts.next_rect)
            : row.place == Place::EditionBody                 ? edition_rect(texts.body_rect)
                                                              : row.rect;
        // The address is kept for the window's lifetime, here and in the public references, so a
        // label must not move once the form holds it.
        labels[i] = &m_form.add_label({ .name = std::string(row.name),
            .rect = rect,
            .caption = std::u16string(designed_caption(row.caption, texts, m_catalogue)),
            .visible = row.shown,
            .alignment = row.alignment,
            .fore_color = label_colour,
            .font = row.heading_font ? heading_font() : form::FontSpec {},
            .tab_index = row.tab_index,
            .heading_level = row.heading_level });
        // m_handlers does not exist yet at this point. The closure keeps only this and the member
        // pointer and reaches m_handlers when a click arrives; Form1 cannot be copied, so this
        // stays right.
        if (Click click = row.click)
            labels[i]->on_click([this, click] { (m_handlers.*click)(); });
    }
    return labels;
}

// The run-time counterpart of row_of, for names not known at compile time. The array holds plain
// pointers, so even a const window hands out a label that can be changed.
form::Label& Form1::label(std::string_view name) const
{
    for (std::size_t i = 0; i < label_rows.size(); ++i) {
        if (label_rows[i].name == name)
            return *m_labels[i];
    }
    throw std::logic_error("Form1 has no label " + std::string(name));
}

} // namespace viewer
