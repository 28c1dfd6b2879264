// Replacing matches in a chapter document, and the visible text and context lines search reads.

#include "document/chapter_search.h"

#include <gtest/gtest.h>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::document {
namespace {

TextLeaf run(std::string text, int format = 0)
{
    return TextLeaf{.text = std::move(text), .format = format};
}

// Builds a chapter of one paragraph. The typing format is what a replacement falls back on when
// neither the match nor the text before it supplies a format.
ChapterDocument chapter(std::vector<Leaf> leaves, int typingFormat = 0)
{
    ChapterDocument document;
    document.blocks.push_back(Block{.children = std::move(leaves), .textFormat = typingFormat});
    return document;
}

// Each case replaces in one paragraph and compares the complete list of leaves, so leftover empty
// runs or neighbours that failed to join would show.
TEST(ChapterSearchTest, AReplacementTakesTheFormatOfTheFirstCharacterItReplaces)
{
    // Replacing "Ann" splits this leaf into "@" and the new text. Both parts keep the token mode
    // and the detail, and they must become one leaf again even though that detail is kUnmergeable.
    const TextLeaf token{.text = "@Ann", .detail = kUnmergeable, .mode = TextMode::Token};
    TextLeaf longerToken = token;
    longerToken.text = "@Anna";
    struct Case
    {
        const char* name;
        std::vector<Leaf> leaves;
        int typingFormat;
        QString pattern;
        bool regex;
        QString replacement;
        std::vector<Leaf> expected;
    };
    // In the first case "quick" covers the bold "qui" and the plain "ck"; its first character is
    // bold, so "slow" is bold and the plain run keeps " fox". A line break has no format of its
    // own: after the bold "end" the replacement is bold and joins it as "end more", and with
    // nothing before it the paragraph's italic typing format is used. A tab does have a format,
    // and hands it on.
    const Case cases[] = {
        {"spanning bold and plain text, the bold is kept",
         {run("The "), run("qui", kBold), run("ck fox")},
         0,
         "quick",
         false,
         "slow",
         {run("The "), run("slow", kBold), run(" fox")}},
        {"alike neighbours join again",
         {run("say Ann now")},
         0,
         "Ann",
         false,
         "Anna",
         {run("say Anna now")}},
        {"nothing in place of a match spanning runs",
         {run("ab", kBold), run("cd")},
         0,
         "bc",
         false,
         "",
         {run("a", kBold), run("d")}},
        {"a tab first gives its format",
         {run("a"), TabLeaf{kItalic}, run("b")},
         0,
         "\\tb",
         true,
         "-",
         {run("a"), run("-", kItalic)}},
        {"a line break first gives the text before it",
         {run("end", kBold), LineBreakLeaf{}, run("next")},
         0,
         "\\nnext",
         true,
         " more",
         {run("end more", kBold)}},
        {"a line break opening the paragraph gives its typing format",
         {LineBreakLeaf{}, run("x")},
         kItalic,
         "\\nx",
         true,
         "y",
         {run("y", kItalic)}},
        {"the parts of one token stay one token", {token}, 0, "Ann", false, "Anna", {longerToken}},
        {"a line feed inside a text leaf is a line break",
         {run("a\nb")},
         0,
         "a\\nb",
         true,
         "x",
         {run("x")}},
        {"every match of the paragraph, groups included",
         {run("Ann and Bo, Ann")},
         0,
         "(Ann|Bo)",
         true,
         "<\\1>",
         {run("<Ann> and <Bo>, <Ann>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChapterDocument document = chapter(c.leaves, c.typingFormat);
        const auto matcher = TextMatcher::create(c.pattern, {.regularExpression = c.regex});
        ASSERT_TRUE(matcher.has_value());
        // A failed replacement becomes 0 here, so one check rules out both an error and a pattern
        // that found nothing.
        EXPECT_GT(replaceInChapter(document, *matcher, c.replacement).value_or(0), 0u);
        EXPECT_EQ(document.blocks.front().children, c.expected);
    }
}

TEST(ChapterSearchTest, OnlyParagraphsWithMatchesChangeAndTheCountIsEveryMatch)
{
    // The pattern is all lower case and the options are left at their defaults, which ignore case.
    // The two names here and the one in the heading make three matches.
    ChapterDocument document = chapter({run("Mara and mara")});
    document.blocks.push_back(
        Block{.children = {run("no one", kBold), run("here")}, .alignment = Alignment::Center});
    document.blocks.push_back(
        Block{.kind = BlockKind::Heading, .children = {run("MARA")}, .tag = "h2"});
    // Copied before the replacement, to prove that the paragraph without a match comes out equal
    // in every part and not just in its text.
    const ChapterDocument before = document;
    const auto matcher = TextMatcher::create("mara", {});
    ASSERT_TRUE(matcher.has_value());
    EXPECT_EQ(replaceInChapter(document, *matcher, "Nell"), 3u);
    EXPECT_EQ(document.blocks[0].children, (std::vector<Leaf>{run("Nell and Nell")}));
    EXPECT_EQ(document.blocks[1], before.blocks[1]);
    EXPECT_EQ(document.blocks[2].children, (std::vector<Leaf>{run("Nell")}));
    EXPECT_EQ(document.blocks[2].tag, "h2");
}

// Line breaks appear as U+2028 in visible text, whether they come from a leaf of their own or from
// a carriage return inside a text. A tab is "\t" from either source.
TEST(ChapterSearchTest, VisibleTextIsWhatTheEditorHolds)
{
    const Block block{.children = {run("a\tb"), TabLeaf{}, run("c\rd"), LineBreakLeaf{}}};
    EXPECT_EQ(visibleText(block), QString::fromUtf16(u"a\tb\tc\u2028d\u2028"));
}

TEST(ChapterSearchTest, AContextLineShowsTheMatchWithTheWordsAroundIt)
{
    struct Case
    {
        const char* name;
        QString paragraph;
        QString pattern;
        // How many characters of the paragraph may be shown on each side of the match.
        qsizetype around;
        MatchContext expected;
    };
    // With 12 around "Mara", the text before is cut to " three four " and then to the word start,
    // giving "…three four ". After it, the limit falls inside "seven", so the cut goes back to the
    // end of "six". A limit of 40 reaches past both ends of the short paragraph, so no ellipsis
    // appears, and its tab is shown as a space. The match of ten letters with 3 around it is cut
    // to six.
    const Case cases[] = {
        {"a short paragraph whole",
         "She saw Mara\tthere.",
         "Mara",
         40,
         {"She saw ", "Mara", " there."}},
        {"cut at spaces, with ellipses",
         "one two three four Mara five six seven eight",
         "Mara",
         12,
         {"…three four ", "Mara", " five six…"}},
        {"a long match cut", "xxxxxxxxxx", "x+", 3, {"", "xxxxxx…", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto matcher = TextMatcher::create(c.pattern, {.regularExpression = true});
        ASSERT_TRUE(matcher.has_value());
        const auto matches = matcher->matchesIn(c.paragraph);
        // Checks for a value first and for an empty list second, since front() needs at least one
        // match.
        ASSERT_TRUE(matches.has_value() && !matches->empty());
        EXPECT_EQ(matchContext(c.paragraph, matches->front(), c.around), c.expected);
    }
}

} // namespace
} // namespace fenn::document
