// End-to-end scenarios on the real window with scripted file dialogs and real workspace files.

#include "editor/app_settings.h"
#include "editor/chapter_editor.h"
#include "host/database.h"
#include "shell/dialogs/delete_confirmation.h"
#include "shell/dialogs/input_dialog.h"
#include "shell/dialogs/welcome_dialog.h"
#include "shell/navigation/sidebar.h"
#include "shell/navigation/workspace_controller.h"
#include "shell/window/main_window.h"
#include "shell/window/notices.h"
#include "shell/window/page_view.h"
#include "shell/window/status_bar.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/workspace_file.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

using MainWindowTest = test::WindowTest;

// An empty answer stands for a file dialog closed without a choice. The dialog's signal is emitted
// directly, which runs the window's handler without a click.
TEST_F(MainWindowTest, StartsWithTheWelcomeDialogWhichComesBackAfterACancel)
{
    EXPECT_EQ(window.windowTitle(), "Fenn Orra");
    EXPECT_EQ(window.minimumSize(), QSize(800, 480));
    EXPECT_TRUE(window.welcomeDialog()->isVisible());
    EXPECT_EQ(state().coreVersion, "0.1.0");

    dialogs.answer(std::nullopt);
    emit window.welcomeDialog()->newWorkspaceRequested();
    EXPECT_TRUE(window.welcomeDialog()->isVisible());
    EXPECT_EQ(window.editor(), nullptr);
    // An assertion and not an expectation, because the next lines index the list.
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].suggestedName, "New Workspace.fenn");
    EXPECT_EQ(dialogs.requests()[0].filters, workspace::workspaceFileFilters());
}

// The workspace takes its name from the file without the extension, and opens with its first
// series, book and chapter selected. The last check shows that the extension is recognised in
// capitals too, while the case of the name is kept.
TEST_F(MainWindowTest, ANewWorkspaceIsNamedFromItsFileWithEverythingSelected)
{
    dialogs.answer(dir.path("Night Train.fenn"));
    emit window.welcomeDialog()->newWorkspaceRequested();
    EXPECT_FALSE(window.welcomeDialog()->isVisible());
    ASSERT_NE(window.editor(), nullptr);
    EXPECT_EQ(state().workspaceTree.name, "Night Train");
    EXPECT_EQ(selection(), (Selection{"series-1", "book-1", "chapter-1"}));
    EXPECT_EQ(window.page()->title(), "Chapter 1");
    EXPECT_EQ(state().workspacePath, dir.path("Night Train.fenn"));
    EXPECT_EQ(workspaceNameFromPath("/x/MY NOVEL.FENN"), "MY NOVEL");
}

TEST_F(MainWindowTest, AddRenameMoveAndDeleteFollowTheSelectionRules)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    auto& controller = window.controller();
    // A new workspace already has chapter-1, so two additions end at chapter-3, and each addition
    // moves the selection to the new chapter.
    controller.addChapter();
    controller.addChapter();
    EXPECT_EQ(selection().chapterSlug, "chapter-3");
    EXPECT_EQ(chapterList(state().workspaceTree, selection()).size(), 3u);

    controller.addBook();
    // A new book brings its own first chapter, and a new series its own first book and chapter, so
    // the selection never ends at an empty level.
    EXPECT_EQ(selection(), (Selection{"series-1", "book-2", "chapter-1"}));
    controller.addSeries();
    EXPECT_EQ(selection(), (Selection{"series-2", "book-1", "chapter-1"}));

    controller.requestRename({ItemType::Series, "series-2", "", "", "Series 2"});
    ASSERT_NE(window.renameDialog(), nullptr);
    // The old name starts out selected, so typing would replace it.
    EXPECT_EQ(window.renameDialog()->field()->selectedText(), "Series 2");
    window.renameDialog()->field()->setText("  The Sequel ");
    QTest::keyClick(window.renameDialog()->field(), Qt::Key_Return);
    EXPECT_EQ(window.renameDialog(), nullptr);
    // The blanks around the new name are trimmed. The slug stays "series-2", so the later calls in
    // this test still find the series by it.
    EXPECT_EQ(state().workspaceTree.series[1].name, "The Sequel");
    EXPECT_EQ(state().workspaceTree.series[1].slug, "series-2");

    // An offset of -1 moves the series one place up, from index 1 to 0. The selection holds slugs
    // and not positions, so it stays on the same series.
    controller.moveItem(ItemType::Series, "series-2", -1);
    EXPECT_EQ(state().workspaceTree.series[0].slug, "series-2");
    EXPECT_EQ(selection().seriesSlug, "series-2");

    controller.selectSeries("series-1");
    controller.selectBook("book-1");
    controller.selectChapter("chapter-2");
    // requestDelete only asks; nothing is removed until confirmDelete. With chapter-2 of three
    // deleted while selected, the selection goes to the chapter after it, chapter-3, and not back
    // to chapter-1.
    controller.requestDelete({ItemType::Chapter, "chapter-2", "series-1", "book-1", "Chapter 2"});
    EXPECT_TRUE(window.deleteConfirmation()->isVisible());
    EXPECT_EQ(window.deleteConfirmation()->titleText(), "Move \"Chapter 2\" to the Trash?");
    controller.confirmDelete();
    EXPECT_FALSE(window.deleteConfirmation()->isVisible());
    EXPECT_EQ(selection().chapterSlug, "chapter-3");

    // This series is not the selected one, so its removal must leave the selection where it was.
    controller.requestDelete({ItemType::Series, "series-2", "", "", "The Sequel"});
    controller.confirmDelete();
    EXPECT_EQ(selection(), (Selection{"series-1", "book-1", "chapter-3"}));
    EXPECT_EQ(state().workspaceTree.series.size(), 1u);
}

