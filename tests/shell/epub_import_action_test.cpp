// "Import EPUB" below the window: its two dialogs, then the import of the files chosen, as its
// work runs off the window's thread.

#include "publishing/epub_fixture.h"
#include "shell/navigation/epub_import_action.h"
#include "store/store_fixture.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "support/recorded_progress.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "workspace/file_dialogs.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

using namespace fenn::test;

// The two paths are built from the base class's `dir`, which exists before these members are
// initialised. No workspace is open until a test calls `openPrevious`; the last test does without
// it.
class EpubImportActionTest : public store::StoreTestBase
{
protected:
    // A workspace open as the current one, as the window shows it before an import.
    void openPrevious()
    {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(store::createWorkspace(store, previous, "Previous").has_value());
    }

    std::string previous = dir.path("previous.fenn");
    std::string target = dir.path("target.fenn");
};

TEST_F(EpubImportActionTest, ActionAsksForBothFilesThenBuildsTheTargetOnItsOwnConnection)
{
    openPrevious();
    ScriptedDialogs dialogs;
    store::FileUtilities utilities(store);
    workspace::FileChooser files(dialogs, utilities);
    const std::string epubPath = dir.path("book.epub");
    writeFile(epubPath, kSeaBook);

    // With no answer queued, the dialog counts as cancelled. Later answers are used up in order,
    // one for each dialog shown.
    EXPECT_EQ(chooseEpubImport(files, previous), std::nullopt) << "open dialog cancelled";
    dialogs.answer(epubPath);
    dialogs.answer(std::nullopt);
    EXPECT_EQ(chooseEpubImport(files, previous), std::nullopt) << "save dialog cancelled";
    EXPECT_FALSE(std::filesystem::exists(target));

    dialogs.answer(epubPath);
    dialogs.answer(target);
    const auto choice = chooseEpubImport(files, previous);
    ASSERT_TRUE(choice.has_value());
    // `target` is not the path of the open workspace, so the import builds a separate file.
    EXPECT_FALSE(choice->intoOpenWorkspace);
    RecordedProgress progress;
    EXPECT_EQ(ok(runEpubImport(*choice, progress)), std::vector<std::string>{})
        << "no document read as HTML";
    EXPECT_EQ(progress.reports(),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}, {2, 3}, {3, 3}}))
        << "the chapters added";
    EXPECT_EQ(store::getWorkspacePath(store), previous) << "the window adopts it, not the work";
    // A second database and store open the finished file, while the fixture's own store still
    // points at `previous`. The title keeps its two spaces.
    host::Database built;
    store::Store builtStore(built);
    EXPECT_EQ(ok(store::openWorkspace(builtStore, target)).name, "Sea  Book");

    const workspace::FileFilters epubFilter{{"Files", {"epub"}}};
    // The first call showed one dialog before it was cancelled, and the second and third showed
    // two each: 1 + 2 + 2 = 5. Request 0 is therefore an open dialog and request 2 the save dialog
    // of the second call.
    ASSERT_EQ(dialogs.requests().size(), 5u);
    EXPECT_EQ(dialogs.requests()[0].filters, epubFilter);
    EXPECT_EQ(dialogs.requests()[2].suggestedName, "Imported.fenn");
    EXPECT_EQ(dialogs.requests()[2].filters, workspace::workspaceFileFilters());

    // A failing import names the book and leaves nothing behind; so does a stopped one.
    writeFile(epubPath, zipOf({{"META-INF/container.xml", containerXml("gone.opf")}}));
    // The choice succeeds although the container points to a missing OPF file; the error appears
    // when the import runs, and it carries the path of the book.
    dialogs.answer(epubPath);
    dialogs.answer(dir.path("other.fenn"));
    const auto failing = chooseEpubImport(files, previous);
    ASSERT_TRUE(failing.has_value());
    EXPECT_EQ(runEpubImport(*failing, progress).error().message,
              "cannot read '" + epubPath + "': OPF file 'gone.opf' not found in EPUB");
    // The good book goes to the same path, so the choice made for the broken one can be run again.
    // This time the book can be read, and the run ends because of the stop.
    writeFile(epubPath, kSeaBook);
    RecordedProgress stopAfterOne(1);
    EXPECT_EQ(runEpubImport(*failing, stopAfterOne).error().kind, ErrorKind::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(dir.path("other.fenn")));
    // SQLite keeps a rollback journal beside a database during a transaction, so an undone import
    // has two files to clear away.
    EXPECT_FALSE(std::filesystem::exists(dir.path("other.fenn-journal")));
}

