#include "editor/document_mapping.h"
#include "editor/word_count.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

TEST(WordCountTest, CountsPiecesHoldingLatinOrCyrillicLettersOrDigits)
{
    struct Row
    {
        const char* name;
        QString text;
        int words;
    };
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

TEST(WordCountTest, WordsSeparatedOnlyByLeavesCountApart)
{
    QTextDocument document;
    WordCounter counter(document);
    showChapter(
        {.blocks = {Block{.children = {TextLeaf{.text = "one"}, TabLeaf{}, TextLeaf{.text = "two"},
                                       LineBreakLeaf{}, TextLeaf{.text = "three"}}},
                    Block{.children = {TextLeaf{.text = "* * *"}},
                          .alignment = Alignment::Center}}},
        document, SurfaceMetrics{});
    EXPECT_EQ(counter.total(), 3);
}

// The running total after each edit must equal a count of the whole document from scratch.
TEST(WordCountTest, IncrementalCountFollowsEveryKindOfEdit)
{
    QTextDocument document;
    WordCounter counter(document);
    const auto fresh = [&] {
        int words = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            words += countBlockWords(block.text());
        return words;
    };
    QTextCursor cursor(&document);
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"typing", [&] { cursor.insertText(QStringLiteral("It was a dark night")); }},
        {"new blocks", [&] { cursor.insertText(QStringLiteral("\nand cold\n\nvery cold")); }},
        {"split a word",
         [&] {
             cursor.setPosition(3);
             cursor.insertText(QStringLiteral(" "));
         }},
        {"join blocks",
         [&] {
             cursor.setPosition(document.findBlockByNumber(1).position());
             cursor.deletePreviousChar();
         }},
        {"delete across blocks",
         [&] {
             cursor.setPosition(5);
             cursor.setPosition(document.lastBlock().position() + 2, QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"undo", [&] { document.undo(); }},
        {"redo", [&] { document.redo(); }},
        {"clear", [&] { document.clear(); }},
        {"plain text", [&] { document.setPlainText(QStringLiteral("a b\nc\n\nd e f")); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit();
        EXPECT_EQ(counter.total(), fresh());
    }
    EXPECT_EQ(counter.total(), 6);
}

} // namespace
} // namespace fenn::editor
