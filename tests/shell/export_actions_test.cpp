// The export actions of the window: the file asked for under the product's name before anything
// is built, then built on a connection of its own and written where the writer chose.

#include "publishing/chapter_fixture.h"
#include "publishing/formats/export_metadata_store.h"
#include "publishing/zip_contents.h"
#include "shell/window/export_actions.h"
#include "store/chapter_content.h"
#include "store/store_access.h"
#include "store/store_fixture.h"
#include "store/structure_ops.h"
#include "store/workspace_tree_ops.h"
#include "support/recorded_progress.h"
#include "support/scripted_dialogs.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

using namespace fenn::test;
using publishing::BookExportFormat;

// Supplies scripted dialogs and the services an export needs on top of the store fixture. Tests
// queue the dialog answers first, then prepare a job, which asks for the path, and run it, which
// does the writing. The two halves can fail or stop separately, and the tests rely on that split.
class ExportActionTest : public store::StoreFixture
{
protected:
    ExportServices services() { return {store, files}; }
    // An export as the window runs it, its work on this thread: the path written, or nothing
    // when the dialog was cancelled.
    Result<std::optional<std::string>> exportBook(BookExportFormat format,
                                                  const store::WorkspaceTree& tree,
                                                  const std::string& series,
                                                  const std::function<void()>& saveOpenChapter)
    {
        // Preparing shows the save dialog and takes the callback that saves the open chapter. It
        // gives no job when the dialog is cancelled.
        auto job = prepareBookExport(format, services(), metadata, tree, series, "book-1",
                                     saveOpenChapter);
        // A cancelled dialog is a success without a value, which keeps it apart from a failed
        // export, returned as an error.
        if (!job)
            return std::nullopt;
        test::RecordedProgress progress;
        auto written = runExportJob(*job, progress);
        // The job's result has another value type than this helper's, so the error is wrapped
        // anew.
        if (!written)
            return fail(written.error());
        return *written;
    }

    // Declaration order matters: `files` is built from `dialogs` and `utilities`, so both have to
    // come before it.
    ScriptedDialogs dialogs;
    store::FileUtilities utilities{store};
    workspace::FileChooser files{dialogs, utilities};
    publishing::ExportMetadataStore metadata{store};
};

TEST_F(ExportActionTest, BookExportsOfferTheBuiltFileUnderTheBooksName)
{
    // The tree comes from the rename, so it already carries the new name. The double space is
    // deliberate: the suggested file name folds it into one hyphen, "my-novel", while the title in
    // the document keeps both spaces.
    const store::WorkspaceTree tree =
        ok(store::renameBook(store, "series-1", "book-1", "My  Novel"));
    ok(store::saveChapterContent(store, "series-1", "book-1", "chapter-1",
                                 chapterDocument({paragraph({textLeaf("Words.")})})));
    // The author is set on the metadata object that `exportBook` hands to the job, and is looked
    // for in the DOCX below.
    metadata.workspaceExportMetadata().author = "Ann";
    int saves = 0;
    const auto saveOpenChapter = [&] { ++saves; };

    dialogs.answer(dir.path("out.docx"));
    EXPECT_EQ(ok(exportBook(BookExportFormat::Docx, tree, "series-1", saveOpenChapter)),
              dir.path("out.docx"));
    dialogs.answer(dir.path("out.epub"));
    EXPECT_EQ(ok(exportBook(BookExportFormat::Epub, tree, "series-1", saveOpenChapter)),
              dir.path("out.epub"));
    // No series "gone" is in the tree, so no book name is found and the suggestion falls back to
    // "book.docx". No answer is left in the queue either, so this export ends as cancelled.
    EXPECT_EQ(ok(exportBook(BookExportFormat::Docx, tree, "gone", saveOpenChapter)),
              std::nullopt); // cancelled
    // Three exports were asked for and the callback ran three times: the open chapter is saved
    // even when the dialog is then cancelled.
    EXPECT_EQ(saves, 3);
    ASSERT_EQ(dialogs.requests().size(), 3u);
    EXPECT_EQ(dialogs.requests()[0].suggestedName, "my-novel.docx");
    EXPECT_EQ(dialogs.requests()[1].suggestedName, "my-novel.epub");
    EXPECT_EQ(dialogs.requests()[2].suggestedName, "book.docx");

    const auto docx = zipEntries(readFile(dir.path("out.docx")));
    const std::string document = zipEntry(docx, "word/document.xml");
    // The angle brackets tie the match to the complete text of an element, so a longer text that
    // merely contains the name would not pass.
    EXPECT_NE(document.find(">My  Novel<"), std::string::npos);
    EXPECT_NE(document.find(">Ann<"), std::string::npos);
    EXPECT_NE(document.find(">Words.<"), std::string::npos);
    const auto epub = zipEntries(readFile(dir.path("out.epub")));
    EXPECT_NE(zipEntry(epub, "OEBPS/text/chapter-001.xhtml").find("<p>Words.</p>"),
              std::string::npos);
}

