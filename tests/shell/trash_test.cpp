// The Trash in the window: the delete confirmation, Undo of a delete, and the Trash list.

#include "shell/dialogs/delete_confirmation.h"
#include "shell/dialogs/trash_dialog.h"
#include "shell/navigation/sidebar.h"
#include "shell/navigation/sidebar_entry.h"
#include "shell/window/notices.h"
#include "shell/window/trash_actions.h"
#include "store/trash.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace fenn::shell {
namespace {

// "Series 1" > "Book 1" > "Chapter 1", "Chapter 2", "Chapter 3", with "Chapter 2" selected.
class TrashTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createWorkspace("w.fenn"));
        window.activateWindow();
        // Keyboard focus needs an active window; without this wait, setFocus and
        // QApplication::focusWidget() in the tests below could not be relied on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.controller().addChapter();
        window.controller().addChapter();
        // The selected chapter has a neighbour on either side, so a test can tell whether it
        // returns to its own place or to the end.
        window.controller().selectChapter("chapter-2");
    }

    SidebarEntry* chapterEntry(int index)
    {
        // The index counts from 0: 1 is "Chapter 2" as long as nothing has been deleted.
        return window.sidebar()->chaptersGroup()->entries().at(index);
    }
    std::vector<std::string> chapterSlugs()
    {
        std::vector<std::string> slugs;
        // Reads the controller's tree for the current selection, not the sidebar, so the slugs are
        // those of the selected book, in their order.
        for (const auto& chapter : chapterList(state().workspaceTree, selection()))
            slugs.push_back(chapter.slug);
        return slugs;
    }
    // A failed count gives -1, which no test expects, so an error cannot pass for an empty Trash.
    std::int64_t trashed() { return store::trashCount(window.store()).value_or(-1); }
    void deleteChapter(const std::string& slug, const std::string& name)
    {
        // The request has to come first, as confirmDelete() takes no arguments and acts on what
        // was asked. The name given here is the one the notices show.
        window.controller().requestDelete({ItemType::Chapter, slug, "series-1", "book-1", name});
        window.controller().confirmDelete();
    }
    TrashDialog& openTrash()
    {
        QTest::mouseClick(window.sidebar()->trashEntry(), Qt::LeftButton);
        // The same dialog serves every opening, so a reference taken earlier in a test stays good
        // after a second call.
        return *window.trash()->dialog();
    }
    QStringList row(int index)
    {
        QStringList texts;
        // topLevelItem gives null for a row that does not exist; the loop then adds nothing, and
        // the comparison fails with an empty list instead of a crash.
        const QTreeWidgetItem* item = window.trash()->dialog()->list()->topLevelItem(index);
        for (int column = 0; item && column < item->columnCount(); ++column)
            texts << item->text(column);
        return texts;
    }
    DeleteConfirmation& question() { return *window.trash()->confirmation(); }
};

