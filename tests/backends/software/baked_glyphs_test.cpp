/*
 * Holds the baked glyph tables to what FreeType produces at run time. The comparisons run two
 * FontEngines side by side, one on the built-in font's own bytes and one on a copy of them, and
 * want equal advances, positions, bitmaps and metrics. One test reads the tables directly at 72
 * dpi, while the others go through the engine or a whole painted window. Where the tables should
 * suffice, uses_freetype() is asked after the last text or paint, so that its answer covers
 * everything the engine did before.
 */
#include "support/editions.h"
#include "support/page_state.h"

#include "backends/software/baked_glyphs.h"
#include "backends/software/builtin_font.h"
#include "backends/software/font_engine.h"
#include "backends/software/raster_painter.h"
#include "form/message_form.h"
#include "form/utf8.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using form::software::FontEngine;
using form::software::GlyphBitmap;
namespace baked = form::software::baked;

// The tests expect no FreeType at these densities, so a density added here needs its sizes in the
// tables too. The fallback test counts on 100 and 200 staying out of the list.
constexpr int baked_densities[] = { 72, 96, 120, 144, 192 };

// The built-in face's bytes elsewhere in memory: an engine on them has no baked glyphs and
// rasterises everything with FreeType, as the program did before it had the tables.
std::span<const std::uint8_t> face_copy()
{
    // Static, because the engines get only a span: the bytes have to outlive each engine built on
    // them, and every call hands out the same ones.
    static const std::vector<std::uint8_t> copy(
        form::software::builtin_font().begin(), form::software::builtin_font().end());
    return copy;
}

// A second font beside the default FontSpec, so that each text is compared at two fonts. Its 12
// points are 768/64 pixels at 72 dpi and 1024/64 at 96.
const form::FontSpec heading { .face = "MS Sans Serif", .points = 12, .underline = true, .charset = 161 };

// At 72 dpi a point is a pixel: the font that sets the face to a baked size exactly.
form::FontSpec font_of(const baked::Size& size) { return { .face = "any", .points = size.char_size / 64.0 }; }

// Takes code points, not UTF-16 units, so a character beyond the BMP may be given as one value:
// U+1F600 becomes two units of the text.
std::u16string text_of(std::initializer_list<char32_t> characters)
{
    std::u16string text;
    for (char32_t c : characters)
        form::append_utf16(text, c);
    return text;
}

// The quotes make a blank or an empty text visible in a failure message.
std::string describe(const std::u16string& text)
{
    std::string quoted(1, '"');
    quoted += form::to_utf8(text);
    quoted += '"';
    return quoted;
}

// Width and height are compared as well as the coverage, since the same 12 bytes could be a glyph
// of 3 by 4 or of 2 by 6.
void expect_same_bitmap(const GlyphBitmap& a, const GlyphBitmap& b, const std::string& what)
{
    EXPECT_EQ(a.left, b.left) << what;
    EXPECT_EQ(a.top, b.top) << what;
    EXPECT_EQ(a.width, b.width) << what;
    EXPECT_EQ(a.height, b.height) << what;
    EXPECT_EQ(a.coverage, b.coverage) << what;
}

// Everything the painter and the layout get for the text: advances, glyph positions and bitmaps.
void expect_same_text(FontEngine& tables, FontEngine& freetype, const form::FontSpec& font, const std::u16string& text,
    const std::string& where)
{
    std::string what = where + " " + describe(text);
    std::vector<int> x_tables, x_freetype;
    tables.advances(font, text, x_tables);
    freetype.advances(font, text, x_freetype);
    EXPECT_EQ(x_tables, x_freetype) << what;
    std::vector<form::software::PositionedGlyph> g_tables, g_freetype;
    tables.glyphs(font, text, g_tables);
    freetype.glyphs(font, text, g_freetype);
    // Stops before the loop could index past the shorter list. ASSERT returns from this helper
    // only, so the calling test goes on with its next text.
    ASSERT_EQ(g_tables.size(), g_freetype.size()) << what;
    for (std::size_t i = 0; i < g_tables.size(); ++i) {
        EXPECT_EQ(g_tables[i].x, g_freetype[i].x) << what << " glyph " << i;
        expect_same_bitmap(*g_tables[i].bitmap, *g_freetype[i].bitmap, what + " glyph " + std::to_string(i));
    }
}