// An import into the workspace the window holds open adds to it on a connection that joins the
// window's; stopped, it leaves the workspace as it was.
TEST_F(EpubImportActionTest, AnImportIntoTheOpenWorkspaceAddsToItInPlace)
{
    openPrevious();
    ScriptedDialogs dialogs;
    store::FileUtilities utilities(store);
    workspace::FileChooser files(dialogs, utilities);
    const std::string epubPath = dir.path("book.epub");
    writeFile(epubPath, kSeaBook);
    const auto before = ok(store::loadWorkspaceTree(store));
    dialogs.answer(epubPath);
    dialogs.answer(previous);
    const auto choice = chooseEpubImport(files, previous);
    ASSERT_TRUE(choice.has_value());
    // Choosing the path of the workspace already open sets the flag; the import then adds to that
    // file instead of building a new one.
    EXPECT_TRUE(choice->intoOpenWorkspace);

    RecordedProgress stopAfterOne(1);
    // The stopped run comes first because the full run below changes the tree. The same choice
    // serves both.
    EXPECT_EQ(runEpubImport(*choice, stopAfterOne).error().kind, ErrorKind::Cancelled);
    EXPECT_EQ(ok(store::loadWorkspaceTree(store)), before);

    RecordedProgress progress;
    ok(runEpubImport(*choice, progress));
    // The tree is read through the window's store, so this also checks that the window's
    // connection sees what the import's connection committed. The new series comes last, after
    // those already there.
    const auto after = ok(store::loadWorkspaceTree(store));
    ASSERT_EQ(after.series.size(), before.series.size() + 1);
    EXPECT_EQ(after.series.back().books.front().name, "Sea  Book");
}

// A chapter that is not well-formed XHTML is read as HTML, and the work names it for the notice.
TEST_F(EpubImportActionTest, TheDocumentsReadAsHtmlAreNamed)
{
    // The first chapter closes an `a` element that was never opened, which breaks XML's nesting
    // rule; the second is well-formed and must not be named.
    ScriptedDialogs dialogs;
    store::FileUtilities utilities(store);
    workspace::FileChooser files(dialogs, utilities);
    const std::string epubPath = dir.path("broken.epub");
    writeFile(epubPath,
              zipOf({
                  {"META-INF/container.xml", containerXml("EPUB/content.opf")},
                  {"EPUB/content.opf",
                   packageXml("<dc:title>Broken</dc:title>",
                              {{"c1", "text/ch001.xhtml"}, {"c2", "text/ch002.xhtml"}})},
                  {"EPUB/text/ch001.xhtml", xhtml("", "<h1>One</h1><p>A link</a> ends.</p>")},
                  {"EPUB/text/ch002.xhtml", xhtml("", "<h1>Two</h1><p>Fine.</p>")},
              }));
    dialogs.answer(epubPath);
    dialogs.answer(target);
    // No workspace was opened here, so there is no open path to compare the target with.
    const auto choice = chooseEpubImport(files, {});
    ASSERT_TRUE(choice.has_value());
    RecordedProgress progress;
    // The name is the full path inside the archive: the manifest says "text/ch001.xhtml", and the
    // folder of the OPF file is put in front. The import still succeeds and writes the target.
    EXPECT_EQ(ok(runEpubImport(*choice, progress)),
              std::vector<std::string>{"EPUB/text/ch001.xhtml"});
    EXPECT_TRUE(std::filesystem::exists(target));
}

} // namespace
} // namespace fenn::shell