// The Delete key asks what the chapter holds, typing not saved yet included; Undo puts it back
// with its text, at its place, selected again.
TEST_F(TrashTest, TheDeleteKeyAsksWhatGoesAndUndoPutsItBack)
{
    // With a minute until the automatic save, the words typed here can reach the store in time
    // only if asking for the delete saves them.
    slowAutoSave();
    type("one two three");
    chapterEntry(1)->setFocus();
    QTest::keyClick(chapterEntry(1), Qt::Key_Delete);
    DeleteConfirmation& confirmation = *window.deleteConfirmation();
    ASSERT_TRUE(confirmation.isVisible());
    EXPECT_EQ(confirmation.titleText(), "Move \"Chapter 2\" to the Trash?");
    EXPECT_EQ(confirmation.messageText(), "It holds 3 words and 0 saved versions.");
    // Checked before the answer is given: the text is already stored while the question is still
    // open.
    EXPECT_NE(stored("series-1", "book-1", "chapter-2").find("one two three"), std::string::npos);

    QTest::mouseClick(confirmation.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(chapterSlugs(), (std::vector<std::string>{"chapter-1", "chapter-3"}));
    // The selection moves on to the chapter that followed the deleted one.
    EXPECT_EQ(selection().chapterSlug, "chapter-3");
    EXPECT_EQ(window.notices()->shownTexts(), QStringList{"Moved \"Chapter 2\" to the Trash"});
    EXPECT_EQ(window.sidebar()->trashEntry()->note(), "1");

    // Undo is pressed through this pointer next, so the test has to stop here if the notice offers
    // no button.
    ASSERT_NE(window.notices()->undoButton(), nullptr);
    QTest::mouseClick(window.notices()->undoButton(), Qt::LeftButton);
    EXPECT_EQ(chapterSlugs(), (std::vector<std::string>{"chapter-1", "chapter-2", "chapter-3"}));
    EXPECT_EQ(selection().chapterSlug, "chapter-2");
    EXPECT_EQ(trashed(), 0);
    // Once used, the offer is withdrawn, and the count beside the Trash goes with it.
    EXPECT_FALSE(window.notices()->undoableShown());
    EXPECT_EQ(window.sidebar()->trashEntry()->note(), "");
    EXPECT_TRUE(window.editor()->toPlainText().contains("one two three"));
}

// Command+Z (Ctrl+Z) undoes the delete while the sidebar has the keyboard, or while the notice
// shows and nothing else has text to undo; typing in the editor keeps its own undo.
TEST_F(TrashTest, UndoKeyPutsBackTheDeleteUnlessTheFocusHasTextToUndo)
{
    deleteChapter("chapter-2", "Chapter 2");
    ASSERT_TRUE(window.notices()->undoableShown());
    // Gives the editor something of its own to undo, so the key press that follows must take back
    // the "x" and leave the chapter in the Trash.
    type("x");
    QTest::keyClick(window.editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chapterSlugs().size(), 2u) << "the editor took its own undo";
    EXPECT_FALSE(window.editor()->toPlainText().contains("x"));

    window.sidebar()->chaptersGroup()->focusSelected();
    // Sent to whatever holds the focus after focusSelected(), as a real key press would be. Qt's
    // ControlModifier stands for the Command key on macOS.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chapterSlugs().size(), 3u);
    EXPECT_EQ(selection().chapterSlug, "chapter-2");

    deleteChapter("chapter-2", "Chapter 2");
    window.editor()->setFocus();
    // The case below depends on this: with any text to undo, the editor would take the key for
    // itself.
    ASSERT_FALSE(window.editor()->document()->isUndoAvailable());
    QTest::keyClick(window.editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chapterSlugs().size(), 3u) << "the notice showed and the editor had nothing to undo";
    // The first press used up the undo, so a second one must not bring in another chapter or fail.
    QTest::keyClick(window.editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chapterSlugs().size(), 3u) << "one delete, one undo";
}

TEST_F(TrashTest, TheTrashListRestoresDeletesForGoodAndEmptiesAfterAsking)
{
    window.controller().addBook();
    // For a book, the slug is its own and the book field stays empty; a chapter names both its
    // series and its book.
    window.controller().requestDelete({ItemType::Book, "book-2", "series-1", "", "Book 2"});
    window.controller().confirmDelete();
    window.controller().selectBook("book-1");
    deleteChapter("chapter-2", "Chapter 2");

    TrashDialog& trash = openTrash();
    ASSERT_TRUE(trash.isVisible());
    EXPECT_EQ(trash.list()->topLevelItemCount(), 2);
    // The latest delete comes first: the chapter went after the book, so it is row 0. The third
    // column tells where an item came from, down to the book for a chapter but only the series for
    // a book.
    EXPECT_EQ(row(0), (QStringList{"Chapter", "Chapter 2", "Series 1 \u203A Book 1", "0 words",
                                   "Just now"}));
    EXPECT_EQ(row(1), (QStringList{"Book", "Book 2", "Series 1", "0 words", "Just now"}));

    // Deleting for good asks first, naming what is lost; Cancel (Return) keeps it.
    trash.list()->setCurrentItem(trash.list()->topLevelItem(1));
    // The button acts on the current row, which is now "Book 2".
    QTest::mouseClick(trash.deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(question().isVisible());
    EXPECT_EQ(question().titleText(), "Delete \"Book 2\" permanently?");
    EXPECT_EQ(question().messageText(),
              "Its 1 chapter and 0 words will be lost. This cannot be undone.");
    // Return goes to the widget with the focus, so this also checks that the question opens with
    // Cancel focused and not the button that deletes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(question().isVisible());
    EXPECT_EQ(trashed(), 2);
    // The row is still the current one after Cancel, so the same book is asked about again.
    QTest::mouseClick(trash.deleteButton(), Qt::LeftButton);
    QTest::mouseClick(question().confirmButton(), Qt::LeftButton);
    EXPECT_EQ(trashed(), 1);
    EXPECT_EQ(trash.list()->topLevelItemCount(), 1);
    // Undo belongs to the chapter, the last item moved to the Trash; losing the book for good must
    // not withdraw it.
    EXPECT_TRUE(window.notices()->undoableShown()) << "the chapter Undo puts back is still there";

    // Restoring closes the list and shows the chapter where it went back.
    QTest::mouseClick(trash.restoreButton(), Qt::LeftButton);
    EXPECT_FALSE(trash.isVisible());
    EXPECT_EQ(selection(), (Selection{"series-1", "book-1", "chapter-2"}));
    EXPECT_TRUE(window.notices()->shownTexts().contains("Restored \"Chapter 2\""));
    // Restoring from the list uses up the Undo as well, since the chapter it would put back is no
    // longer in the Trash.
    EXPECT_FALSE(window.controller().canUndoDelete());

    deleteChapter("chapter-3", "Chapter 3");
    openTrash();
    QTest::mouseClick(trash.emptyButton(), Qt::LeftButton);
    EXPECT_EQ(question().titleText(), "Empty the Trash?");
    // Only "Chapter 3" is left: the book was deleted for good and "Chapter 2" restored. With a
    // count of one, the text uses the singular.
    EXPECT_EQ(question().messageText(), "Its 1 item will be deleted for good: 1 chapter and 0 "
                                        "words. This cannot be undone.");
    QTest::mouseClick(question().confirmButton(), Qt::LeftButton);
    EXPECT_EQ(trashed(), 0);
    // Unlike a restore, emptying leaves the dialog open, with a note to say that nothing is left.
    EXPECT_TRUE(trash.isVisible());
    EXPECT_TRUE(trash.emptyNote()->isVisible());
    EXPECT_FALSE(trash.emptyButton()->isEnabled());
    // The chapter that Undo would have put back is gone, so its notice must go too.
    EXPECT_FALSE(window.notices()->undoableShown());
    EXPECT_EQ(window.sidebar()->trashEntry()->note(), "");
    // Escape is sent to the list if it still shows and otherwise to the dialog itself, as the list
    // may be hidden once it is empty.
    QTest::keyClick(trash.list()->isVisible() ? static_cast<QWidget*>(trash.list()) : &trash,
                    Qt::Key_Escape);
    EXPECT_FALSE(trash.isVisible());
}

// A delete or a restore that fails says so, and changes nothing.
TEST_F(TrashTest, AFailedDeleteOrRestoreIsShownAndChangesNothing)
{
    const auto run = [&](const char* sql) {
        // ASSERT_TRUE needs a function returning void, and a failure here leaves only the lambda.
        ASSERT_TRUE(store::storeRun(window.store(), sql).has_value());
    };
    // The trigger makes SQLite abort any insert into the trash table, so the move to the Trash
    // fails; its text, 'refused', is what the notice must pass on.
    run("CREATE TRIGGER refused BEFORE INSERT ON trash BEGIN SELECT RAISE(ABORT, 'refused'); END");
    deleteChapter("chapter-2", "Chapter 2");
    // The chapter must still be in the tree and selected: a delete that cannot fill the Trash may
    // not remove anything.
    EXPECT_EQ(chapterSlugs().size(), 3u);
    EXPECT_EQ(selection().chapterSlug, "chapter-2");
    EXPECT_EQ(window.notices()->shownFailures(),
              QStringList{"Could not delete 'Chapter 2': refused"});
    EXPECT_FALSE(window.controller().canUndoDelete());
    run("DROP TRIGGER refused");

    deleteChapter("chapter-2", "Chapter 2");
    // Created only after the delete went through. A restore has to take the row out of the trash
    // table, so blocking DELETE makes the restore fail and not the move before it.
    run("CREATE TRIGGER refused BEFORE DELETE ON trash BEGIN SELECT RAISE(ABORT, 'refused'); END");
    window.controller().undoDelete();
    // The chapter must not appear in the tree while its row is still in the Trash, or it would
    // exist twice.
    EXPECT_EQ(chapterSlugs().size(), 2u);
    // Looks for the message among those shown, since the failure from the first half may still be
    // there.
    EXPECT_TRUE(
        window.notices()->shownFailures().contains("Could not restore 'Chapter 2': refused"));
    EXPECT_EQ(trashed(), 1) << "still in the Trash, to be restored from its list";
}

// What the Trash holds stays in the file: a workspace opened again shows its count, and what
// the sidebar counts is what the list shows.
TEST_F(TrashTest, TheTrashTravelsWithTheWorkspace)
{
    deleteChapter("chapter-2", "Chapter 2");
    ASSERT_TRUE(createWorkspace("other.fenn"));
    // The new workspace has a Trash of its own, so the count of 1 from w.fenn must not linger in
    // the sidebar.
    EXPECT_EQ(window.sidebar()->trashEntry()->note(), "");
    EXPECT_FALSE(window.controller().canUndoDelete()) << "Undo does not cross workspaces";
    dialogs.answer(dir.path("w.fenn"));
    ASSERT_TRUE(window.controller().openWorkspace());
    // Nothing was deleted since the file was opened again, so this count can only come from the
    // workspace file.
    EXPECT_EQ(window.sidebar()->trashEntry()->note(), "1");
    EXPECT_EQ(openTrash().list()->topLevelItemCount(), 1);
}

} // namespace
} // namespace fenn::shell
