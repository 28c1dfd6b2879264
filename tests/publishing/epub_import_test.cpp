#include "chapter_fixture.h"
#include "document/chapter_document_json.h"
#include "epub_fixture.h"
#include "publishing/export/epub_writer.h"
#include "publishing/formats/export_metadata_store.h"
#include "publishing/import/epub_import.h"
#include "store/chapter_content.h"
#include "store/metadata.h"
#include "store/schema.h"
#include "store/store_fixture.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "support/temp_dir.h"

#include <filesystem>

namespace fenn::publishing {
namespace {

using namespace fenn::test;
using store::outline;
using store::SqlRows;

// The two paths are plain strings: a test that needs the previous workspace calls openPrevious
// first, while the target is left for the import to create, unless the test prepares it to check
// an existing file.
class EpubImportTest : public store::StoreTestBase
{
protected:
    // A workspace open as the current one, as the window shows it before an import.
    void openPrevious()
    {
        // The name "Previous" is what later tells the tests which file the store is on, since no
        // imported book carries it.
        ASSERT_TRUE(store::createWorkspace(store, previous, "Previous").has_value());
    }

    // The blocks of a stored chapter as the editor reads them, one line each (blockLines).
    std::vector<std::string> linesOf(const std::string& series, const std::string& book,
                                     const std::string& chapter)
    {
        // ok unwraps both results, so a chapter that is missing or does not parse shows up here
        // and not as a wrong list of lines.
        const auto record = ok(store::loadChapter(store, series, book, chapter));
        return blockLines(ok(document::parseChapterDocument(record.content)).blocks);
    }

