// Recovering a damaged workspace into a new file: what can be read comes across with its ids,
// names and texts, what lost its parent is gathered apart, and the source is only ever read.

#include "host/database.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/metadata.h"
#include "store/schema.h"
#include "store/store_fixture.h"
#include "store/structure_ops.h"
#include "store/trash.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "support/temp_dir.h"
#include "workspace/workspace_check.h"
#include "workspace/workspace_recovery.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace fenn::workspace {
namespace {

// Checks recovery by building a small workspace, sometimes damaging or trashing parts of it, and
// recovering it into a second file in the same folder. The results are compared through the
// report's counts, an outline written as text, and the stores themselves. Each step opens a
// database of its own and closes it again, so that recovery and the raw SQL meet a closed source.
// Comparing the source byte for byte before and after shows that it was only read.
class WorkspaceRecoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Local on purpose: both are destroyed when the set-up ends, which leaves the source
        // closed for the tests.
        host::Database app;
        store::Store store(app);
        ASSERT_TRUE(store::createWorkspace(store, source, "Kept Book").has_value());
        ASSERT_TRUE(
            store::saveChapterContent(
                store, "series-1", "book-1", "chapter-1",
                R"({"root":{"type":"root","children":[{"type":"paragraph","children":[{"type":"text","text":"Kept."}]}]}})")
                .has_value());
        ASSERT_TRUE(store::snapshotChapter(store, "series-1", "book-1", "chapter-1").has_value());
        ASSERT_TRUE(store::setMetadata(store, "settings", R"({"editorFontSize":20})").has_value());
    }

    // SQL run on the closed source as another program would, foreign keys not enforced.
    void damageRows(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
        // One call runs all the statements in the text, separated by semicolons. It goes straight
        // to SQLite, past the store, so rows can name parents that do not exist.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Gives the whole tree as one line of text. A file that cannot be opened gives its error
    // message instead, which then shows up in the failed comparison. Opening read-only lets it be
    // used on the source without changing the bytes that are compared later.
    std::string outlineOf(const std::string& path)
    {
        host::Database app;
        store::Store store(app);
        auto tree = store::openWorkspaceReadOnly(store, path);
        return tree ? store::outline(*tree) : "error: " + tree.error().message;
    }

    test::TempDir dir;
    std::string source = dir.path("source.fenn");
    std::string target = dir.path("target.fenn");
};

TEST_F(WorkspaceRecoveryTest, ASoundWorkspaceComesAcrossWhole)
{
    // Taken before recovery and compared after both the recovery and the reading of the source's
    // outline.
    const std::string before = test::readFile(source);
    const auto report = recoverWorkspace(source, target, ExistingTarget::Refuse);
    ASSERT_TRUE(report.has_value()) << report.error().message;
    EXPECT_EQ(report->series, 1u);
    EXPECT_EQ(report->books, 1u);
    EXPECT_EQ(report->chapters, 1u);
    EXPECT_EQ(report->snapshots, 1u);
    // Only a lower bound, since a workspace may hold metadata besides the settings stored by the
    // fixture.
    EXPECT_GE(report->metadata, 1u);
    EXPECT_TRUE(report->unreadableChapters.empty());
    EXPECT_EQ(outlineOf(target), outlineOf(source));
    EXPECT_EQ(test::readFile(source), before);

    host::Database app;
    store::Store store(app);
    ASSERT_TRUE(store::openWorkspace(store, target).has_value());
    EXPECT_EQ(store::getMetadata(store, "settings").value_or(std::nullopt),
              R"({"editorFontSize":20})");
    // The report only counts snapshots. Asking by slug in the new file shows that the snapshot
    // still belongs to its chapter.
    EXPECT_EQ(store::listChapterSnapshots(store, "series-1", "book-1", "chapter-1")->size(), 1u);
}

