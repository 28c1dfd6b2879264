/*
 * Checks which format bits activeFormat() reports for a caret and for a selection. SetUp() lays
 * out one chapter that mixes formatted runs, line breaks, a tab and an empty block; caretAt() and
 * range() then put a cursor on it by document position. The tests read the document without
 * changing it, so the positions hold throughout.
 */
#include "editor/document_mapping.h"
#include "editor/format_report.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

// "ab" plain, "cd" bold, "ef" bold italic, a line break, a bold tab, then a line break; an empty
// block remembering italic typing; a block of two line breaks.
class FormatReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In positions, "ab" covers 0 to 2, "cd" 2 to 4 and "ef" 4 to 6; the line break, tab and
        // line break sit at 6, 7 and 8. The empty block is at 10 and the last block starts at 11.
        showChapter(
            {.blocks = {Block{.children = {TextLeaf{.text = "ab"},
                                           TextLeaf{.text = "cd", .format = kBold},
                                           TextLeaf{.text = "ef", .format = kBold | kItalic},
                                           LineBreakLeaf{}, TabLeaf{.format = kBold},
                                           LineBreakLeaf{}}},
                        Block{.textFormat = kItalic},
                        Block{.children = {LineBreakLeaf{}, LineBreakLeaf{}}}}},
            document, SurfaceMetrics{});
    }

    int caretAt(int position)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        return activeFormat(cursor);
    }

    int range(int from, int to)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(from);
        // KeepAnchor leaves the anchor at `from`, which makes a selection; without it the cursor
        // would be a bare caret at `to`.
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        return activeFormat(cursor);
    }

    QTextDocument document;
};

TEST_F(FormatReportTest, CaretTakesTheRunItTouchesTheEmptyBlockOrNothing)
{
    const int second = document.findBlockByNumber(1).position();
    const int third = document.findBlockByNumber(2).position();
    EXPECT_EQ(caretAt(0), 0) << "start of the block, in the plain run";
    EXPECT_EQ(caretAt(3), kBold) << "inside the bold run";
    // Position 2 touches both "ab" and "cd"; the run before the caret decides.
    EXPECT_EQ(caretAt(2), 0) << "after the plain run comes first";
    EXPECT_EQ(caretAt(6), kBold | kItalic) << "end of the bold italic run, before a line break";
    // A line break carries no format, so the run after the caret is taken instead.
    EXPECT_EQ(caretAt(7), kBold) << "after the line break, before the bold tab";
    EXPECT_EQ(caretAt(9), 0) << "after the last line break";
    EXPECT_EQ(caretAt(second), kItalic) << "empty block remembers its typing format";
    EXPECT_EQ(caretAt(third + 1), 0) << "between two line breaks";
}

TEST_F(FormatReportTest, RangeSharesTheBitsOfEveryCoveredRun)
{
    // Bold and bold italic have just bold in common.
    EXPECT_EQ(range(2, 6), kBold);
    EXPECT_EQ(range(4, 5), kBold | kItalic);
    EXPECT_EQ(range(0, 6), 0);
    EXPECT_EQ(range(6, 7), 0) << "covers only a line break";
    EXPECT_EQ(range(6, 9), kBold) << "the line break does not count";
    EXPECT_EQ(range(2, 4), kBold) << "the plain run is only touched at its end";
    const int third = document.findBlockByNumber(2).position();
    // Covers the bold tab, line breaks and the empty italic block. Counting that block would leave
    // no shared bits and give 0.
    EXPECT_EQ(range(7, third + 2), kBold) << "across blocks, empty ones add nothing";
}

} // namespace
} // namespace fenn::editor