    std::string previous = dir.path("previous.fenn");
    std::string target = dir.path("target.fenn");
};

TEST_F(EpubImportTest, BuildsANewWorkspaceFile)
{
    ok(importEpubIntoWorkspace(store, kSeaBook, target));
    EXPECT_EQ(outline(ok(store::loadWorkspaceTree(store))),
              "Sea  Book: Ann Lee (ann-lee) [Sea  Book (book-1) [Storm (storm), Chapter 2 "
              "(chapter-2), Storm (storm-2)]]");
    EXPECT_EQ(query("SELECT key, value FROM metadata WHERE key != 'workspace-id' ORDER BY rowid"),
              (SqlRows{{"title", "Sea  Book"},
                       {"creator", "Ann Lee"},
                       {"language", "en"},
                       {"date", "2020"},
                       {"export-metadata:book:ann-lee/book-1",
                        R"({"author":"Ann Lee","language":"en"})"}}));
    EXPECT_EQ(query("SELECT position FROM chapters ORDER BY position"), (SqlRows{{0}, {1}, {2}}));
    // Written by the document library, in its order of members; the heading that names the
    // chapter is its name only. The book states no direction, so none is fixed and each
    // paragraph takes its text's.
    EXPECT_EQ(query("SELECT content FROM chapters WHERE slug = 'storm'").front().front(),
              R"({"root":{"children":[{"children":[{"detail":2,"format":0,)"
              R"("mode":"normal","style":"","text":"\t","type":"tab","version":1},)"
              R"({"detail":0,"format":0,"mode":"normal","style":"","text":"Rain \"fell\"",)"
              R"("type":"text","version":1}],"direction":null,"format":"","indent":0,)"
              R"("type":"paragraph","version":1,"textFormat":0,"textStyle":""}],)"
              R"("direction":null,"format":"","indent":0,"type":"root","version":1}})");
    // The editor reads what the import writes.
    for (const auto& row : query("SELECT content FROM chapters")) {
        const auto document = document::parseChapterDocument(row.front().get<std::string>());
        EXPECT_TRUE(document.has_value()) << document.error().message;
    }
    // Not adopted by itself: the action does that once the tree is read.
    EXPECT_EQ(store::getWorkspacePath(store), "");
}

TEST_F(EpubImportTest, NamesDefaultsAndAppendsToAnExistingWorkspace)
{
    ASSERT_TRUE(store::initWorkspace(store, target).has_value());
    const std::string bare = zipOf({
        {"META-INF/container.xml", containerXml("p.opf")},
        {"p.opf", packageXml("", {{"c", "c.xhtml"}})},
        {"c.xhtml", xhtml("", "")},
    });
    ok(importEpubIntoWorkspace(store, bare, target));
    ok(importEpubIntoWorkspace(store, bare, target));
    EXPECT_EQ(outline(ok(store::loadWorkspaceTree(store))),
              "Untitled: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]], "
              "Unknown Author (unknown-author) [Untitled (book-1) [Chapter 1 (chapter-1)]], "
              "Unknown Author (unknown-author-2) [Untitled (book-1) [Chapter 1 (chapter-1)]]");
    EXPECT_EQ(query("SELECT count(*) FROM metadata WHERE key != 'workspace-id'"), (SqlRows{{0}}));
    EXPECT_EQ(linesOf("unknown-author", "book-1", "chapter-1"), std::vector<std::string>{"p!: "});
}

TEST_F(EpubImportTest, TensOfThousandsOfSpineEntriesOfOneDocument)
{
    // With one shared title, entry n needs the suffix n. Trying suffixes from 2 upwards for each
    // entry would take about 200 million checks (20000 * 20000 / 2), so a quadratic search shows
    // up as a very slow test.
    constexpr int entries = 20000;
    std::string spine;
    for (int i = 0; i < entries; ++i)
        spine += "<itemref idref=\"c\"/>";
    ok(importEpubIntoWorkspace(
        store,
        zipOf({{"META-INF/container.xml", containerXml("p.opf")},
               {"p.opf", "<package><manifest><item id=\"c\" href=\"c.xhtml\" "
                         "media-type=\"application/xhtml+xml\"/></manifest><spine>" +
                             spine + "</spine></package>"},
               {"c.xhtml", xhtml("Same", "<p>text</p>")}}),
        target));
    const auto chapters = ok(store::loadWorkspaceTree(store)).series.at(0).books.at(0).chapters;
    ASSERT_EQ(chapters.size(), std::size_t{entries});
    EXPECT_EQ(chapters[1].slug, "same-2");
    // The last entry has index 19999 and is the 20000th use of the name; the first one carries no
    // suffix, so suffix and count agree.
    EXPECT_EQ(chapters.back(), (store::ChapterRef{"Same", "same-20000"}));
}

TEST_F(EpubImportTest, AFailureReopensThePreviousWorkspace)
{
    openPrevious();
    // Unreadable EPUB: the target is never touched.
    EXPECT_EQ(importEpubIntoWorkspace(store, "not a zip", target).error().message,
              "Not a zip archive");
    EXPECT_FALSE(std::filesystem::exists(target));
    const std::string unreadable = zipOf({{"META-INF/container.xml", containerXml("p.opf")},
                                          {"p.opf", packageXml("", {{"c", "gone.xhtml"}})}});
    EXPECT_EQ(importEpubIntoWorkspace(store, unreadable, target).error().message,
              "no readable document in the EPUB's spine");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(ok(store::loadWorkspaceTree(store)).name, "Previous");

    // A target that is a workspace but lacks its tables: the build fails after the open, nothing
    // of it stays, and the store is back on the previous file.
    {
        host::Database otherDatabase;
        store::Store other(otherDatabase);
        ASSERT_TRUE(store::openWorkspaceDatabase(other, target).has_value());
        ASSERT_TRUE(store::storeRunBatch(other, {"DROP TABLE chapter_history",
                                                 "DROP TABLE chapters", "DROP TABLE books",
                                                 "DROP TABLE series", "DROP TABLE workspace"})
                        .has_value());
    }
    EXPECT_EQ(importEpubIntoWorkspace(store, kSeaBook, target).error().message,
              "no such table: workspace");
    EXPECT_EQ(ok(store::loadWorkspaceTree(store)).name, "Previous");
    EXPECT_EQ(store::getWorkspacePath(store), previous);
    EXPECT_EQ(query("SELECT count(*) FROM metadata WHERE key != 'workspace-id'"), (SqlRows{{0}}));

    // A target made by a newer version is refused before it is opened, and not changed.
    const std::string newer = dir.path("newer.fenn");
    {
        host::Database otherApp;
        store::Store other(otherApp);
        ASSERT_TRUE(store::createWorkspace(other, newer, "Newer").has_value());
        ASSERT_TRUE(store::storeRun(other, "PRAGMA user_version = 99").has_value());
    }
    const std::string newerBytes = test::readFile(newer);
    EXPECT_EQ(importEpubIntoWorkspace(store, kSeaBook, newer).error().message,
              store::newerVersionMessage(newer));
    EXPECT_EQ(test::readFile(newer), newerBytes);
    EXPECT_EQ(store::getWorkspacePath(store), previous);
}

// Once the writer has chosen both files, the import builds the target, adopts it and returns its
// tree; a failure names the file it concerns and leaves the workspace that was open.
TEST_F(EpubImportTest, ImportOfChosenFilesAdoptsTheTargetOrNamesTheFileThatFailed)
{
    openPrevious();
    const std::string epubPath = dir.path("book.epub");
    const auto imported = ok(importEpubWorkspace(store, epubPath, kSeaBook, target));
    EXPECT_EQ(imported.path, target);
    EXPECT_EQ(imported.tree.name, "Sea  Book");
    EXPECT_EQ(store::getWorkspacePath(store), target);

    // A failure names the file it concerns and keeps the kind the reader or the database gave,
    // so the window can say what is wrong without reading the text.
    const std::string missingFolder = dir.path("missing/other.fenn");
    const struct
    {
        std::string epub;
        std::string target;
        std::string error;
        ErrorKind kind;
        std::string path;
    } failures[] = {
        {"not a zip", dir.path("other.fenn"), "cannot read '" + epubPath + "': Not a zip archive",
         ErrorKind::Unsupported, epubPath},
        {kSeaBook, missingFolder,
         "cannot write '" + missingFolder + "': unable to open database file",
         ErrorKind::CannotWrite, missingFolder},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.error);
        const auto failed = importEpubWorkspace(store, epubPath, c.epub, c.target);
        EXPECT_EQ(failed.error().message, c.error);
        EXPECT_EQ(failed.error().kind, c.kind);
        EXPECT_EQ(failed.error().path, c.path);
        EXPECT_EQ(store::getWorkspacePath(store), target);
        EXPECT_FALSE(std::filesystem::exists(c.target));
    }
}

