// "Import Manuscript…": the preview dialog, and the action end to end on the real window.

#include "publishing/import/plain_text_reader.h"
#include "shell/dialogs/manuscript_import_dialog.h"
#include "shell/jobs/job_runner.h"
#include "shell/window/action_bar.h"
#include "shell/window/notices.h"
#include "store/chapter_content.h"
#include "store/workspace_tree_ops.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <sqlite3.h>

namespace fenn::shell {
namespace {

// Split at its chapter lines the text has 5 + 1 = 6 words, because the headings become titles and
// are not counted. As one chapter the two heading lines are text as well, two words each, which
// gives 10.
constexpr const char* kDraft = "Chapter 1\n\nThe ferry left at dawn.\n\nChapter 2\n\nRain.\n";

// Flattens the list to one string per row, the chapter's title and its word count, so that a whole
// preview can be compared at once.
QStringList rows(const QTreeWidget& list)
{
    QStringList shown;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        shown << list.topLevelItem(i)->text(0) + " / " + list.topLevelItem(i)->text(1);
    return shown;
}

TEST(ManuscriptImportDialogTest, ShowsTheBookItWillMakeAndSplitsAgainWhenTheRuleChanges)
{
    QWidget window;
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    // hasFocus() is true only inside the active window, so the window has to be active before the
    // focus check on the name field means anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    store::WorkspaceTree tree{"W", {{"Saga", "saga", {}}, {"Shorts", "shorts", {}}}};
    const ManuscriptImportRequest request = manuscriptImportRequest(
        "/home/ann/The Ferry.txt",
        std::make_shared<const publishing::Manuscript>(publishing::readPlainText(kDraft)),
        "shorts");
    // Stays empty until the import button is clicked, which lets the test tell "not confirmed"
    // from a choice with empty fields.
    std::optional<ManuscriptImportChoice> confirmed;
    int cancelled = 0;
    ManuscriptImportDialog dialog(
        &window, request, tree, [&](const ManuscriptImportChoice& c) { confirmed = c; },
        [&] { ++cancelled; });
    // The window works a preview out off its thread; here it is handed back at once.
    QObject::connect(&dialog, &ManuscriptImportDialog::previewRequested, &dialog,
                     [&](publishing::ChapterRule rule) {
                         // Dialog and slot live on the same thread, so this runs inside the
                         // signal. The summary is already up to date when setCurrentIndex returns,
                         // and no wait is needed below.
                         dialog.showPreview(previewRule(*request.manuscript, rule));
                     });

    EXPECT_EQ(dialog.nameField()->text(), "The Ferry") << "named after the file";
    EXPECT_TRUE(dialog.nameField()->hasFocus());
    EXPECT_EQ(dialog.seriesChoice()->currentText(), "Shorts") << "the selected series";
    // "New series" comes after the existing series. The test later picks it by position, as
    // count() - 1.
    EXPECT_EQ(dialog.seriesChoice()->itemText(dialog.seriesChoice()->count() - 1), "New series");
    EXPECT_EQ(dialog.summary()->text(), "2 chapters, 6 words");
    EXPECT_EQ(rows(*dialog.chapterList()),
              (QStringList{"Chapter 1 / 5 words", "Chapter 2 / 1 word"}));

    dialog.ruleChoice()->setCurrentIndex(dialog.ruleChoice()->findText("One chapter"));
    EXPECT_EQ(dialog.summary()->text(), "1 chapter, 10 words");
    EXPECT_EQ(rows(*dialog.chapterList()), QStringList{"Chapter 1 / 10 words"});

    dialog.nameField()->setText("  ");
    EXPECT_FALSE(dialog.importButton()->isEnabled()) << "a book needs a name";
    // The blanks around the name are dropped in the confirmed choice, just as a name made only of
    // blanks counts as no name.
    dialog.nameField()->setText(" Ferry Tales ");
    dialog.seriesChoice()->setCurrentIndex(dialog.seriesChoice()->count() - 1);
    QTest::mouseClick(dialog.importButton(), Qt::LeftButton);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->bookName, "Ferry Tales");
    // An empty slug is how the choice says that no existing series was picked.
    EXPECT_EQ(confirmed->seriesSlug, "") << "a new series";
    EXPECT_EQ(confirmed->rule, publishing::ChapterRule::OneChapter);