TEST(BakedGlyphs, EveryBakedGlyphMetricAndKerningIsWhatFreeTypeMakesAtRunTime)
{
    const baked::Tables& tables = baked::tables();
    // With empty tables the loops below would run no check at all and the test would pass.
    ASSERT_FALSE(tables.sizes.empty());
    ASSERT_FALSE(tables.characters.empty());
    for (const baked::Size& size : tables.sizes) {
        form::FontSpec font = font_of(size);
        // Dividing by 64 is exact in a double, so 768 gives 12.0 points and must come back as 768.
        // Were it another size, every comparison below would be against the wrong glyphs.
        ASSERT_EQ(FontEngine::char_size(form::Density(72), font), size.char_size);
        FontEngine freetype(face_copy(), form::Density(72));
        std::string where = "size " + std::to_string(size.char_size) + "/64 px";

        form::FontMetrics m = freetype.metrics(font);
        EXPECT_EQ(size.metrics.ascent, m.ascent) << where;
        EXPECT_EQ(size.metrics.line_height, m.line_height) << where;
        EXPECT_EQ(size.metrics.underline_offset, m.underline_offset) << where;
        EXPECT_EQ(size.metrics.underline_thickness, m.underline_thickness) << where;

        std::vector<form::software::ShapedGlyph> shaped;
        for (const baked::Character& c : tables.characters) {
            std::string what = where + " U+" + std::to_string(static_cast<unsigned long>(c.code));
            // A character shaped alone has no neighbour to be kerned against, so this is its bare
            // advance.
            long advance = freetype.shape(font, text_of({ c.code }), shaped);
            ASSERT_EQ(shaped.size(), 1u) << what;
            EXPECT_EQ(c.glyph, shaped[0].glyph) << what;
            const baked::Glyph* glyph = size.find(c.glyph);
            ASSERT_NE(glyph, nullptr) << what;
            EXPECT_EQ(glyph->advance, advance) << what;
            // The glyph's coverage is an offset into one array shared by the tables, its rows
            // lying there without padding: 5 by 7 pixels are the 35 bytes from that offset. A
            // glyph without pixels gives an empty range.
            GlyphBitmap from_tables { glyph->left, glyph->top, glyph->width, glyph->height,
                { tables.coverage.begin() + glyph->coverage,
                    tables.coverage.begin() + glyph->coverage + std::size_t { glyph->width } * glyph->height } };
            expect_same_bitmap(from_tables, freetype.bitmap(font, c.glyph), what);
        }
        // Every pair: the kerning FreeType puts between the two glyphs.
        for (const baked::Character& left : tables.characters) {
            // Glyph 0 is the one a font shows for characters it lacks. Its metrics and bitmap were
            // compared above, but it takes no part in the kerning check.
            if (!left.glyph)
                continue;
            long left_advance = freetype.shape(font, text_of({ left.code }), shaped);
            // Both orders of a pair are tried, as the kerning of A before V need not be that of V
            // before A.
            for (const baked::Character& right : tables.characters) {
                if (!right.glyph)
                    continue;
                freetype.shape(font, text_of({ left.code, right.code }), shaped);
                ASSERT_EQ(shaped.size(), 2u);
                // The second glyph's pen is the first one's advance plus the kerning: an advance
                // of 700 and a pen at 660 mean a kerning of -40.
                EXPECT_EQ(size.kerning_of(left.glyph, right.glyph), shaped[1].pen - left_advance)
                    << where << " " << describe(text_of({ left.code, right.code }));
            }
        }
    }
}

// The program's texts at the baked densities: shaped and drawn exactly as FreeType alone would,
// without FreeType ever being started.
TEST(BakedGlyphs, BothEditionsTextsAtTheBakedDensitiesAreFreeTypesWithoutStartingIt)
{
    for (int dpi : baked_densities) {
        FontEngine tables(form::software::builtin_font(), form::Density(dpi));
        FontEngine freetype(face_copy(), form::Density(dpi));
        for (const editions::TextSet* texts : both_editions) {
            std::string where = std::string(texts->language) + " at " + std::to_string(dpi) + " dpi";
            std::vector<std::u16string> all { std::u16string(texts->startup_body), std::u16string(texts->next_caption),
                std::u16string(texts->previous_caption), std::u16string(texts->footer_caption) };
            for (std::u16string_view caption : texts->topic_captions)
                all.emplace_back(caption);
            for (const editions::PageText& page : texts->pages) {
                all.emplace_back(page.heading);
                all.emplace_back(page.body);
            }
            for (const std::u16string& text : all) {
                expect_same_text(tables, freetype, form::FontSpec {}, text, where);
                expect_same_text(tables, freetype, heading, text, where + ", heading font");
            }
        }
        EXPECT_FALSE(tables.uses_freetype()) << dpi << " dpi";
        // The counterpart of the line above: it shows that the copy really went to FreeType, so
        // the tables were not compared with themselves.
        EXPECT_TRUE(freetype.uses_freetype());
    }
}