TEST_F(MainWindowTest, TypingIsSavedAfterThePauseAndSaveRecordsASnapshot)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    // "null" is the stored content of a chapter into which nothing has been written yet.
    EXPECT_EQ(stored(), "null");
    type("Hello");
    FENN_EXPECT_EVENTUALLY(stored().find("Hello") != std::string::npos);
    EXPECT_EQ(window.statusBar()->wordCountLabel(), "1 word");

    window.controller().save();
    EXPECT_EQ(window.notices()->shownTexts(), QStringList{"Saved"});
    auto history = store::listChapterSnapshots(window.store(), "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(history.has_value());
    // The automatic save above has already written the chapter, yet there is one snapshot: only
    // the explicit save records one.
    EXPECT_EQ(history->size(), 1u);
}

TEST_F(MainWindowTest, SaveAsContinuesInTheCopyWhileTheOriginalKeepsItsState)
{
    ASSERT_TRUE(createWorkspace("My Saga.fenn"));
    type("Before");
    // Puts "Before" into the original file before the copy is made. The later " after" must then
    // appear in the copy alone.
    window.controller().saveOpenChapter("test");
    dialogs.answer(dir.path("copy.fenn"));
    window.controller().saveAs();
    // The suggestion is the workspace name in lower case with a hyphen for the space: "My Saga"
    // becomes "my-saga".
    EXPECT_EQ(dialogs.requests().back().suggestedName, "my-saga.fenn");
    EXPECT_EQ(state().workspacePath, dir.path("copy.fenn"));

    type(" after");
    FENN_EXPECT_EVENTUALLY(stored().find("after") != std::string::npos);

    // The window now works in the copy, so the original is opened through a database of its own.
    host::Database other;
    store::Store original(other);
    ASSERT_TRUE(store::openWorkspace(original, dir.path("My Saga.fenn")).has_value());
    const auto kept = store::loadChapter(original, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(kept.has_value());
    EXPECT_NE(kept->content.find("Before"), std::string::npos);
    EXPECT_EQ(kept->content.find("after"), std::string::npos);
}

TEST_F(MainWindowTest, SwitchingWorkspacesKeepsEachChapterInItsOwnFile)
{
    ASSERT_TRUE(createWorkspace("a.fenn"));
    type("Alpha text");
    // The switch happens while the automatic save is still pending.
    slowAutoSave();
    type(" more");
    // Creating b.fenn has to write " more" into a.fenn before the store changes files. Otherwise
    // the pending text would be lost or end up in the wrong workspace.
    ASSERT_TRUE(createWorkspace("b.fenn"));
    EXPECT_EQ(window.editor()->toPlainText(), "");
    type("Beta text");
    window.controller().saveOpenChapter("test");

    dialogs.answer(dir.path("a.fenn"));
    ASSERT_TRUE(window.controller().openWorkspace());
    // The text comes back from the file, since the editor has shown another workspace in between.
    EXPECT_EQ(window.editor()->toPlainText(), "Alpha text more");
    EXPECT_EQ(stored().find("Beta"), std::string::npos);

    dialogs.answer(dir.path("b.fenn"));
    ASSERT_TRUE(window.controller().openWorkspace());
    EXPECT_EQ(window.editor()->toPlainText(), "Beta text");
}

TEST_F(MainWindowTest, ClosingTheWindowWritesAPendingAutomaticSave)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    slowAutoSave();
    type("Last words");
    // Shows that the typed words are still only in the editor, so what is found after close() was
    // written by closing.
    EXPECT_EQ(stored(), "null");
    window.close();
    // close() ends the window's use but does not destroy the object, so its store can still be
    // read.
    EXPECT_NE(stored().find("Last words"), std::string::npos);
}

TEST_F(MainWindowTest, AFailedOpenKeepsThePreviousWorkspaceWorking)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    // The file is filled with 4096 bytes because SQLite takes an empty file for a valid empty
    // database, which would not fail in the same way.
    test::writeFile(dir.path("junk.fenn"), std::string(4096, 'x'));
    dialogs.answer(dir.path("junk.fenn"));
    EXPECT_FALSE(window.controller().openWorkspace());
    EXPECT_EQ(state().workspacePath, dir.path("w.fenn"));
    // Typing and saving after the failed open proves that the old workspace is still connected to
    // its file, not merely still named in the state.
    type("Still here");
    window.controller().saveOpenChapter("test");
    EXPECT_NE(stored().find("Still here"), std::string::npos);
}

TEST_F(MainWindowTest, LayoutFollowsTheWindowWidth)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    window.resize(1200, 720);
    // The layout follows resize events, so visibility is waited for and not read at once.
    FENN_EXPECT_EVENTUALLY(window.sidebar()->isVisible());
    // The window's own minimum is 800 px; the narrow layouts are reached below it.
    window.setMinimumSize(0, 0);
    // 760 lies between the two limits of the layout rules, 720 and 768, where the page keeps its
    // wide form but the sidebar floats over it.
    window.resize(760, 600);
    FENN_EXPECT_EVENTUALLY(!window.sidebar()->isVisible()); // the overlay starts closed
    window.toggleSidebar();
    EXPECT_TRUE(window.overlaySidebarOpen());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.overlaySidebarOpen());

    window.resize(1200, 720);
    // The window applies the same limits as clampSidebarWidth: 20 is raised to 200 and 900 lowered
    // to 480.
    window.setSidebarWidth(20, false);
    EXPECT_EQ(window.sidebarWidth(), 200);
    window.setSidebarWidth(900, false);
    EXPECT_EQ(window.sidebarWidth(), 480);
}

} // namespace
} // namespace fenn::shell
