// The export actions of the window: the product built, offered under its name, and written
// where the writer chose.

#include "publishing/chapter_fixture.h"
#include "publishing/formats/export_metadata_store.h"
#include "publishing/zip_contents.h"
#include "shell/window/export_actions.h"
#include "store/chapter_content.h"
#include "store/store_fixture.h"
#include "store/structure_ops.h"
#include "store/workspace_tree_ops.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

using namespace fenn::test;
using publishing::BookExportFormat;

class ExportActionTest : public store::StoreFixture
{
protected:
    ExportServices services() { return {store, files}; }

    ScriptedDialogs dialogs;
    store::FileUtilities utilities{store};
    workspace::FileChooser files{dialogs, utilities};
    publishing::ExportMetadataStore metadata{store};
};

TEST_F(ExportActionTest, BookExportsOfferTheBuiltFileUnderTheBooksName)
{
    const store::WorkspaceTree tree =
        ok(store::renameBook(store, "series-1", "book-1", "My  Novel"));
    ok(store::saveChapterContent(store, "series-1", "book-1", "chapter-1",
                                 chapterDocument({paragraph({textLeaf("Words.")})})));
    metadata.workspaceExportMetadata().author = "Ann";
    int saves = 0;
    const auto saveOpenChapter = [&] { ++saves; };

    dialogs.answer(dir.path("out.docx"));
    EXPECT_EQ(ok(runBookExport(BookExportFormat::Docx, services(), metadata, tree, "series-1",
                               "book-1", saveOpenChapter)),
              dir.path("out.docx"));
    dialogs.answer(dir.path("out.epub"));
    EXPECT_EQ(ok(runBookExport(BookExportFormat::Epub, services(), metadata, tree, "series-1",
                               "book-1", saveOpenChapter)),
              dir.path("out.epub"));
    EXPECT_EQ(ok(runBookExport(BookExportFormat::Docx, services(), metadata, tree, "gone", "book-1",
                               saveOpenChapter)),
              std::nullopt); // cancelled
    EXPECT_EQ(saves, 3);
    ASSERT_EQ(dialogs.requests().size(), 3u);
    EXPECT_EQ(dialogs.requests()[0].suggestedName, "my-novel.docx");
    EXPECT_EQ(dialogs.requests()[1].suggestedName, "my-novel.epub");
    EXPECT_EQ(dialogs.requests()[2].suggestedName, "book.docx");

    const auto docx = zipEntries(readFile(dir.path("out.docx")));
    const std::string document = zipEntry(docx, "word/document.xml");
    EXPECT_NE(document.find(">My  Novel<"), std::string::npos);
    EXPECT_NE(document.find(">Ann<"), std::string::npos);
    EXPECT_NE(document.find(">Words.<"), std::string::npos);
    const auto epub = zipEntries(readFile(dir.path("out.epub")));
    EXPECT_NE(zipEntry(epub, "OEBPS/text/chapter-001.xhtml").find("<p>Words.</p>"),
              std::string::npos);
}

TEST_F(ExportActionTest, ArchiveExportOffersTheWholeWorkspace)
{
    ok(store::renameWorkspace(store, "My Saga"));
    ok(store::saveChapterContent(
        store, "series-1", "book-1", "chapter-1",
        chapterDocument({paragraph({textLeaf("One")}), paragraph({textLeaf("Two")})})));
    dialogs.answer(dir.path("saga.zip"));
    EXPECT_EQ(ok(runWorkspaceArchiveExport(services(), nullptr)), dir.path("saga.zip"));
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].suggestedName, "my-saga.zip");
    const auto entries = zipEntries(readFile(dir.path("saga.zip")));
    EXPECT_EQ(zipNames(entries),
              (std::vector<std::string>{"series-1/", "series-1/book-1/",
                                        "series-1/book-1/chapter-1.txt", "manifest.json"}));
    EXPECT_EQ(zipEntry(entries, "series-1/book-1/chapter-1.txt"), "One\nTwo");
}

TEST_F(ExportActionTest, FailuresAreWrittenToTheConsoleAndNothingIsOffered)
{
    ok(database.close());
    ::testing::internal::CaptureStderr();
    const auto book = runBookExport(BookExportFormat::Epub, services(), metadata, {}, "series-1",
                                    "book-1", nullptr);
    const auto archive = runWorkspaceArchiveExport(services(), nullptr);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("[workspace] export epub failed: " + book.error().message), std::string::npos);
    EXPECT_NE(console.find("[workspace] export failed: " + archive.error().message), std::string::npos);
    EXPECT_NE(console.find("[workspace] export epub failed: "), std::string::npos) << console;
    EXPECT_NE(console.find("[workspace] export failed: "), std::string::npos) << console;
    EXPECT_TRUE(dialogs.requests().empty());
}

} // namespace
} // namespace fenn::shell
