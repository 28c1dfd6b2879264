/*
 * Counts words first in the text of single blocks and then in whole stored chapters, where the
 * counts of the paragraphs add up and text that is no JSON is refused.
 */
#include "document/chapter_words.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace fenn::document {
namespace {

TEST(ChapterWordsTest, CountsPiecesHoldingLatinOrCyrillicLettersOrDigits)
{
    struct Row
    {
        const char* name;
        QString text;
        int words;
    };
    // White space splits the text into pieces, and a piece counts if it holds at least one Latin
    // or Cyrillic letter or a digit. "— ... -- word" has four pieces but one word. In the row of
    // unusual white space U+FEFF separates like the others, and the spaces at both ends add no
    // empty piece.
    const std::vector<Row> rows = {
        {"punctuation clings to words", QStringLiteral("Hello, world!"), 2},
        {"scene break", QStringLiteral("* * *"), 0},
        {"apostrophe and accents", QStringLiteral("l'été"), 1},
        {"digits", QStringLiteral("1999"), 1},
        {"Greek only", QStringLiteral("Καλημέρα κόσμε"), 0},
        {"Cyrillic", QStringLiteral("Привет мир"), 2},
        {"dashes and dots", QStringLiteral("— ... -- word"), 1},
        {"tab between words", QStringLiteral("one\ttwo"), 2},
        {"line break between words", QString::fromUtf16(u"one\u2028two"), 2},
        {"unusual white space", QString::fromUtf16(u"\u3000a\u00A0b\u202Fc\uFEFFd\u2003"), 4},
        {"empty and blank", QStringLiteral(" \t "), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(countBlockWords(row.text), row.words);
    }
}

TEST(ChapterWordsTest, StoredTextIsCountedOrRefused)
{
    EXPECT_EQ(countStoredChapterWords("null"), 0);
    // "Night train" gives 2 and "north" 1. The end of a paragraph separates words without any
    // white space: joined directly, "trainnorth" would make the total 2.
    EXPECT_EQ(countStoredChapterWords(
                  R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
                  R"({"type":"text","text":"Night train"}]},)"
                  R"({"type":"paragraph","children":[{"type":"text","text":"north"}]}]}})"),
              3);
    EXPECT_FALSE(countStoredChapterWords("{not json"));
}

} // namespace
} // namespace fenn::document
