#include "../store/store_fixture.h"
#include "chapter_fixture.h"
#include "publishing/export/book_export.h"
#include "publishing/formats/export_metadata_store.h"
#include "store/chapter_content.h"
#include "store/metadata.h"
#include "store/structure_ops.h"
#include "store/workspace_tree_ops.h"
#include "support/scripted_dialogs.h"
#include "zip_contents.h"

#include <QTest>
#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

class ExportTest : public store::StoreFixture
{
protected:
    std::optional<std::string> stored(const std::string& key)
    {
        return ok(store::getMetadata(store, key));
    }
    void storeText(const std::string& key, const std::string& text)
    {
        ok(store::setMetadata(store, key, text));
    }
    ExportServices services() { return {store, files}; }

    ScriptedDialogs dialogs;
    store::FileUtilities files{dialogs, store};
    ExportMetadataStore metadata{store};
};

TEST_F(ExportTest, WorkspaceLevelLoadsOverTheDefaultsAndEachLoadReplacesIt)
{
    EXPECT_EQ(metadata.workspaceExportMetadata(), defaultExportMetadata());
    metadata.workspaceExportMetadata().author = "Edited";
    metadata.loadWorkspaceExportMetadata(); // nothing stored: the defaults
    EXPECT_EQ(metadata.workspaceExportMetadata(), defaultExportMetadata());

    storeText("export-metadata", R"({"author":"","rights":"CC","theme":"dark"})");
    metadata.loadWorkspaceExportMetadata();
    EXPECT_EQ(metadata.workspaceExportMetadata().author, "");
    EXPECT_EQ(metadata.workspaceExportMetadata().language, "en");
    EXPECT_EQ(metadata.workspaceExportMetadata().rights, "CC");

    storeText("export-metadata", R"({"language":"de"})");
    metadata.loadWorkspaceExportMetadata();
    EXPECT_EQ(metadata.workspaceExportMetadata().author, std::nullopt);
    EXPECT_EQ(metadata.workspaceExportMetadata().language, "de");

    storeText("export-metadata", "not json");
    ::testing::internal::CaptureStderr();
    metadata.loadWorkspaceExportMetadata();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("[export-metadata] load failed: "),
              std::string::npos);
    EXPECT_EQ(metadata.workspaceExportMetadata(), defaultExportMetadata());
}

TEST_F(ExportTest, WorkspaceLevelIsWrittenOnceAfterThePauseWithOtherMembersKept)
{
    storeText("export-metadata", R"({"author":"Ann","theme":"dark"})");
    metadata.loadWorkspaceExportMetadata();
    for (const char* typed : {"B", "Bo", "Bob"}) {
        metadata.workspaceExportMetadata().author = typed;
        metadata.scheduleWorkspaceExportMetadataSave();
    }
    EXPECT_EQ(stored("export-metadata"), R"({"author":"Ann","theme":"dark"})"); // not yet
    QTRY_VERIFY_WITH_TIMEOUT(!metadata.hasPendingSave(), 5000);
    EXPECT_EQ(stored("export-metadata"), R"({"author":"Bob","language":"en","theme":"dark"})");

    metadata.workspaceExportMetadata().author = "";
    metadata.scheduleWorkspaceExportMetadataSave();
    metadata.flushWorkspaceExportMetadataSave();
    EXPECT_FALSE(metadata.hasPendingSave());
    EXPECT_EQ(stored("export-metadata"), R"({"author":"","language":"en","theme":"dark"})");
}

TEST_F(ExportTest, BooksResolveFieldByFieldThroughSeriesAndWorkspace)
{
    metadata.workspaceExportMetadata().author = "Workspace Author";
    metadata.workspaceExportMetadata().publisher = "House";
    ExportMetadata series;
    series.author = "Series Author";
    series.rights = "";
    metadata.saveScopedExportMetadata(seriesExportMetadataKey("saga"), series);
    ExportMetadata book;
    book.subject = "Sea";
    metadata.saveScopedExportMetadata(bookExportMetadataKey("saga", "one"), book);
    EXPECT_EQ(stored("export-metadata:series:saga"), R"({"author":"Series Author","rights":""})");
    EXPECT_EQ(metadata.loadScopedExportMetadata(bookExportMetadataKey("saga", "one")), book);
    EXPECT_EQ(metadata.loadScopedExportMetadata(bookExportMetadataKey("saga", "none")),
              ExportMetadata{});

    const ExportMetadata resolved = metadata.bookExportMetadata("saga", "one");
    EXPECT_EQ(resolved.author, "Series Author");
    EXPECT_EQ(resolved.publisher, "House");
    EXPECT_EQ(resolved.subject, "Sea");
    EXPECT_EQ(resolved.language, "en");
    EXPECT_EQ(resolved.rights, std::nullopt);
    EXPECT_EQ(metadata.bookExportMetadata("other", "book").author, "Workspace Author");

    storeText(bookExportMetadataKey("saga", "broken"), "[1]");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(metadata.loadScopedExportMetadata(bookExportMetadataKey("saga", "broken")),
              ExportMetadata{});
    EXPECT_NE(
        ::testing::internal::GetCapturedStderr().find("[export-metadata] loadScoped failed: "),
        std::string::npos);
}

TEST_F(ExportTest, BookExportsOfferTheBuiltFileUnderTheBooksName)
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

TEST_F(ExportTest, ArchiveExportOffersTheWholeWorkspace)
{
    ok(store::renameWorkspace(store, "My Saga"));
    ok(store::saveChapterContent(
        store, "series-1", "book-1", "chapter-1",
        chapterDocument({paragraph({textLeaf("One")}), paragraph({textLeaf("Two")})})));
    dialogs.answer(dir.path("saga.zip"));
    const ArchiveOutcome archived = ok(runWorkspaceArchiveExport(services(), nullptr));
    EXPECT_EQ(archived.file, dir.path("saga.zip"));
    EXPECT_TRUE(archived.leftOut.empty());
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].suggestedName, "my-saga.zip");
    const auto entries = zipEntries(readFile(dir.path("saga.zip")));
    EXPECT_EQ(zipNames(entries),
              (std::vector<std::string>{"series-1/", "series-1/book-1/",
                                        "series-1/book-1/chapter-1.txt", "manifest.json"}));
    EXPECT_EQ(zipEntry(entries, "series-1/book-1/chapter-1.txt"), "One\nTwo");
}

TEST_F(ExportTest, FailuresAreWrittenToTheConsoleAndNothingIsOffered)
{
    ok(host::db_close(app));
    ::testing::internal::CaptureStderr();
    const auto book = runBookExport(BookExportFormat::Epub, services(), metadata, {}, "series-1",
                                    "book-1", nullptr);
    const auto archive = runWorkspaceArchiveExport(services(), nullptr);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("[workspace] export epub failed: " + book.error()), std::string::npos);
    EXPECT_NE(console.find("[workspace] export failed: " + archive.error()), std::string::npos);
    EXPECT_NE(console.find("[workspace] export epub failed: "), std::string::npos) << console;
    EXPECT_NE(console.find("[workspace] export failed: "), std::string::npos) << console;
    EXPECT_TRUE(dialogs.requests().empty());
}

} // namespace
} // namespace fenn::publishing
