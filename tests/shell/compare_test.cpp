// The compare view: a saved version beside the current text, its controls, and how the window
// opens and leaves it.

#include "shell/history/chapter_history_panel.h"
#include "shell/history/compare_view.h"
#include "shell/window/page_view.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::shell {
namespace {

// Makes one block for each inner list and leaves the block's other fields at their defaults.
document::ChapterDocument chapter(std::initializer_list<std::vector<document::Leaf>> paragraphs)
{
    document::ChapterDocument out;
    for (const auto& leaves : paragraphs)
        out.blocks.push_back(document::Block{.children = leaves});
    return out;
}

document::Leaf text(const char* content)
{
    return document::TextLeaf{.text = content};
}

// Returns the first button with this accessible name. A missing one fails the test without
// stopping it and gives null, so a caller that goes on to use the button should assert it first.
QPushButton* button(const QWidget& parent, const QString& accessibleName)
{
    for (QPushButton* candidate : parent.findChildren<QPushButton*>())
        if (candidate->accessibleName() == accessibleName)
            return candidate;
    ADD_FAILURE() << "no button " << accessibleName.toStdString();
    return nullptr;
}

std::string clipboard()
{
    return QApplication::clipboard()->text().toStdString();
}

// Tests the view alone, with no window around it: comparisons are handed to it directly and its
// requests are seen only as signals.
class CompareViewTest : public ::testing::Test
{
protected:
    void show(const document::ChapterDocument& snapshot, const document::ChapterDocument& current)
    {
        view.resize(900, 600);
        view.show();
        // The time is fixed so that the title can be checked: a version saved at 15:00 and looked
        // at at 18:00 is "3h ago". The 7 below is the id that a restore request must carry.
        const QDateTime now(QDate(2025, 3, 5), QTime(18, 0), Qt::UTC);
        view.showComparison({7, "2025-03-05T15:00:00.000Z", 5, true},
                            document::compareChapters(snapshot, current), {}, now);
    }
    QTextCursor selection() const { return view.textView()->textCursor(); }

    CompareView view;
};

TEST_F(CompareViewTest, StepsThroughTheChangesAndCopiesTheVersionsText)
{
    show(chapter({{text("The cat sat.")},
                  {text("Moved here now.")},
                  {text("Then it left.")},
                  {text("It came back.")}}),
         chapter({{text("The dog sat.")},
                  {text("Then it left.")},
                  {text("It came back.")},
                  {text("Moved here now.")},
                  {text("A new line.")}}));
    EXPECT_EQ(view.title().toStdString(), "Saved version \u00B7 3h ago");
    // Added are "dog" and the three words of "A new line.", which makes 4; removed is "cat". The
    // moved paragraph adds to neither number but is still one of the three changes.
    EXPECT_EQ(view.summary().toStdString(), "4 words added, 1 removed");
    EXPECT_EQ(view.position().toStdString(), "3 changes");
    QPushButton* previous = button(view, "Previous change");
    QPushButton* next = button(view, "Next change");
    ASSERT_TRUE(previous && next);
    // No change is selected at first, so there is none to go back to.
    EXPECT_FALSE(previous->isEnabled());

    // Each stop selects one change; copying takes the version's text of it.
    const struct
    {
        const char* position;
        const char* shown;
        // Differs from what is shown: a replaced word is shown old and new together but copied as
        // the old one, the "(moved)" mark is left out, and a paragraph the version lacks copies as
        // empty text, replacing what the clipboard held.
        const char* copied;
    } stops[] = {
        {"change 1 of 3", "cat dog", "cat"},
        {"change 2 of 3", "Moved here now.  (moved)", "Moved here now."},
        {"change 3 of 3", "A new line.", ""},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.position);
        ASSERT_TRUE(next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(view.position(), stop.position);
        EXPECT_EQ(selection().selectedText().toStdString(), stop.shown);
        QTest::mouseClick(button(view, "Copy snapshot text"), Qt::LeftButton);
        EXPECT_EQ(clipboard(), stop.copied);
    }
    // Stepping stops at the last change and does not wrap round to the first.
    EXPECT_FALSE(next->isEnabled());
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(view.position(), "change 2 of 3");
    // Ctrl+C in the text copies the version's text too, not the mixture shown.
    QApplication::clipboard()->clear();
    // Change 2 is still selected and the clipboard is empty, so the text checked next can only
    // come from this key press.
    QTest::keyClick(view.textView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "Moved here now.");

    // Nothing selected: the whole version, a line per paragraph.
    view.textView()->moveCursor(QTextCursor::End);
    view.copySnapshotText();
    // The moved paragraph stands at its old place, second, and no newline follows the last line.
    EXPECT_EQ(clipboard(), "The cat sat.\nMoved here now.\nThen it left.\nIt came back.");
    // Moving the cursor away also left the current change, so the position is the plain count
    // again.
    EXPECT_EQ(view.position(), "3 changes");
}

// Both sides hold the same words, divided differently into paragraphs, so no word counts as added
// or removed. A line break and a paragraph end each copy as one newline: the version's three
// paragraphs give four lines.
TEST_F(CompareViewTest, TheVersionsTextKeepsItsOwnParagraphsAndLines)
{
    show(chapter({{text("One."), document::LineBreakLeaf{}, text("Two.")},
                  {text("Joined later.")},
                  {text("Split later. Here.")}}),
         chapter({{text("One. Two. Joined later.")}, {text("Split later.")}, {text("Here.")}}));
    EXPECT_EQ(view.summary(), "0 words added, 0 removed");
    view.copySnapshotText();
    EXPECT_EQ(clipboard(), "One.\nTwo.\nJoined later.\nSplit later. Here.");
}

// The view only asks. Restore sends the version's id, and Escape and the back button each send one
// close request, which makes two.
TEST_F(CompareViewTest, RestoreAndEscapeAskTheWindow)
{
    show(chapter({{text("Old.")}}), chapter({{text("New.")}}));
    QSignalSpy restore(&view, &CompareView::restoreRequested);
    QSignalSpy close(&view, &CompareView::closeRequested);
    QTest::mouseClick(button(view, "Restore this version"), Qt::LeftButton);
    ASSERT_EQ(restore.count(), 1);
    EXPECT_EQ(restore.front().front().toLongLong(), 7);
    QTest::keyClick(view.textView(), Qt::Key_Escape);
    QTest::mouseClick(button(view, "Back to the editor"), Qt::LeftButton);
    EXPECT_EQ(close.count(), 2);
}

class CompareWindowTest : public test::WindowTest
{
protected:
    // Opens the history and selects its newest version, as the writer clicks it.
    void selectNewestVersion()
    {
        // A failed assertion here leaves only this helper, not the test that called it, so callers
        // still have to check that the comparison opened.
        window.setHistoryOpen(true);
        const auto entries = window.historyPanel()->findChildren<QPushButton*>("historyEntry");
        ASSERT_FALSE(entries.empty());
        QTest::mouseClick(entries.front(), Qt::LeftButton);
    }
    CompareView& view() { return *window.compareView(); }
    bool comparing() const { return window.page()->compareViewShown(); }
};

// The version is compared with the page and not with the stored text: the unsaved "Mara watched
// it." gives the 3 added words, where the stored text would give none.
TEST_F(CompareWindowTest, AVersionIsComparedWithTheTextOnThePageUntilEscape)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    // Auto-save must not write the second piece of text before the comparison opens.
    slowAutoSave();
    type("The river ran brown.");
    window.controller().save();
    type(" Mara watched it."); // not saved yet, but on the page

