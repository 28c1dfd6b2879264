// The matcher of find and replace on one paragraph's visible text.

#include "document/text_matcher.h"

#include <gtest/gtest.h>

namespace fenn::document {
namespace {

// The text with each match in brackets.
QString marked(const QString& text, const std::vector<TextRange>& matches)
{
    QString out = text;
    // Going from the last match to the first keeps the earlier offsets valid, because an insertion
    // moves only the text behind it. Within a match the closing bracket goes in first for the same
    // reason.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        out.insert(match->end(), u']');
        out.insert(match->begin, u'[');
    }
    return out;
}

TextMatcher matcher(const QString& pattern, SearchOptions options)
{
    auto created = TextMatcher::create(pattern, options);
    EXPECT_TRUE(created.has_value()) << created.error().message;
    return *created;
}

// The matches of a search that must not fail.
std::vector<TextRange> matchesIn(const TextMatcher& matcher, const QString& text)
{
    auto found = matcher.matchesIn(text);
    EXPECT_TRUE(found.has_value()) << found.error().message;
    // A failed search has already been reported above; the empty list lets the calling test run on
    // to its own checks.
    return found.value_or(std::vector<TextRange>{});
}

// Runs a table of searches and compares the text with its matches bracketed, so one string shows
// where matches begin and end, how many there are and what was passed over. With "aa" in "aaaaa"
// the search resumes behind each match, giving [aa][aa]a and not four overlapping pairs.
TEST(TextMatcherTest, FindsWhatTheWriterMeans)
{
    const SearchOptions plain;
    const SearchOptions matchCase{.matchCase = true};
    const SearchOptions words{.wholeWords = true};
    const SearchOptions regex{.regularExpression = true};
    struct Case
    {
        const char* name;
        QString text;
        QString pattern;
        SearchOptions options;
        QString expected;
    };
    const Case cases[] = {
        {"case folded", "ann, ANN and Anne", "Ann", plain, "[ann], [ANN] and [Ann]e"},
        {"case matched", "ann, ANN and Anne", "Ann", matchCase, "ann, ANN and [Ann]e"},
        {"accented letters fold", "l’été dernier", "ÉTÉ", plain, "l’[été] dernier"},
        {"Greek folds its final sigma", "της σοφίας", "ΣΟΦΊΑΣ", plain, "της [σοφίας]"},
        {"Cyrillic folds", "Он: привет!", "ПРИВЕТ", plain, "Он: [привет]!"},
        {"matches do not overlap", "aaaaa", "aa", plain, "[aa][aa]a"},
        {"whole words: possessives and hyphens end a word", "Ann's hat, Anne, ann-like, Joann",
         "Ann", words, "[Ann]'s hat, Anne, [ann]-like, Joann"},
        {"whole words: a combining accent belongs to its word", "cafe\u0301 or cafe", "cafe", words,
         "cafe\u0301 or [cafe]"},
        {"whole words: ideographs are words of their own", "東京都", "東京", words, "[東京]都"},
        {"whole words: a rejected start does not hide a later match", "an ant, an", "an", words,
         "[an] ant, [an]"},
        {"regular expression, Unicode word characters", "wïnd, water and snow", "\\bw\\w+", regex,
         "[wïnd], [water] and snow"},
        {"regular expression, case folded", "Rain and RAIN", "rain", regex, "[Rain] and [RAIN]"},
        {"regular expression, a line break reads as \\n", "rain\u2028fell", "n\\nf", regex,
         "rai[n\u2028f]ell"},
        {"regular expression, empty matches are passed over", "axxb", "x*", regex, "a[xx]b"},
        {"regular expression, a longer match where an empty one came first", "b", "a*|b", regex,
         "[b]"},
        {"regular expression, whole words", "an ant, an", "an\\w*", SearchOptions{true, true, true},
         "[an] [ant], [an]"},
        {"an empty pattern finds nothing", "text", "", plain, "text"},
        {"regular expression, a lone surrogate reads as a replacement character",
         QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("cd"), "b.c", regex,
         QStringLiteral("a[b") + QChar(0xD800) + QStringLiteral("c]d")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(marked(c.text, matchesIn(matcher(c.pattern, c.options), c.text)), c.expected);
    }
}

TEST(TextMatcherTest, AnInvalidExpressionFailsWithItsError)
{
    const auto created = TextMatcher::create("(rain", {.regularExpression = true});
    ASSERT_FALSE(created.has_value());
    EXPECT_EQ(created.error().kind, ErrorKind::InvalidInput);
    // The pattern has five characters, so position 5 is its end, where the parenthesis was still
    // open.
    EXPECT_EQ(created.error().message, "missing closing parenthesis at position 5");
    // The same text is a plain pattern like any other.
    EXPECT_TRUE(TextMatcher::create("(rain", {}).has_value());
}

// An expression that backtracks without end against the text makes the engine give up: a
// failure of its own kind, never "no match", and at once rather than after a minute.
TEST(TextMatcherTest, AnExpressionTheEngineGivesUpOnFails)
{
    // A match does exist in 40 letters: the first group can take 16 and the other 24 one each. The
    // greedy .* first takes everything, though, and the number of ways to share out the letters
    // exhausts the engine before it gets there.
    const TextMatcher complex = matcher("(.*a){25}", {.regularExpression = true});
    const auto found = complex.matchesIn(QString(40, u'a'));
    ASSERT_FALSE(found.has_value());
    EXPECT_EQ(found.error().kind, ErrorKind::TooLarge);
    // The same expression where it has little to try, and an empty match before the failure.
    EXPECT_EQ(matchesIn(complex, "banana").size(), 0u);
    // At the start x* matches the empty string. Empty matches are passed over, so the search goes
    // on to the second alternative and fails there; the empty match found earlier must not turn
    // that failure into a result.
    const auto afterEmpty =
        matcher("x*|(.*a){25}", {.regularExpression = true}).matchesIn(QString(40, u'a'));
    ASSERT_FALSE(afterEmpty.has_value());
    EXPECT_EQ(afterEmpty.error().kind, ErrorKind::TooLarge);
}

TEST(TextMatcherTest, ReplacementsOfExpressionsTakeTheirGroups)
{
    struct Case
    {
        const char* name;
        QString pattern;
        bool regex;
        QString replacement;
        QString expected;
    };
    // The text holds U+2028 as its line break. Expressions see it as \n, while a replacement must
    // give back the original character, as the last row checks.
    const QString text = "said Mara\u2028softly";
    // Backslash references count only for expressions: the plain row keeps "\1 and \0" literally.
    // In the second row the groups are "said" and "Mara", so "\2 \1" swaps them. References to an
    // unused or nonexistent group become empty text and are no error.
    const Case cases[] = {
        {"plain text is taken as written", "Mara", false, "\\1 and \\0", "\\1 and \\0"},
        {"groups by number", "(\\w+) (\\w+)", true, "\\2 \\1", "Mara said"},
        {"the whole match", "M\\w+", true, "\\0!", "Mara!"},
        {"a group that took part in nothing gives nothing", "(x)?Mara", true, "[\\1]", "[]"},
        {"a group past the last gives nothing", "Mara", true, "\\9", ""},
        {"a line break in a group stays a line break", "a(\\ns)", true, "\\1", "\u2028s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextMatcher m = matcher(c.pattern, {.regularExpression = c.regex});
        const auto matches = matchesIn(m, text);
        // The check has to stop the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(matches.empty());
        // The replacement is worked out from the full text and the range of the match, and only
        // the text to insert is returned; the source text stays as it is.
        EXPECT_EQ(m.replacementFor(text, matches.front(), c.replacement), c.expected);
    }
}

} // namespace
} // namespace fenn::document