// A book exported by our own writer comes back as the same book: its chapters, blocks and
// emphasis, the heading the writer puts above each chapter its name and not repeated in its text,
// and the author in the book's export metadata, so that the book exported again names them.
TEST_F(EpubImportTest, RoundTripsABookExportedByTheWriter)
{
    const std::vector<store::ChapterRecord> chapters{
        {"Storm & Calm", "storm",
         chapterDocument(
             {paragraph({tabLeaf(), textLeaf("Waves "), textLeaf("bold", 1), textLeaf(" and "),
                         textLeaf("both", 3), lineBreak(), textLeaf("on "), textLeaf("tilted", 2)}),
              heading({textLeaf("Part")}, "h2"), heading({textLeaf("Deep")}, "h4"), sceneBreak(),
              paragraph({tabLeaf(), textLeaf("After")})})},
        {"Never saved", "never", "null"},
    };
    ExportMetadata metadata;
    metadata.author = "Ann Lee";
    metadata.publisher = "Harbour Press";
    const auto epub = buildEpub(EpubBook{"The Sea", metadata, bookChapters(chapters), std::nullopt},
                                std::chrono::system_clock::now());
    ASSERT_TRUE(epub.has_value()) << epub.error().message;
    ok(importEpubIntoWorkspace(store, *epub, target));
    EXPECT_EQ(outline(ok(store::loadWorkspaceTree(store))),
              "The Sea: Ann Lee (ann-lee) [The Sea (book-1) [Storm & Calm (storm-calm), "
              "Never saved (never-saved)]]");
    EXPECT_EQ(
        linesOf("ann-lee", "book-1", "storm-calm"),
        (std::vector<std::string>{"p: Waves <b>bold</b> and <b><i>both</i></b><br>on <i>tilted</i>",
                                  "h2: Part", "h4: Deep", "***", "p: After"}));
    EXPECT_EQ(linesOf("ann-lee", "book-1", "never-saved"), std::vector<std::string>{"p!: "})
        << "the editor's one empty paragraph";
    EXPECT_EQ(ok(store::getMetadata(store, "language")), "en");

    ExportMetadataStore records(store);
    records.loadWorkspaceExportMetadata();
    const ExportMetadata again = records.bookExportMetadata("ann-lee", "book-1");
    EXPECT_EQ(again.author, "Ann Lee") << "not \"Unknown\" on the title page of the next export";
    EXPECT_EQ(again.publisher, "Harbour Press");
}

} // namespace
} // namespace fenn::publishing
