/*
 * Checks how export metadata is loaded, saved and resolved from workspace to series to book, and
 * how finished exports are named and built. The fixture reads and writes raw JSON records in the
 * store beside the metadata object under test, so a test can plant a record, load it through that
 * object and compare the exact text saved back. Workspace edits stay in memory until a scheduled
 * save runs or is flushed, while series and book records are saved at once.
 */
#include "../store/store_fixture.h"
#include "chapter_fixture.h"
#include "publishing/export/book_export.h"
#include "publishing/formats/export_metadata_store.h"
#include "store/chapter_content.h"
#include "store/metadata.h"
#include "store/workspace_tree_ops.h"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

class ExportTest : public store::StoreFixture
{
protected:
    std::optional<std::string> stored(const std::string& key)
    {
        // Before the double colon, store is looked up as a namespace; the argument is the
        // fixture's member of the same name.
        return ok(store::getMetadata(store, key));
    }
    void storeText(const std::string& key, const std::string& text)
    {
        ok(store::setMetadata(store, key, text));
    }
    // Works on the same store as the two helpers above, so a record planted with storeText is what
    // the next load sees.
    ExportMetadataStore metadata{store};
};

TEST_F(ExportTest, WorkspaceLevelLoadsOverTheDefaultsAndEachLoadReplacesIt)
{
    EXPECT_EQ(metadata.workspaceExportMetadata(), defaultExportMetadata());
    metadata.workspaceExportMetadata().author = "Edited";
    metadata.loadWorkspaceExportMetadata(); // nothing stored: the defaults
    EXPECT_EQ(metadata.workspaceExportMetadata(), defaultExportMetadata());

    // An empty author counts as a value and is kept, the missing language comes from the defaults,
    // and the unknown theme member does not upset the load.
    storeText("export-metadata", R"({"author":"","rights":"CC","theme":"dark"})");
    metadata.loadWorkspaceExportMetadata();
    EXPECT_EQ(metadata.workspaceExportMetadata().author, "");
    EXPECT_EQ(metadata.workspaceExportMetadata().language, "en");
    EXPECT_EQ(metadata.workspaceExportMetadata().rights, "CC");

    // The empty author of the previous load must not linger: loading starts again from the
    // defaults, so the author is unset rather than empty.
    storeText("export-metadata", R"({"language":"de"})");
    metadata.loadWorkspaceExportMetadata();
    EXPECT_EQ(metadata.workspaceExportMetadata().author, std::nullopt);
    EXPECT_EQ(metadata.workspaceExportMetadata().language, "de");

    // Text that does not parse is reported on stderr and leaves the defaults in place, not the
    // German setting of the load before.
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
    // The wait keeps processing Qt events while it polls, which lets the delayed save run; it
    // gives up after five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!metadata.hasPendingSave(), 5000);
    EXPECT_EQ(stored("export-metadata"), R"({"author":"Bob","language":"en","theme":"dark"})");

    metadata.workspaceExportMetadata().author = "";
    metadata.scheduleWorkspaceExportMetadataSave();
    // Flushing writes the pending edit without the pause, so the record can be compared straight
    // away.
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
    // Stored as an empty string, yet resolved to no value at all below.
    series.rights = "";
    metadata.saveScopedExportMetadata(seriesExportMetadataKey("saga"), series);
    ExportMetadata book;
    book.subject = "Sea";
    metadata.saveScopedExportMetadata(bookExportMetadataKey("saga", "one"), book);
    EXPECT_EQ(stored("export-metadata:series:saga"), R"({"author":"Series Author","rights":""})");
    EXPECT_EQ(metadata.loadScopedExportMetadata(bookExportMetadataKey("saga", "one")), book);
    EXPECT_EQ(metadata.loadScopedExportMetadata(bookExportMetadataKey("saga", "none")),
              ExportMetadata{});

    // Fields take the nearest value: the author from the series although the workspace has one,
    // the publisher from the workspace, the subject from the book and the language from the
    // defaults.
    const ExportMetadata resolved = metadata.bookExportMetadata("saga", "one");
    EXPECT_EQ(resolved.author, "Series Author");
    EXPECT_EQ(resolved.publisher, "House");
    EXPECT_EQ(resolved.subject, "Sea");
    EXPECT_EQ(resolved.language, "en");
    EXPECT_EQ(resolved.rights, std::nullopt);
    EXPECT_EQ(metadata.bookExportMetadata("other", "book").author, "Workspace Author");

    // Valid JSON that is not an object is a failed load too, and gives empty metadata rather than
    // the defaults.
    storeText(bookExportMetadataKey("saga", "broken"), "[1]");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(metadata.loadScopedExportMetadata(bookExportMetadataKey("saga", "broken")),
              ExportMetadata{});
    EXPECT_NE(
        ::testing::internal::GetCapturedStderr().find("[export-metadata] loadScoped failed: "),
        std::string::npos);
}

// An export is built whole in memory and named for the question of where it goes: the title's
// file stem and the format's extension. Nothing is written.
TEST_F(ExportTest, ExportsAreBuiltInMemoryUnderTheirTitlesName)
{
    ok(store::renameWorkspace(store, "My Saga"));
    ok(store::saveChapterContent(store, "series-1", "book-1", "chapter-1",
                                 chapterDocument({paragraph({textLeaf("Words.")})})));
    struct Case
    {
        BookExportFormat format;
        std::string suggestedName;
        std::string start;
    };
    // DOCX and EPUB files are ZIP archives, hence the same first two bytes.
    const Case cases[] = {
        {BookExportFormat::Docx, "my-novel.docx", "PK"},
        {BookExportFormat::Epub, "my-novel.epub", "PK"},
        {BookExportFormat::Pdf, "my-novel.pdf", "%PDF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suggestedName);
        // The two spaces in the title become a single hyphen in the file stem.
        const ExportProduct product =
            ok(exportBookAs(c.format, store, "series-1", "book-1", {}, "My  Novel"));
        EXPECT_EQ(product.suggestedName, c.suggestedName);
        EXPECT_TRUE(product.bytes.starts_with(c.start));
        EXPECT_EQ(product.data().size(), product.bytes.size());
    }
    const ArchiveOutcome archived = ok(exportWorkspaceArchive(store));
    EXPECT_EQ(archived.product.suggestedName, "my-saga.zip");
    EXPECT_TRUE(archived.leftOut.empty());
    // A single directory entry shows that none of the exports above left a file beside the
    // workspace.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.root()), {}), 1)
        << "only the workspace file";
}

} // namespace
} // namespace fenn::publishing