    // The dialog reports through its callbacks and is owned by the test, so it still exists after
    // the import click and can take the Escape key.
    QTest::keyClick(dialog.nameField(), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
}

// What the import leaves out or could not read is said before anything is written, and again
// in the notice after it.
TEST(ManuscriptImportDialogTest, SaysWhatIsLeftOutOrCouldNotBeRead)
{
    QWidget window;
    window.resize(900, 700);
    window.show();
    store::WorkspaceTree tree{"W", {}};
    auto manuscript = publishing::readPlainText(kDraft);
    // The notice and the comment count are set by hand, so that the wording can be tested without
    // a damaged document.
    manuscript.notices = {"'word/document.xml' is damaged after line 212; the text before it was "
                          "imported"};
    manuscript.comments = 4;
    const ManuscriptImportRequest request = manuscriptImportRequest(
        "/d/Ferry.docx", std::make_shared<const publishing::Manuscript>(manuscript), {});
    // Both callbacks are empty, because this test neither confirms nor cancels.
    ManuscriptImportDialog dialog(&window, request, tree, {}, {});
    EXPECT_FALSE(dialog.notes()->isHidden());
    // The reader's own notices come first and the count of comments after them, one per line. The
    // notice shown after an import joins the same notes with semicolons instead.
    EXPECT_EQ(dialog.notes()->text(), "'word/document.xml' is damaged after line 212; the text "
                                      "before it was imported\n4 comments are not imported");
    EXPECT_EQ(manuscriptImportedText("Ferry", 2, previewNotes(manuscript)),
              "Imported 'Ferry': 2 chapters; 'word/document.xml' is damaged after line 212; the "
              "text before it was imported; 4 comments are not imported");

    const ManuscriptImportRequest clean = manuscriptImportRequest(
        "/d/Ferry.txt",
        std::make_shared<const publishing::Manuscript>(publishing::readPlainText(kDraft)), {});
    ManuscriptImportDialog plain(&window, clean, tree, {}, {});
    EXPECT_TRUE(plain.notes()->isHidden());
}

class ManuscriptImportActionTest : public test::WindowTest
{
protected:
    // Null while no preview is open, so the tests use it both to wait for the dialog and to check
    // that it has closed.
    ManuscriptImportDialog* preview() const { return window.manuscriptImportDialog(); }