TEST_F(ExportActionTest, ArchiveExportOffersTheWholeWorkspace)
{
    // The rename comes before the tree is loaded below, because the suggested name "my-saga.zip"
    // is taken from that tree.
    ok(store::renameWorkspace(store, "My Saga"));
    ok(store::saveChapterContent(
        store, "series-1", "book-1", "chapter-1",
        chapterDocument({paragraph({textLeaf("One")}), paragraph({textLeaf("Two")})})));
    dialogs.answer(dir.path("saga.zip"));
    const auto job =
        prepareWorkspaceArchiveExport(services(), ok(store::loadWorkspaceTree(store)), nullptr);
    ASSERT_TRUE(job.has_value());
    test::RecordedProgress progress;
    EXPECT_EQ(ok(runExportJob(*job, progress)), dir.path("saga.zip"));
    // The workspace has a single chapter, so there is a single report, 1 of 1.
    EXPECT_EQ(progress.reports(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}}))
        << "the chapters read";
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].suggestedName, "my-saga.zip");
    const auto entries = zipEntries(readFile(dir.path("saga.zip")));
    // The order is compared too: a folder's entry comes before what it holds, and the manifest
    // comes last.
    EXPECT_EQ(zipNames(entries),
              (std::vector<std::string>{"series-1/", "series-1/book-1/",
                                        "series-1/book-1/chapter-1.txt", "manifest.json"}));
    // Paragraphs are joined by one line break, with none after the last.
    EXPECT_EQ(zipEntry(entries, "series-1/book-1/chapter-1.txt"), "One\nTwo");
}

// A chapter whose text cannot be read is left out of the archive, and the job names it for the
// notice after the export.
TEST_F(ExportActionTest, ArchiveExportNamesTheChaptersItLeftOut)
{
    ok(store::addChapter(store, "series-1", "book-1", "Chapter 2"));
    ok(store::saveChapterContent(store, "series-1", "book-1", "chapter-1",
                                 chapterDocument({paragraph({textLeaf("Kept")})})));
    // The content is set by plain SQL because it is no chapter document at all. The new chapter
    // has the slug "chapter-2", and the other chapter keeps its readable text.
    ok(store::storeRun(store, "UPDATE chapters SET content = 'not a chapter' WHERE slug = ?",
                       {"chapter-2"}));
    dialogs.answer(dir.path("saga.zip"));
    const auto job =
        prepareWorkspaceArchiveExport(services(), ok(store::loadWorkspaceTree(store)), nullptr);
    ASSERT_TRUE(job.has_value());
    // The list exists before the job runs, and running the job fills it, so its content has
    // meaning only afterwards.
    ASSERT_TRUE(job->leftOut);
    test::RecordedProgress progress;
    EXPECT_EQ(ok(runExportJob(*job, progress)), dir.path("saga.zip"));
    ASSERT_EQ(job->leftOut->size(), 1u);
    EXPECT_EQ(job->leftOut->front().chapterName, "Chapter 2");
    const auto entries = zipEntries(readFile(dir.path("saga.zip")));
    EXPECT_EQ(zipEntry(entries, "series-1/book-1/chapter-1.txt"), "Kept");
    // The unreadable chapter gets no entry, not even an empty one, and the export as a whole still
    // succeeds.
    EXPECT_EQ(std::ranges::count(zipNames(entries), std::string("series-1/book-1/chapter-2.txt")),
              0);
}

// The save path is asked before the work, so a failure of the work comes after the dialog; it
// writes nothing and is written to the console. An export asked to stop writes nothing either.
TEST_F(ExportActionTest, FailuresAndStopsWriteNothingAndFailuresAreLogged)
{
    // The tree is loaded while the database is open; the second half of the test closes it and
    // goes on using this copy.
    const store::WorkspaceTree tree = ok(store::loadWorkspaceTree(store));
    dialogs.answer(dir.path("stopped.epub"));
    auto stopped = prepareBookExport(BookExportFormat::Epub, services(), metadata, tree, "series-1",
                                     "book-1", nullptr);
    ASSERT_TRUE(stopped.has_value());
    test::RecordedProgress stopNow(0);
    ::testing::internal::CaptureStderr();
    // A stop comes back as an error of its own kind, so the logging has to tell it apart from a
    // failure: the captured console stays empty.
    EXPECT_EQ(runExportJob(*stopped, stopNow).error().kind, ErrorKind::Cancelled);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a stop is no failure";

    // Closing the database makes the work fail but not the preparation: both jobs are still made
    // from the tree in hand, and the errors come from running them.
    ok(database.close());
    dialogs.answer(dir.path("book.epub"));
    // Both answers are queued before either dialog is shown, and go out in that order: the book
    // takes the first path, the archive the second.
    dialogs.answer(dir.path("all.zip"));
    auto book = prepareBookExport(BookExportFormat::Epub, services(), metadata, tree, "series-1",
                                  "book-1", nullptr);
    auto archive = prepareWorkspaceArchiveExport(services(), tree, nullptr);
    ASSERT_TRUE(book && archive);
    test::RecordedProgress progress;
    ::testing::internal::CaptureStderr();
    const auto bookDone = runExportJob(*book, progress);
    const auto archiveDone = runExportJob(*archive, progress);
    // The capture ends before the checks, so what they print is not swallowed, and the text can be
    // shown with a failing check.
    const std::string console = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(bookDone.has_value());
    ASSERT_FALSE(archiveDone.has_value());
    // A book export's line names its format, "export epub failed"; the archive's line below says
    // just "export failed".
    EXPECT_NE(console.find("[workspace] export epub failed: " + bookDone.error().message),
              std::string::npos)
        << console;
    EXPECT_NE(console.find("[workspace] export failed: " + archiveDone.error().message),
              std::string::npos)
        << console;
    // One dialog each for the stopped export, the book and the archive. The failures came later
    // and caused no further question.
    EXPECT_EQ(dialogs.requests().size(), 3u);
    for (const char* name : {"stopped.epub", "book.epub", "all.zip"})
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.path(name)))) << name;
}

} // namespace
} // namespace fenn::shell
