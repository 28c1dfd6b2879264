// The export and import entries of the workspace and book menus, end to end on the real window:
// the files they write pass the programs that read them, and an import becomes the open
// workspace without taking anything of the one before.

#include "publishing/formats/export_metadata.h"
#include "shell/jobs/job_runner.h"
#include "shell/jobs/job_strip.h"
#include "shell/navigation/sidebar.h"
#include "shell/navigation/sidebar_group.h"
#include "shell/window/action_bar.h"
#include "shell/window/notices.h"
#include "store/chapter_content.h"
#include "store/metadata.h"
#include "store/workspace_file.h"
#include "support/validators.h"
#include "support/wait.h"
#include "window_fixture.h"

#include <QFileInfo>

namespace fenn::shell {
namespace {

// Paths from the temporary folder are std::string, while Qt's file functions and the unzip helper
// take QString. The bytes are read as UTF-8.
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// GoogleTest builds a new fixture for each test, so the constructor's settings are in place before
// the test creates its workspace.
class PublishingActionsTest : public test::WindowTest
{
protected:
    PublishingActionsTest()
    {
        // No timed saves: what the exports and the import find was written by their own save.
        editor::AppSettings noAutosave;
        noAutosave.autoSaveInterval = 0;
        window.settings().setSettings(noAutosave);
    }
    // Exports and imports run in the background; their notices come once they are done.
    void waitForJobs() { FENN_ASSERT_EVENTUALLY(window.jobs().jobs().empty()); }
};

// With timed saves off, typed text can reach an exported file only if the export saves the open
// chapter first. Finding the sentence in each file therefore proves the save as well as the
// format.
TEST_F(PublishingActionsTest, MenuExportsSaveTheOpenChapterAndPassTheReaders)
{
    ASSERT_TRUE(createWorkspace("Harbour.fenn"));
    type("Dawn over the harbour.");

    dialogs.answer(dir.path("book.epub"));
    chooseInWorkspaceMenu("Export Book as EPUB");
    waitForJobs();
    // The suggestion is checked apart from the answer: the dialog proposed 'book-1.epub' although
    // the test chose 'book.epub'.
    EXPECT_EQ(dialogs.requests().back().suggestedName, "book-1.epub");
    EXPECT_EQ(window.notices()->shownTexts().join(u'|'), "Exported 'book.epub'");
    const auto epubcheck = test::runEpubcheck(dir.path("book.epub"));
    // A missing tool fails the test instead of skipping it, and the message says how to get it.
    ASSERT_TRUE(epubcheck) << "epubcheck is not installed (scripts/install-deps.sh installs it)";
    EXPECT_EQ(epubcheck->exitCode, 0) << epubcheck->output;
    // With -p, unzip writes the contents of all entries to its output, so the sentence is found
    // without knowing which entry holds the chapter.
    const auto epubText = test::runUnzip({"-p", q(dir.path("book.epub"))});
    ASSERT_TRUE(epubText);
    EXPECT_NE(epubText->output.find("Dawn over the harbour."), std::string::npos);

    dialogs.answer(dir.path("book.docx"));
    chooseInBookMenu(0, "Export as DOCX");
    waitForJobs();
    EXPECT_TRUE(window.notices()->shownTexts().contains("Exported 'book.docx'"));
    const auto docxText = test::libreOfficeText(dir.path("book.docx"), dir.root());
    ASSERT_TRUE(docxText) << "LibreOffice is not installed (scripts/install-deps.sh installs it)";
    ASSERT_EQ(docxText->exitCode, 0) << docxText->output;
    EXPECT_NE(docxText->output.find("Dawn over the harbour."), std::string::npos)
        << docxText->output;

    // Typed after two exports, so the joined sentence in the archive shows that this export saved
    // again and did not reuse earlier text.
    type(" The tide turned.");
    dialogs.answer(dir.path("all.zip"));
    chooseInWorkspaceMenu("Export Workspace as Zip");
    waitForJobs();
    EXPECT_EQ(dialogs.requests().back().suggestedName, "harbour.zip");
    // With -t, unzip tests the entries against their checksums and writes nothing to disk; exit
    // code 0 means no errors were found.
    const auto tested = test::runUnzip({"-t", q(dir.path("all.zip"))});
    ASSERT_TRUE(tested);
    EXPECT_EQ(tested->exitCode, 0) << tested->output;
    const auto archived = test::runUnzip({"-p", q(dir.path("all.zip"))});
    EXPECT_NE(archived->output.find("Dawn over the harbour. The tide turned."), std::string::npos)
        << archived->output;
    EXPECT_TRUE(window.notices()->shownTexts().contains("Exported 'all.zip'"));

    // A failed export says why, naming the file; a cancelled one says nothing.
    dialogs.answer(dir.path("missing-folder/book.epub"));
    chooseInBookMenu(0, "Export as EPUB");
    waitForJobs();
    dialogs.answer(std::nullopt);
    chooseInWorkspaceMenu("Export Workspace as Zip");
    waitForJobs();
    // Both attempts are behind us here, so a single entry means the failure was reported and the
    // cancel added nothing.
    EXPECT_EQ(window.notices()->shownFailures().join(u'|'),
              "Could not write 'book.epub': no such file or directory");
}

TEST_F(PublishingActionsTest, PdfExportRunsFromEveryPlaceWithTheBooksSubmissionSettings)
{
    ASSERT_TRUE(createWorkspace("Harbour.fenn"));
    type("Dawn over the harbour.");
    // Written straight into the store under the book's own key before any export. The checks below
    // look for these values in the PDF: the author, the letter paper and the running header.
    ASSERT_TRUE(
        store::setMetadata(window.store(), publishing::bookExportMetadataKey("series-1", "book-1"),
                           R"({"author":"Ann Lee","paper":"letter","runningHeader":"on"})"));

    dialogs.answer(dir.path("menu.pdf"));
    chooseInWorkspaceMenu("Export Book as PDF");
    waitForJobs();
    EXPECT_EQ(dialogs.requests().back().suggestedName, "book-1.pdf");
    EXPECT_EQ(window.notices()->shownTexts().join(u'|'), "Exported 'menu.pdf'");
    // PDF points are 1/72 inch, so letter paper of 8.5 by 11 inches measures 612 by 792.
    EXPECT_EQ(test::pdfInfo(dir.path("menu.pdf"), "Page size"), "612 x 792 pts (letter)")
        << "poppler-utils is not installed (scripts/install-deps.sh installs it)";
    EXPECT_EQ(test::pdfInfo(dir.path("menu.pdf"), "Author"), "Ann Lee");
    const std::string chapter = test::pdfPageText(dir.path("menu.pdf"), 2);
    // The header is made of the author's last name, the book's name in capitals and the page
    // number: 'Ann Lee', 'Book 1' and page 2 give 'Lee / BOOK 1 / 2'.
    EXPECT_TRUE(chapter.starts_with("Lee / BOOK 1 / 2\n")) << chapter;
    EXPECT_NE(chapter.find("Dawn over the harbour."), std::string::npos) << chapter;

    // New text before the second export shows that the book menu's entry saves the chapter as
    // well.
    type(" The tide turned.");
    dialogs.answer(dir.path("book.pdf"));
    chooseInBookMenu(0, "Export as PDF");
    waitForJobs();
    EXPECT_TRUE(window.notices()->shownTexts().contains("Exported 'book.pdf'"));
    EXPECT_NE(test::pdfPageText(dir.path("book.pdf"), 2).find("The tide turned."),
              std::string::npos);

    dialogs.answer(dir.path("bar.pdf"));
    // The third way to the same export; the bar is opened before its entry is chosen.
    window.setActionBarOpen(true);
    ASSERT_TRUE(window.actionBar()->choose("Export Book as PDF"));
    waitForJobs();
    EXPECT_TRUE(window.notices()->shownTexts().contains("Exported 'bar.pdf'"));
    // PDF files start with these five characters, which is enough here as the contents were
    // checked above.
    EXPECT_EQ(test::readFile(dir.path("bar.pdf")).substr(0, 5), "%PDF-");

    dialogs.answer(dir.path("missing-folder/book.pdf"));
    chooseInWorkspaceMenu("Export Book as PDF");
    waitForJobs();
    EXPECT_EQ(window.notices()->shownFailures().join(u'|'),
              "Could not write 'book.pdf': no such file or directory");
}

// An export runs off the window's thread once its file is chosen: the strip above the page says
// what runs with Cancel, a second export waits its turn, and a cancelled one writes nothing.
TEST_F(PublishingActionsTest, AnExportRunsInTheBackgroundAndCancelWritesNothing)
{
    ASSERT_TRUE(createWorkspace("Harbour.fenn"));
    type("Dawn over the harbour.");
    // The export's own connection waits while another holds the file, so the job is seen
    // running for as long as the test holds it.
    host::Database holder;
    dialogs.answer(dir.path("book.pdf"));
    // The callback runs while the file dialog is being answered, so the lock is in place before
    // the background job starts. A failed ASSERT inside it leaves just the callback, not the whole
    // test.
    dialogs.whenAnswering([&] {
        ASSERT_TRUE(holder.open(dir.path("Harbour.fenn"), host::DbAccess::Joined));
        // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first statement
        // that needs it.
        ASSERT_TRUE(holder.run("BEGIN EXCLUSIVE", {}));
    });
    chooseInWorkspaceMenu("Export Book as PDF");
    ASSERT_TRUE(window.jobs().isRunning(shell::JobKind::Export));
    EXPECT_TRUE(window.jobStrip()->isVisible());
    EXPECT_EQ(window.jobStrip()->shownLines(), QStringList{"Exporting 'Book 1' as PDF\u2026"});
    EXPECT_FALSE(window.editor()->isReadOnly()) << "an export only reads: the writer writes on";

    // The number of dialogs asked so far is kept, because a refused export shows itself by not
    // asking for a file.
    const std::size_t asked = dialogs.requests().size();
    chooseInWorkspaceMenu("Export Workspace as Zip");
    EXPECT_EQ(dialogs.requests().size(), asked) << "no dialog for an export that has to wait";
    EXPECT_EQ(window.notices()->shownTexts().join(u'|'),
              "Exporting 'Book 1' as PDF is still running. Try again when it is done.");

    // The cancel must come before the COMMIT. Once the lock is gone the job could finish and write
    // its file before the cancel reached it.
    ASSERT_TRUE(window.jobStrip()->cancel(0));
    ASSERT_TRUE(holder.run("COMMIT", {}));
    waitForJobs();
    EXPECT_FALSE(window.jobStrip()->isVisible());
    EXPECT_TRUE(window.notices()->shownTexts().contains(
        "Stopped: Exporting 'Book 1' as PDF. Nothing was changed or written."));
    EXPECT_FALSE(QFileInfo::exists(q(dir.path("book.pdf"))));
    // Stopping on request is told as a plain notice and must not count as a failure.
    EXPECT_TRUE(window.notices()->shownFailures().isEmpty());
}

TEST_F(PublishingActionsTest, ImportOpensTheNewWorkspaceAndTheOldFileKeepsTheTypedText)
{
    ASSERT_TRUE(createWorkspace("Harbour.fenn"));
    type("Dawn over the harbour.");
    dialogs.answer(dir.path("book.epub"));
    chooseInWorkspaceMenu("Export Book as EPUB");
    waitForJobs();
    // Typed after the export, so this sentence is not in the EPUB. It serves below as the mark
    // that tells the old workspace's text from the imported one.
    type(" Not saved before the import.");

    // Two dialogs follow one another: the first answer is the EPUB to read, the second the
    // workspace file to create.
    dialogs.answer(dir.path("book.epub"));
    dialogs.answer(dir.path("Imported.fenn"));
    chooseInWorkspaceMenu("Import EPUB");
    waitForJobs();

    EXPECT_EQ(state().workspacePath, dir.path("Imported.fenn"));
    EXPECT_EQ(window.notices()->shownTexts().last(), "EPUB imported");
    const auto& tree = state().workspaceTree;
    // The name 'Book 1' serves for both the new workspace and its book, while the single series is
    // called 'Unknown'.
    EXPECT_EQ(tree.name, "Book 1");
    ASSERT_EQ(tree.series.size(), 1u);
    EXPECT_EQ(tree.series[0].name, "Unknown");
    ASSERT_EQ(tree.series[0].books.size(), 1u);
    EXPECT_EQ(tree.series[0].books[0].name, "Book 1");
    EXPECT_EQ(tree.series[0].books[0].chapters.size(), 1u);
    EXPECT_TRUE(window.editor()->toPlainText().contains("Dawn over the harbour."));
    EXPECT_FALSE(window.editor()->toPlainText().contains("Not saved"))
        << "the editor shows the imported chapter, not what it held";

    // The text typed before the import went into the old file, and only there.
    host::Database otherDatabase;
    // A second store on its own connection reads the old file, since window.store() now belongs to
    // the imported workspace.
    store::Store other(otherDatabase);
    ASSERT_TRUE(store::openWorkspace(other, dir.path("Harbour.fenn")));
    const auto old = store::loadChapter(other, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(old) << old.error().message;
    EXPECT_NE(old->content.find("Not saved before the import."), std::string::npos);
    const auto& imported = tree.series[0];
    // The slugs are taken from the imported tree instead of being written out, so the check does
    // not depend on how the import forms them.
    const auto fresh = store::loadChapter(window.store(), imported.slug, imported.books[0].slug,
                                          imported.books[0].chapters[0].slug);
    ASSERT_TRUE(fresh) << fresh.error().message;
    EXPECT_EQ(fresh->content.find("Not saved"), std::string::npos);
}

TEST_F(PublishingActionsTest, ImportCancelledOrFailingKeepsTheOpenWorkspace)
{
    ASSERT_TRUE(createWorkspace("Harbour.fenn"));
    test::writeFile(dir.path("broken.epub"), "not a zip archive");
    // The answers are given in the order the dialogs ask for them; an empty one cancels.
    struct Case
    {
        const char* name;
        std::vector<std::optional<std::string>> answers;
        QStringList failures; // shown after the case
    };
    // The failing case stands last because notices pile up over the loop: placed earlier, its
    // failure would still be listed when the cancelled cases expect none.
    const Case cases[] = {
        {"first dialog cancelled", {std::nullopt}, {}},
        {"second dialog cancelled", {dir.path("broken.epub"), std::nullopt}, {}},
        {"not an EPUB",
         {dir.path("broken.epub"), dir.path("Imported.fenn")},
         {"'broken.epub' could not be read: it is not a ZIP archive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& answer : c.answers)
            dialogs.answer(answer);
        chooseInWorkspaceMenu("Import EPUB");
        waitForJobs();
        EXPECT_EQ(state().workspacePath, dir.path("Harbour.fenn"));
        // The window's state and the store's own path are checked separately, as both have to stay
        // on the old workspace.
        EXPECT_EQ(store::getWorkspacePath(window.store()), dir.path("Harbour.fenn"));
        // A failed import must not leave a half-made target file behind, even though its name had
        // been chosen.
        EXPECT_FALSE(QFileInfo::exists(q(dir.path("Imported.fenn"))));
        EXPECT_TRUE(window.notices()->shownTexts().isEmpty());
        EXPECT_EQ(window.notices()->shownFailures().join(u'|'), c.failures.join(u'|'));
    }
    // Typing and saving once more shows that the editor and the store still work together after
    // all three attempts. The save is explicit because timed saves are off.
    type("Still writing here.");
    window.controller().save();
    EXPECT_NE(stored().find("Still writing here."), std::string::npos);
}

} // namespace
} // namespace fenn::shell
