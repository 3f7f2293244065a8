#include "viewer/form1.h"

#include "viewer/artwork.h"

#include <array>
#include <stdexcept>
#include <string>

namespace viewer {

namespace {

using form::Alignment;

enum class Text { Previous, Next, Topic1, Topic2, Topic3, Topic4, Topic5, Topic6, Heading, Footer, StartupBody };
enum class Place { Fixed, EditionNext, EditionBody }; // two controls take their rectangle from the edition

struct LabelRow {
    std::string_view name;
    form::UnitRect rect; // layout units
    Place place;
    bool shown;
    Alignment alignment;
    int tab_index;
    Text caption;
    bool heading_font;
    int heading_level; // what assistive technology announces; 0: not a heading
};

// The eleven labels, topmost first; the picture Image1 lies under all of them.
constexpr std::array<LabelRow, 11> label_rows { {
    // name        left  top   width height  place               shown  alignment          tab caption            heading font  level
    { "prev",      { 360, 6720, 1695, 255 }, Place::Fixed,       false, Alignment::Left,   10, Text::Previous,    false, 0 },
    { "nextp",     {},                       Place::EditionNext, false, Alignment::Left,    9, Text::Next,        false, 0 },
    { "Label6",    { 7800, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  8, Text::Topic6,      false, 0 },
    { "Label5",    { 6288, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  7, Text::Topic5,      false, 0 },
    { "Label4",    { 4776, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  6, Text::Topic4,      false, 0 },
    { "Label3",    { 3264, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  5, Text::Topic3,      false, 0 },
    { "Label2",    { 1752, 240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  4, Text::Topic2,      false, 0 },
    { "Label1",    { 240,  240, 1215, 255 }, Place::Fixed,       true,  Alignment::Centre,  3, Text::Topic1,      false, 0 },
    { "WelcomeUp", { 480,  840, 8535, 495 }, Place::Fixed,       true,  Alignment::Centre,  2, Text::Heading,     true,  1 },
    { "Foot",      { 3592, 6600, 2400, 375 }, Place::Fixed,      true,  Alignment::Centre,  1, Text::Footer,      false, 0 },
    { "welcome",   {},                       Place::EditionBody, true,  Alignment::Centre,  0, Text::StartupBody, false, 0 },
} };

constexpr form::UnitRect picture_rect { 0, 0, 9600, 7200 };
constexpr int client_width = 9585;
constexpr int client_height = 7170;
constexpr form::Color label_colour { 0xff, 0xc0, 0x80 };

// The heading's own font; the program maps it to its built-in face.
form::FontSpec heading_font()
{
    return { .face = "MS Sans Serif", .points = 12, .weight = 400, .underline = true, .italic = false,
        .strikeout = false, .charset = 161 };
}

form::UnitRect edition_rect(const editions::UnitRect& r) { return { r.left, r.top, r.width, r.height }; }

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
    return {};
}

bool build(form::Form& form, const editions::TextSet& texts, const manual::PageCatalogue& catalogue)
{
    for (const LabelRow& row : label_rows) {
        form::UnitRect rect = row.place == Place::EditionNext ? edition_rect(texts.next_rect)
            : row.place == Place::EditionBody                 ? edition_rect(texts.body_rect)
                                                              : row.rect;
        form.add_label({ .name = std::string(row.name),
            .rect = rect,
            .caption = std::u16string(designed_caption(row.caption, texts, catalogue)),
            .visible = row.shown,
            .alignment = row.alignment,
            .fore_color = label_colour,
            .font = row.heading_font ? heading_font() : form::FontSpec {},
            .tab_index = row.tab_index,
            .heading_level = row.heading_level });
    }
    form.add_picture("Image1", picture_rect, picture_jpeg());
    return true;
}

form::FormDesign form_design(const editions::TextSet& texts)
{
    return { "Form1", std::u16string(texts.window_caption), client_width, client_height, icon_ico() };
}

} // namespace

Form1::Form1(const editions::TextSet& texts)
    : m_catalogue(texts)
    , m_form(form_design(texts))
    , m_built(build(m_form, texts, m_catalogue))
    , prev(label("prev"))
    , nextp(label("nextp"))
    , Label6(label("Label6"))
    , Label5(label("Label5"))
    , Label4(label("Label4"))
    , Label3(label("Label3"))
    , Label2(label("Label2"))
    , Label1(label("Label1"))
    , WelcomeUp(label("WelcomeUp"))
    , Foot(label("Foot"))
    , welcome(label("welcome"))
    , Image1(dynamic_cast<form::Picture&>(*m_form.find("Image1")))
    , m_topics(m_catalogue, { WelcomeUp, welcome, nextp, prev })
    , m_paging(m_catalogue, { WelcomeUp, welcome, nextp, prev })
{
    Label1.on_click([this] { m_topics.Label1_Click(); });
    Label2.on_click([this] { m_topics.Label2_Click(); });
    Label3.on_click([this] { m_topics.Label3_Click(); });
    Label4.on_click([this] { m_topics.Label4_Click(); });
    Label5.on_click([this] { m_topics.Label5_Click(); });
    Label6.on_click([this] { m_topics.Label6_Click(); });
    nextp.on_click([this] { m_paging.nextp_Click(); });
    prev.on_click([this] { m_paging.prev_Click(); });
}

form::Label& Form1::label(std::string_view name) const
{
    auto* found = dynamic_cast<form::Label*>(m_form.find(name));
    if (!found)
        throw std::logic_error("Form1 has no label " + std::string(name));
    return *found;
}

} // namespace viewer