// A start, every page of both editions and the message box, painted at the baked densities.
TEST(BakedGlyphs, AStartAndEveryPageNeedNoFreeTypeAtTheBakedDensities)
{
    for (int dpi : baked_densities) {
        // One engine serves both editions and the message box, so a single glyph missing from the
        // tables anywhere shows in the check at the end.
        FontEngine fonts(form::software::builtin_font(), form::Density(dpi));
        for (const editions::TextSet* texts : both_editions) {
            viewer::Form1 window(*texts);
            form::Form& form = window.form();
            // The density is set before the client rectangle is read, because the image is made to
            // that size.
            form.set_density(form::Density(dpi));
            form::PixelRect client = form.client_rect();
            form::software::Image image { client.width(), client.height(),
                std::vector<form::software::Pixel>(static_cast<std::size_t>(client.width()) * client.height()) };
            form::software::RasterPainter painter(fonts, image.view());
            form.paint(painter, form.take_dirty(painter).bounds());
            for (const manual::PageRecord& page : window.catalogue().pages()) {
                // After the first full paint, each page paints only the bounds of what changing to
                // it made dirty.
                put_page(window, page.page);
                form.paint(painter, form.take_dirty(painter).bounds());
            }
        }
        auto box = form::make_message_form({ u"Pagewise", u"Run-time error:\r\nInvalid procedure call or argument" });
        box->set_density(form::Density(dpi));
        form::PixelRect client = box->client_rect();
        form::software::Image image { client.width(), client.height(),
            std::vector<form::software::Pixel>(static_cast<std::size_t>(client.width()) * client.height()) };
        form::software::RasterPainter painter(fonts, image.view());
        box->paint(painter, box->take_dirty(painter).bounds());
        EXPECT_FALSE(fonts.uses_freetype()) << dpi << " dpi";
    }
}

// What the tables do not hold comes from FreeType, also next to baked glyphs in one text.
TEST(BakedGlyphs, OtherCharactersAndDensitiesFallBackToFreeTypeWithTheSameResult)
{
    struct Case {
        int dpi;
        std::u16string text;
    };
    const Case cases[] = {
        { 96, u"Preis: 5 \u20ac" },                    // a character of the face that no text uses
        { 96, u"T\u00e4T\u00c4 Y\u00f6" },             // unbaked letters kerned against baked ones
        { 120, u"Gr\u00fc\u00dfe \u2603 \U0001F600" }, // characters the face lacks, beyond the BMP too
        { 100, u"AVAWAY To. Vokalo" },                 // a density that is not baked
        { 200, u"Welcome \u2019quoted\u2019" },
    };
    // New engines for each case: FreeType started by an earlier one would otherwise satisfy the
    // last check here.
    for (const Case& c : cases) {
        FontEngine tables(form::software::builtin_font(), form::Density(c.dpi));
        FontEngine freetype(face_copy(), form::Density(c.dpi));
        std::string where = std::to_string(c.dpi) + " dpi";
        expect_same_text(tables, freetype, form::FontSpec {}, c.text, where);
        expect_same_text(tables, freetype, heading, c.text, where + ", heading font");
        form::FontMetrics a = tables.metrics(heading);
        form::FontMetrics b = freetype.metrics(heading);
        EXPECT_EQ(a.ascent, b.ascent) << where;
        EXPECT_EQ(a.line_height, b.line_height) << where;
        EXPECT_EQ(a.underline_offset, b.underline_offset) << where;
        EXPECT_EQ(a.underline_thickness, b.underline_thickness) << where;
        // Proves that the case left the tables at all. If its characters or its density were baked
        // one day, the comparisons would still pass but no longer test the fallback.
        EXPECT_TRUE(tables.uses_freetype()) << where;
    }
}

} // namespace