    selectNewestVersion();
    EXPECT_FALSE(window.historyOpen());
    ASSERT_TRUE(comparing());
    EXPECT_EQ(view().summary(), "3 words added, 0 removed");
    EXPECT_EQ(view().textView()->toPlainText(), "The river ran brown. Mara watched it.");
    // The application may have no focus widget at all, as when the test window is not active, and
    // that is accepted; focus on some other widget is not.
    EXPECT_TRUE(view().textView()->hasFocus() || !QApplication::focusWidget());

    QTest::keyClick(view().textView(), Qt::Key_Escape);
    EXPECT_FALSE(comparing());
    EXPECT_TRUE(window.editor()->isVisible());
    // Looking at a version and leaving it changes nothing on the page, unsaved words included.
    EXPECT_EQ(window.editor()->toPlainText(), "The river ran brown. Mara watched it.");

    // Another chapter on the page ends the comparison.
    selectNewestVersion();
    ASSERT_TRUE(comparing());
    window.controller().addChapter();
    EXPECT_FALSE(comparing());
}

// Restoring replaces the page's text, so the unsaved edits must first become a version of their
// own or they would be lost.
TEST_F(CompareWindowTest, RestoringFromTheViewKeepsTheTextAsAVersion)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    slowAutoSave();
    type("Kept version");
    window.controller().save();
    type(" with unsaved edits");

    selectNewestVersion();
    QTest::mouseClick(button(view(), "Restore this version"), Qt::LeftButton);
    EXPECT_FALSE(comparing());
    EXPECT_EQ(window.editor()->toPlainText(), "Kept version");
    // Selecting a version closed the history, so it is opened again before its entries are read.
    window.setHistoryOpen(true);
    // One entry is the version restored and the other the edited text, "Kept version with unsaved
    // edits", 5 words. The restore itself adds no third.
    ASSERT_EQ(window.historyPanel()->entries().size(), 2u);
    EXPECT_EQ(window.historyPanel()->entries().front().wordCount, 5); // the edits, kept
}

} // namespace
} // namespace fenn::shell
