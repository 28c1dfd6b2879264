/*
 * Drives a real ChapterEditor in an active window and checks where it scrolls, and which caret it
 * shows, while the writer types, selects, scrolls, composes text or changes a setting. A test
 * starts with open(), which fills the in-memory storage, builds the editor and gives it focus;
 * placeCaret() then sets the starting point. Scrolling and the return of a hidden caret take time
 * on the event loop, so waitForAdjustments() or an EVENTUALLY macro runs before settled positions
 * are read.
 */
#include "document/chapter_document_json.h"
#include "editor/caret_overlay.h"
#include "editor/chapter_editor.h"
#include "editor/editor_decorations.h"
#include "editor/scroll_indicator.h"
#include "editor/typewriter_scroller.h"
#include "memory_chapter_storage.h"
#include "support/wait.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <cmath>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

std::string longChapter(int paragraphs)
{
    ChapterDocument chapter;
    for (int i = 0; i < paragraphs; ++i)
        chapter.blocks.push_back(
            Block{.children = {TextLeaf{.text = "A line of the chapter, number " +
                                                std::to_string(i) + "."}}});
    return serializeChapterDocument(chapter);
}

// A shown, focused editor on a chapter much taller than its area.
class EditorScrollingTest : public ::testing::Test
{
protected:
    // May be called again within a test: the new editor replaces and destroys the previous one.
    // Settings and chapter are in place before the editor is built, so it starts in the wanted
    // mode.
    void open(bool typewriter, bool animatedCaret = false)
    {
        AppSettings values;
        values.autoSaveInterval = 0;
        values.typewriterMode = typewriter;
        values.animatedCaret = animatedCaret;
        settings.setSettings(values);
        storage.put("s/b/long", longChapter(120));
        editor = std::make_unique<ChapterEditor>(storage, settings);
        editor->resize(600, 400);
        editor->setChapterKey("s/b/long");
        editor->show();
        editor->activateWindow();
        // Keyboard focus takes effect in the active window, so this wait has to come before
        // setFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        editor->setFocus();
    }

    EditorDecorations& decorations() { return *editor->findChild<EditorDecorations*>(); }
    QScrollBar& bar() { return *editor->verticalScrollBar(); }

    // Places the caret as the writer would, at the start of `block`.
    void placeCaret(int block)
    {
        // The click moves the caret to the point clicked, so it has to come before setTextCursor()
        // picks the wanted block.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTextCursor cursor(editor->document()->findBlockByNumber(block));
        editor->setTextCursor(cursor);
    }

    void waitForAdjustments()
    {
        // Both conditions are needed: a pending adjustment is not animating yet, so asking about
        // the animation alone could end the wait too early.
        FENN_ASSERT_EVENTUALLY(!decorations().scroller().isAdjustmentPending() &&
                               !decorations().scroller().isAnimating());
    }

    // A caret in the last line that is wholly inside the area, so showing it needs no scroll.
    QTextCursor lastWholeLine() const
    {
        const int line = editor->cursorRect().height();
        // Aims one and a half line heights above the bottom edge. With 20 px lines in a 400 px
        // area that is y = 370, so the line hit ends at 390 at the latest and is not cut off.
        return editor->cursorForPosition(QPoint(5, editor->viewport()->height() - line - line / 2));
    }

    double caretMiddleOffset() const
    {
        // The result is signed: positive when the caret's middle is below the middle of the area,
        // negative when it is above.
        const QRect caret = editor->cursorRect();
        return caret.top() + caret.height() / 2.0 - editor->viewport()->height() / 2.0;
    }

    SettingsModel settings;
    test::MemoryChapterStorage storage;
    // Declared last, so it is destroyed before the settings and storage it was built with.
    std::unique_ptr<ChapterEditor> editor;
};

TEST_F(EditorScrollingTest, TypewriterModeKeepsTheLineAtTheMiddleWhileTyping)
{
    open(true);
    placeCaret(0);
    waitForAdjustments();
    // The tolerance equals the 2 px dead band that ScrollDecisionsTest expects of
    // centringOffset().
    EXPECT_LT(std::abs(caretMiddleOffset()), 2) << "the first line reaches the middle too";
    EXPECT_LT(bar().value(), 0) << "thanks to the space above it";

    QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
    waitForAdjustments();
    for (const char* word : {"and ", "the ", "story ", "goes ", "on ", "and ", "on ", "until ",
                             "the ", "line ", "wraps ", "onto ", "another."}) {
        QTest::keyClicks(editor.get(), word);
        // Settling after each word checks the position at every stage of the typing, not just at
        // the end.
        waitForAdjustments();
        SCOPED_TRACE(word);
        EXPECT_LT(std::abs(caretMiddleOffset()), 2);
    }
    EXPECT_GT(bar().value(), bar().maximum() - editor->viewport()->height())
        << "the last line is at the middle, with empty space below it";
}

