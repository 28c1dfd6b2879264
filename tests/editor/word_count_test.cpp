/*
 * Checks the word counts of a chapter, both the running count a WordCounter keeps while its
 * QTextDocument changes and the count made straight from the chapter's leaves. The counter is
 * attached to an empty document first, so every later change has to reach it as an edit. One test
 * compares the two ways of counting, the other compares the running totals with a full recount
 * after each edit.
 */
#include "document/chapter_words.h"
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

// The count made from stored text (for chapters not open) is the one the editor shows.
TEST(WordCountTest, WordsSeparatedOnlyByLeavesCountApart)
{
    // The four words are "one", "two", "three" and "splitword". The tab and the line break
    // separate words, a change of format does not, and the asterisks count as none.
    const ChapterDocument chapter{
        .blocks = {Block{.children = {TextLeaf{.text = "one"}, TabLeaf{}, TextLeaf{.text = "two"},
                                      LineBreakLeaf{}, TextLeaf{.text = "three"}}},
                   Block{.children = {TextLeaf{.text = "* * *"}}, .alignment = Alignment::Center},
                   Block{.children = {TextLeaf{.text = "split"},
                                      TextLeaf{.text = "word", .format = kBold}}}}};
    QTextDocument document;
    WordCounter counter(document);
    showChapter(chapter, document, SurfaceMetrics{});
    EXPECT_EQ(counter.total(), 4);
    EXPECT_EQ(countChapterWords(chapter), 4);
}

// The running totals after each edit must equal a count of the whole document from scratch.
TEST(WordCountTest, IncrementalCountFollowsEveryKindOfEdit)
{
    QTextDocument document;
    WordCounter counter(document);
    // Recounts every block from its text, independently of the counter's running totals.
    const auto fresh = [&] {
        TextCounts counts;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            counts += fenn::document::countBlockText(block.text());
        return counts;
    };
    QTextCursor cursor(&document);
    // The edits run in this order on one document, each starting from what the one before left, so
    // moving a row changes the later ones.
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
             // Deleting the character before a block's start removes the block boundary, so
             // "night" and "and" run together into one word.
             cursor.setPosition(document.findBlockByNumber(1).position());
             cursor.deletePreviousChar();
         }},
        {"delete across blocks",
         [&] {
             cursor.setPosition(5);
             // The selection ends two characters into the last block, so it cuts into both end
             // blocks and takes whole blocks between them.
             cursor.setPosition(document.lastBlock().position() + 2, QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"undo", [&] { document.undo(); }},
        {"redo", [&] { document.redo(); }},
        {"clear", [&] { document.clear(); }},
        {"plain text", [&] { document.setPlainText(QStringLiteral("a b\nc\n\nd e f")); }},
        {"Japanese into a word",
         [&] {
             cursor.setPosition(document.lastBlock().position() + 1);
             cursor.insertText(QString::fromUtf16(u"吾輩は猫"));
         }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit();
        EXPECT_EQ(counter.counts(), fresh());
        EXPECT_EQ(counter.total(), fresh().words);
    }
    // The text is now "a b", "c", an empty block and "d吾輩は猫 e f". Six letters and four Japanese
    // characters, each counted as a word, give 10. The lengths 3 + 1 + 0 + 9 give 13, and 2 + 1 +
    // 0 + 7 without the spaces give 10.
    EXPECT_EQ(counter.counts(), (TextCounts{10, 13, 10}));
}

} // namespace
} // namespace fenn::editor
