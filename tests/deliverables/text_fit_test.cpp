// The page tool's fit check finds a text that runs below its label and a word wider than its
// label, and finds none in the editions as they are.

#include "support/editions.h"
#include "text_fit.h"

#include "editions/text_set.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::array densities { 96, 120, 144, 192 };

const tools::LabelFit* find(const std::vector<tools::LabelFit>& fits, std::string_view label, int dpi)
{
    for (const tools::LabelFit& fit : fits)
        if (fit.label == label && fit.dpi == dpi)
            return &fit;
    return nullptr;
}

TEST(TextFit, EveryTextOfBothEditionsFitsAtEveryDensity)
{
    for (const editions::TextSet* texts : both_editions) {
        const auto fits = tools::check_fit(*texts, densities);
        // Eleven labels, at least their start-up texts, at each density.
        EXPECT_GE(fits.size(), 9 * densities.size()) << texts->language;
        for (const tools::LabelFit& fit : fits)
            EXPECT_TRUE(fit.fits()) << texts->language << ": " << tools::describe(fit);
    }
}

TEST(TextFit, AFooterLineTooManyAndAWordWiderThanItsLabelAreFound)
{
    editions::TextSet texts = editions::english;
    texts.footer_caption = u"Vokalo designed by Stormwalker.\r\n Released Octomber 2002 \r\nand a third line\r\n";
    texts.topic_captions[0] = u"Willkommensbildschirmbeschreibung";
    const auto fits = tools::check_fit(texts, densities);
    for (int dpi : densities) {
        const tools::LabelFit* foot = find(fits, "Foot", dpi);
        ASSERT_NE(foot, nullptr) << dpi;
        EXPECT_TRUE(foot->cut()) << dpi << " dpi: " << foot->lines << " lines, ink to " << foot->ink_height;
        EXPECT_EQ(foot->lines, 3) << dpi << " dpi: the trailing break makes no line";
        EXPECT_FALSE(foot->word_too_wide()) << dpi;
        const tools::LabelFit* topic = find(fits, "Label1", dpi);
        ASSERT_NE(topic, nullptr) << dpi;
        EXPECT_TRUE(topic->word_too_wide())
            << dpi << " dpi: " << topic->widest_word_width << " of " << topic->label_width;
        EXPECT_EQ(topic->widest_word, u"Willkommensbildschirmbeschreibung");
        EXPECT_NE(tools::describe(*topic).find("\"Willkommensbildschirmbeschreibung\" is"), std::string::npos)
            << tools::describe(*topic);
        // The labels around them are not blamed.
        const tools::LabelFit* heading = find(fits, "WelcomeUp", dpi);
        ASSERT_NE(heading, nullptr) << dpi;
        EXPECT_TRUE(heading->fits()) << tools::describe(*heading);
    }
}

TEST(TextFit, EachPageBodyIsCheckedUnderTheFirstPageThatShowsIt)
{
    const auto fits = tools::check_fit(editions::german, std::array { 96 });
    std::vector<std::string> pages;
    for (const tools::LabelFit& fit : fits)
        if (fit.label == "welcome")
            pages.push_back(fit.page);
    // The German start-up body differs from its Welcome page's, so both are checked.
    const std::vector<std::string> expected { "start-up", "Welcome", "Installation", "Interface 1", "Interface 2",
        "Interface 3", "Interface 4", "Quick Tips 1", "Quick Tips 2", "History 1", "History 2", "History 3",
        "History 4", "Credits" };
    EXPECT_EQ(pages, expected);
}

} // namespace