    void chooseInWorkspaceMenu(const QString& entry)
    {
        // The timer is set before the menu is shown, because showing it keeps this thread in the
        // menu's own event loop. The lambda then runs inside that loop and finds the menu as the
        // active popup.
        QTimer::singleShot(0, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction* action : menu->actions())
                if (action->text() == entry) {
                    // Return triggers the active entry, so the entry is made active first. This
                    // takes the keyboard's path through the menu and needs no pixel positions.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            // Without this the menu would stay open, and the test would hang instead of reporting
            // the missing entry.
            menu->close();
            FAIL() << "no entry " << entry.toStdString();
        });
        window.showWorkspaceMenu(QPoint(40, 40));
    }
};

TEST_F(ManuscriptImportActionTest, ConfirmingAddsTheBookAndOpensItsFirstChapter)
{
    ASSERT_TRUE(createWorkspace("Harbour.fenn"));
    // Keeps the typed text pending until the import is confirmed, so that it has to be written by
    // the import itself.
    slowAutoSave();
    type("Typed before the import.");
    test::writeFile(dir.path("The Ferry.txt"), kDraft);

    dialogs.answer(dir.path("The Ferry.txt"));
    chooseInWorkspaceMenu(QStringLiteral("Import Manuscript\u2026"));
    EXPECT_EQ(dialogs.requests().back().filters,
              (workspace::FileFilters{{"Manuscripts", {"docx", "md", "markdown", "txt"}}}));
    FENN_ASSERT_EVENTUALLY(preview()); // read in the background
    EXPECT_EQ(preview()->summary()->text(), "2 chapters, 6 words");
    preview()->ruleChoice()->setCurrentIndex(preview()->ruleChoice()->findText("One chapter"));
    // In the real window the new split is worked out off this thread, so every change of the rule
    // is followed by a wait.
    FENN_EXPECT_EVENTUALLY(preview()->summary()->text() == "1 chapter, 10 words");
    preview()->ruleChoice()->setCurrentIndex(
        preview()->ruleChoice()->findData(int(publishing::ChapterRule::ChapterLines)));
    FENN_EXPECT_EVENTUALLY(preview()->summary()->text() == "2 chapters, 6 words");
    // Reads the tree from the store and not from the window's state, so that a book already
    // written but not yet shown would be noticed.
    EXPECT_EQ(store::loadWorkspaceTree(window.store())->series[0].books.size(), 1u)
        << "nothing is written before the writer confirms";

    QTest::mouseClick(preview()->importButton(), Qt::LeftButton);
    // The dialog closes at the click, while the book is added by a job. An empty job list marks
    // the end of that work, and only then are the selection and the text checked.
    EXPECT_FALSE(preview());
    FENN_ASSERT_EVENTUALLY(window.jobs().jobs().empty()); // added in the background
    // The book's slug comes from its name, "The Ferry", which in turn came from the file.
    EXPECT_EQ(selection(), (Selection{"series-1", "the-ferry", "chapter-1"}));
    // The heading line has become the chapter's title and is gone from the text. The paragraph
    // starts with a tab as its indent.
    EXPECT_EQ(window.editor()->toPlainText(), "\tThe ferry left at dawn.");
    EXPECT_EQ(window.notices()->shownTexts().last(), "Imported 'The Ferry': 2 chapters");
    EXPECT_NE(stored().find("Typed before the import."), std::string::npos)
        << "the open chapter was saved first";

    // From the action bar, into a new series; cancelled, nothing changes.
    dialogs.answer(dir.path("The Ferry.txt"));
    window.setActionBarOpen(true);
    ASSERT_TRUE(window.actionBar()->choose(QStringLiteral("Import Manuscript\u2026")));
    FENN_ASSERT_EVENTUALLY(preview());
    // A copy taken before cancelling, to be compared with what the store holds afterwards.
    const store::WorkspaceTree before = state().workspaceTree;
    QTest::keyClick(preview()->nameField(), Qt::Key_Escape);
    EXPECT_FALSE(preview());
    EXPECT_EQ(*store::loadWorkspaceTree(window.store()), before);
}

TEST_F(ManuscriptImportActionTest, AFileThatCannotBeReadIsReportedAndChangesNothing)
{
    ASSERT_TRUE(createWorkspace("Harbour.fenn"));
    const store::WorkspaceTree before = state().workspaceTree;
    // The extension lets the file through as a manuscript, but the content is plain text, so it
    // fails when it is read as an archive.
    test::writeFile(dir.path("draft.docx"), "not a zip archive");
    dialogs.answer(dir.path("draft.docx"));
    window.controller().importManuscript();
    // No preview will appear here, so the end of the reading job is what the test waits for.
    FENN_ASSERT_EVENTUALLY(window.jobs().jobs().empty()); // read in the background
    dialogs.answer(std::nullopt);
    // The second call is answered with a cancelled file dialog and must add neither a preview nor
    // another failure.
    window.controller().importManuscript();
    EXPECT_FALSE(preview());
    // Joining the failures with a bar makes the comparison exact: a second message would show up
    // after it.
    EXPECT_EQ(window.notices()->shownFailures().join(u'|'),
              "'draft.docx' could not be read: it is not a ZIP archive");
    EXPECT_EQ(*store::loadWorkspaceTree(window.store()), before);
    EXPECT_EQ(selection(), (Selection{"series-1", "book-1", "chapter-1"}));
}

// The window writes what it holds before the book is added; text it cannot write stops the
// import with the reason, and nothing starts meanwhile: the typed text stays pending.
TEST_F(ManuscriptImportActionTest, TextThatCannotBeSavedFirstStopsTheImport)
{
    ASSERT_TRUE(createWorkspace("Harbour.fenn"));
    slowAutoSave();
    test::writeFile(dir.path("The Ferry.txt"), kDraft);
    dialogs.answer(dir.path("The Ferry.txt"));
    window.controller().importManuscript();
    FENN_ASSERT_EVENTUALLY(preview());
    // Typed after the preview has opened, so the text is unsaved at the moment the import is
    // confirmed.
    type("Typed before the import.");
    const store::WorkspaceTree before = state().workspaceTree;

    // Another program holds a read transaction, which keeps every writer out.
    sqlite3* reader = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(dir.path("Harbour.fenn").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    // BEGIN alone takes no lock in SQLite. The SELECT starts the read, and the open transaction
    // then holds it until the connection is closed.
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM chapters;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    ::testing::internal::CaptureStderr();
    // The error output of the failed save is captured and dropped, which keeps it out of the
    // test's own output.
    QTest::mouseClick(preview()->importButton(), Qt::LeftButton);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(window.jobs().jobs().empty()) << "no import starts while the text is not written";
    EXPECT_EQ(window.notices()->shownFailures().join(u'|'),
              "Could not import 'The Ferry.txt': another program is using the file");
    EXPECT_TRUE(window.editor()->session().hasUnsavedText());
    // Closing the connection ends its transaction and releases the file before the tree is read
    // again.
    sqlite3_close(reader);
    EXPECT_EQ(*store::loadWorkspaceTree(window.store()), before);
}

} // namespace
} // namespace fenn::shell
