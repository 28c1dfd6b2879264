/*
 * Checks how names become slugs and file stems. A slug keeps letters and numbers, joins them with
 * single hyphens and is never empty in these cases, and uniqueSlug then numbers it apart from its
 * siblings. An export file stem follows looser rules: it keeps punctuation and outer hyphens and
 * may be empty. The tests are mostly tables of inputs and expected texts, with the case name shown
 * on failure.
 */
#include "store/export_file_stem.h"
#include "store/slug.h"

#include <gtest/gtest.h>

namespace fenn::store {
namespace {

struct TextCase
{
    const char* name;
    std::string input;
    std::string expected;
};

TEST(SlugTest, SlugifyKeepsLettersAndNumbersOfEveryScript)
{
    const TextCase cases[] = {
        {"plain", "Series 1", "series-1"},
        {"separators at both ends and in runs", "  --Chapter, the  First!-- ", "chapter-the-first"},
        {"empty", "", "untitled"},
        {"only spaces", "     ", "untitled"},
        {"only punctuation", "?!.,;:-_()", "untitled"},
        {"only emoji", "\U0001F642\U0001F389", "untitled"},
        {"emoji between words", "Sun\U0001F31EMoon", "sun-moon"},
        {"umlauts", "\u00dcber Gr\u00f6\u00dfe", "\u00fcber-gr\u00f6\u00dfe"},
        {"Greek without the final-sigma context rule", "\u039f\u0394\u039f\u03a3",
         "\u03bf\u03b4\u03bf\u03c3"},
        {"a lower-case mapping of two characters", "\u0130stanbul", "i\u0307stanbul"},
        {"title-case letter", "\u01c5ungla", "\u01c6ungla"},
        {"CJK", "\u7b2c\u4e00\u7ae0", "\u7b2c\u4e00\u7ae0"},
        {"Arabic with Arabic-Indic digit", "\u0641\u0635\u0644 \u0663",
         "\u0641\u0635\u0644-\u0663"},
        {"letter number", "Book \u216b", "book-\u217b"},
        {"a combining mark separates", "Cafe\u0301s", "cafe-s"},
        {"a trailing combining mark is dropped", "Cafe\u0301", "cafe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(slugify(c.input), c.expected);
    }
}

TEST(SlugTest, SlugifyHandlesVeryLongNames)
{
    EXPECT_EQ(slugify(std::string(10000, 'A')), std::string(10000, 'a'));
    std::string words;
    // 5000 letters with 4999 hyphens between them make 9999 characters; the last space leaves no
    // hyphen.
    for (int i = 0; i < 5000; ++i)
        words += "x ";
    const std::string slug = slugify(words);
    EXPECT_EQ(slug.size(), 9999u);
    EXPECT_EQ(slug.substr(0, 5), "x-x-x");
    EXPECT_EQ(slug.back(), 'x');
    EXPECT_EQ(slugify(std::string(10000, ' ')), "untitled");
}

// Numbering starts at 2 and takes the first number not in use, so with "book-1" and "book-1-3"
// taken the answer is "book-1-2".
TEST(SlugTest, UniqueSlugTakesTheFirstFreeSuffix)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> siblings;
        std::string expected;
    };
    const Case cases[] = {
        {"free", {"other"}, "book-1"},
        {"taken", {"book-1"}, "book-1-2"},
        {"taken twice", {"book-1", "book-1-2"}, "book-1-3"},
        {"a gap is reused", {"book-1", "book-1-3"}, "book-1-2"},
        {"compared exactly", {"Book-1", "book-1 "}, "book-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uniqueSlug("book-1", c.siblings), c.expected);
    }
}

// Unlike slugify, trimming has no fallback word: a name of only spaces becomes empty.
TEST(SlugTest, TrimNameRemovesOuterWhiteSpaceOnly)
{
    EXPECT_EQ(trimName(" \t Two  Words\n"), "Two  Words");
    EXPECT_EQ(trimName("   "), "");
}

TEST(ExportFileStemTest, WhiteSpaceRunsBecomeOneHyphenAndLettersLowerCase)
{
    // Tabs and newlines count as white space and become part of a hyphen, while other control
    // characters vanish. Both slashes turn into hyphens, so "../Up" keeps its dots but names no
    // folder. The last input needs its explicit length of 5, or the string would end at the NUL.
    const TextCase cases[] = {
        {"two words", "My Novel", "my-novel"},
        {"runs and ends", "  The\t\n Long   Way ", "-the-long-way-"},
        {"other characters stay", "A_b.C!-d", "a_b.c!-d"},
        {"other scripts", "\u00dcBER Gr\u00d6SSE", "\u00fcber-gr\u00f6sse"},
        {"empty", "", ""},
        {"separators are no path", "../Up/Down\\Side", "..-up-down-side"},
        {"absolute", "/etc/passwd", "-etc-passwd"},
        {"control characters and NUL left out", std::string("A\0B\x01\x7f", 5), "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exportFileStem(c.input), c.expected);
    }
}

} // namespace
} // namespace fenn::store