// Rows whose parent is lost (here left behind by another program, foreign keys off) are not
// dropped: they are gathered in a series and book of their own, with unique slugs.
// What was in the Trash comes across still in the Trash, each entry with its id, and a restore
// in the new file puts it back where it was; the check reads the trashed chapters too.
TEST_F(WorkspaceRecoveryTest, TheTrashComesAcrossAndIsReadByTheCheck)
{
    {
        // The inner block closes the source before it is recovered.
        host::Database database;
        store::Store store(database);
        ASSERT_TRUE(store::openWorkspace(store, source).has_value());
        ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Binned").has_value());
        const auto moved =
            store::moveToTrash(store, {store::ItemKind::Chapter, "series-1", "book-1", "binned"});
        ASSERT_TRUE(moved.has_value()) << moved.error().message;
        ASSERT_TRUE(moved->trashId.has_value());
        // Raw SQL puts text that is no chapter document into the trashed row, so the check has
        // something to find there.
        ASSERT_TRUE(store::storeRun(store, "UPDATE chapters SET content = 'not json' WHERE name = "
                                           "'Binned'")
                        .has_value());
        const auto check = checkWorkspace(store);
        ASSERT_TRUE(check.has_value()) << check.error().message;
        // Both chapters are read, the one in the tree and the one in the Trash, but only the
        // unreadable one is listed. Its path ends with a note that it is in the Trash, since it
        // cannot be found in the tree.
        EXPECT_EQ(check->chaptersRead, 2u);
        ASSERT_EQ(check->chapters.size(), 1u);
        EXPECT_EQ(check->chapters.front().what,
                  "Series 1 \u203A Book 1 \u203A Binned (in the Trash)");
    }
    const auto report = recoverWorkspace(source, target, ExistingTarget::Refuse);
    ASSERT_TRUE(report.has_value()) << report.error().message;
    // The trashed chapter comes across although its text cannot be read, so it counts among the 2
    // chapters as well as being the 1 trashed entry.
    EXPECT_EQ(report->chapters, 2u);
    EXPECT_EQ(report->trashed, 1u);
    EXPECT_EQ(outlineOf(target), outlineOf(source)) << "the trashed chapter stays out of the tree";

    host::Database database;
    store::Store store(database);
    ASSERT_TRUE(store::openWorkspace(store, target).has_value());
    const auto trash = store::listTrash(store);
    ASSERT_TRUE(trash.has_value()) << trash.error().message;
    ASSERT_EQ(trash->size(), 1u);
    EXPECT_EQ(trash->front().name, "Binned");
    // The entry's id is read from the new file, and the restore must find the book there. Binned
    // returns to Book 1, after Chapter 1.
    const auto restored = store::restoreFromTrash(store, trash->front().id);
    ASSERT_TRUE(restored.has_value()) << restored.error().message;
    EXPECT_EQ(store::outline(restored->tree),
              "Kept Book: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1), Binned "
              "(binned)]]");
}

TEST_F(WorkspaceRecoveryTest, WhatLostItsParentIsGatheredApart)
{
    // Series 99 and books 98 and 97 do not exist. The lost book reuses the slug "book-1", and the
    // two stray chapters share the slug "stray".
    damageRows("INSERT INTO books (id, series_id, name, slug, position) VALUES (7, 99, 'Lost "
               "Book', 'book-1', 3);"
               "INSERT INTO chapters (book_id, name, slug, position) VALUES (98, 'Stray', "
               "'stray', 5), (97, 'Stray Too', 'stray', 0);");
    const auto report = recoverWorkspace(source, target, ExistingTarget::Refuse);
    ASSERT_TRUE(report.has_value()) << report.error().message;
    // Lost Book keeps "book-1", because a slug need only be unique within its own series. Both
    // stray chapters land in one book although they came from different ones, so there one "stray"
    // has to become "stray-2". Their order follows their positions, 0 before 5, and not the order
    // in which they were inserted.
    EXPECT_EQ(outlineOf(target),
              "Kept Book: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]], "
              "Recovered (recovered) [Lost Book (book-1) [], Recovered Chapters "
              "(recovered-chapters) [Stray Too (stray-2), Stray (stray)]]");
}

TEST_F(WorkspaceRecoveryTest, TheSourceAndExistingFilesAreNeverWrittenOver)
{
    // The content need not be a workspace: any existing file is refused, and it must still read
    // "mine" afterwards.
    test::writeFile(target, "mine");
    const auto refused = recoverWorkspace(source, target, ExistingTarget::Refuse);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message,
              "'" + target + "' already exists; recover only creates a new workspace file");
    EXPECT_EQ(test::readFile(target), "mine");
    // The same target is accepted once replacing is allowed, and the result equals a recovery into
    // a new file.
    ASSERT_TRUE(recoverWorkspace(source, target, ExistingTarget::Replace).has_value());
    EXPECT_EQ(outlineOf(target), outlineOf(source));

    const std::string before = test::readFile(source);
    // Permission to replace does not extend to the source. Recovering a file onto itself would
    // destroy the only copy being read, so it is refused with the bytes unchanged.
    const auto itself = recoverWorkspace(source, source, ExistingTarget::Replace);
    ASSERT_FALSE(itself.has_value());
    EXPECT_EQ(itself.error().message,
              "cannot write '" + source + "': it is the workspace being recovered");
    EXPECT_EQ(test::readFile(source), before);
    // By now one recovery has succeeded and two were refused. The exact list of names shows that
    // none of them left a temporary file beside the two workspaces.
    const QStringList left = QDir(QString::fromStdString(dir.root())).entryList(QDir::Files);
    EXPECT_EQ(left, (QStringList{"source.fenn", "target.fenn"})) << "no part file is left";
}

} // namespace
} // namespace fenn::workspace