TEST_F(EditorScrollingTest, NormalModeScrollsOnlyAfterTypingNearTheBottom)
{
    open(false);
    placeCaret(0);
    bar().setValue(0);
    // The caret placed in the last whole line without typing: nothing moves.
    editor->setTextCursor(lastWholeLine());
    waitForAdjustments();
    ASSERT_EQ(bar().value(), 0);
    // A scrolling state left from the setup must end before the spy starts, or the first signal
    // recorded could be the end of that state instead of a new start.
    FENN_ASSERT_EVENTUALLY(!decorations().scrollIndicator().isScrolling());

    QSignalSpy scrolling(&decorations().scrollIndicator(), &ScrollIndicator::scrollingChanged);
    QTest::keyClicks(editor.get(), "x");
    waitForAdjustments();
    EXPECT_GT(bar().value(), 0);
    const QRect caret = editor->cursorRect();
    // QRect::bottom() is the last row inside the caret, so adding 1 gives its lower edge. With a
    // 20 px caret in a 400 px area the edge may lie at 361 at most: two lines of room, less 1 px
    // for rounding.
    EXPECT_LE(caret.bottom() + 1, editor->viewport()->height() - 2 * caret.height() + 1);
    ASSERT_FALSE(scrolling.isEmpty()) << "the indicator shows as for the writer's own scrolling";
    EXPECT_TRUE(scrolling.first().first().toBool());
    FENN_EXPECT_EVENTUALLY(!decorations().scrollIndicator().isScrolling());
}

TEST_F(EditorScrollingTest, ARangeSelectionNeverScrolls)
{
    for (const bool typewriter : {true, false}) {
        SCOPED_TRACE(typewriter ? "typewriter" : "normal");
        open(typewriter);
        placeCaret(0);
        waitForAdjustments();
        const int before = bar().value();
        // The selection ends near the bottom, away from the middle and within two lines of the
        // edge, so a scroll in either mode would change the bar's value.
        QTextCursor range = lastWholeLine();
        range.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor->setTextCursor(range);
        // Changes the selection from the keyboard as well, since setTextCursor() alone would leave
        // that route untested.
        QTest::keyClick(editor.get(), Qt::Key_Left, Qt::ShiftModifier);
        waitForAdjustments();
        EXPECT_EQ(bar().value(), before);
    }
}

TEST_F(EditorScrollingTest, WritersScrollingHidesTheCaretsForAMoment)
{
    open(false, true);
    placeCaret(3);
    CaretOverlay* overlay = decorations().caretOverlay();
    ASSERT_NE(overlay, nullptr);
    FENN_ASSERT_EVENTUALLY(overlay->isCaretShown());

    // Moving the bar directly counts as the writer's own scrolling. The next three checks run
    // without a wait, so the carets must be hidden by the time setValue() returns.
    bar().setValue(bar().value() + 40);
    EXPECT_TRUE(decorations().scrollIndicator().isScrolling());
    EXPECT_FALSE(overlay->isCaretShown());
    // The overlay draws the caret in this mode; a width of 0 keeps the platform caret from showing
    // in its place.
    EXPECT_EQ(editor->cursorWidth(), 0);
    FENN_EXPECT_EVENTUALLY(!decorations().scrollIndicator().isScrolling() &&
                           overlay->isCaretShown());
}

TEST_F(EditorScrollingTest, CompositionHidesTheOverlayAndShowsThePlatformCaret)
{
    open(false, true);
    placeCaret(2);
    CaretOverlay* overlay = decorations().caretOverlay();
    ASSERT_NE(overlay, nullptr);
    FENN_ASSERT_EVENTUALLY(overlay->isCaretShown());
    EXPECT_EQ(editor->cursorWidth(), 0);

    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QApplication::sendEvent(editor.get(), &composing);
    EXPECT_FALSE(overlay->isCaretShown());
    EXPECT_GT(editor->cursorWidth(), 0);

    // An event with a commit string and no preedit text ends the composition.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("か"));
    QApplication::sendEvent(editor.get(), &committed);
    EXPECT_EQ(editor->cursorWidth(), 0);
    FENN_EXPECT_EVENTUALLY(overlay->isCaretShown());
    EXPECT_TRUE(overlay->motion().isSettled()) << "back at once, without gliding";
}

TEST_F(EditorScrollingTest, TheOverlayFollowsTheSettingLive)
{
    open(false, true);
    placeCaret(1);
    ASSERT_NE(decorations().caretOverlay(), nullptr);

    AppSettings values = settings.settings();
    values.animatedCaret = false;
    settings.setSettings(values);
    EXPECT_EQ(decorations().caretOverlay(), nullptr);
    // The overlay must be gone from the editor's children too, not just from what the decorations
    // report.
    EXPECT_EQ(editor->findChild<CaretOverlay*>(), nullptr);
    FENN_EXPECT_EVENTUALLY(editor->cursorWidth() > 0); // once any scrolling state has ended

    values.animatedCaret = true;
    settings.setSettings(values);
    // The overlay is asked for again, because the one from before the setting was turned off no
    // longer belongs to the editor.
    ASSERT_NE(decorations().caretOverlay(), nullptr);
    EXPECT_EQ(editor->cursorWidth(), 0);
    FENN_EXPECT_EVENTUALLY(decorations().caretOverlay()->isCaretShown());
}

} // namespace
} // namespace fenn::editor
