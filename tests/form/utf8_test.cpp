#include "form/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, TextOfEveryLengthOfSequenceGoesThereAndBack)
{
    // One, two, three and four bytes a code point; the last a surrogate pair in UTF-16.
    const std::u16string text = u"Pagewise \u00e4\u00df \u20ac \U0001F50A.";
    std::string utf8 = form::to_utf8(text);
    EXPECT_EQ(utf8, "Pagewise \xc3\xa4\xc3\x9f \xe2\x82\xac \xf0\x9f\x94\x8a.");
    EXPECT_EQ(form::from_utf8(utf8), text);
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters)
{
    struct Case {
        const char* what;
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        { "a stray continuation byte", "a\x80z", u"a\uFFFDz" },
        { "a sequence cut off by the end", "a\xe2\x82", u"a\uFFFD" },
        { "a sequence cut off by a plain byte", "\xe2\x82z", u"\uFFFDz" },
        { "an overlong encoding of '/'", "\xc0\xaf", u"\uFFFD\uFFFD" },
        { "an overlong three-byte encoding", "\xe0\x80\xaf", u"\uFFFD" },
        { "an encoded surrogate", "\xed\xa0\x80", u"\uFFFD" },
        { "beyond U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD" },
        { "a byte that never starts a sequence", "\xff", u"\uFFFD" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(form::from_utf8(c.in), c.out) << c.what;
    // The other way, a lone surrogate cannot be carried either.
    EXPECT_EQ(form::to_utf8(u"a\xd800z"), "a\xef\xbf\xbdz");
}

} // namespace
