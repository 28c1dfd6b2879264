#include "store/file_utils.h"
#include "store/schema.h"
#include "store/structure_ops.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "store/workspace_tree_ops.h"
#include "store_fixture.h"
#include "support/sqlite_files.h"

#include <filesystem>
#include <functional>

namespace fenn::store {
namespace {

using nlohmann::json;

// The length comes from the string and not from a terminator, so zero bytes inside the text are
// kept.
Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

class WorkspaceFileTest : public StoreTestBase
{
protected:
    FileUtilities files{store};
};

TEST_F(WorkspaceFileTest, NothingIsOpenAtStart)
{
    EXPECT_EQ(getAppVersion(), "0.1.0");
    EXPECT_EQ(getWorkspacePath(store), "");
    EXPECT_EQ(loadWorkspaceTree(store).error().message, "no database open");
}

TEST_F(WorkspaceFileTest, CreateSeedsANewFileAndOnlyRenamesAnExistingOne)
{
    const std::string path = dir.path("Two Words.fenn");
    // The name is trimmed before it is stored. The outline gives each item's name with its slug in
    // round brackets and its children in square ones, so a new file holds one series, one book and
    // one chapter.
    EXPECT_EQ(outline(ok(createWorkspace(store, path, " Two Words "))),
              "Two Words: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]]");
    EXPECT_EQ(getWorkspacePath(store), path);

    // This series marks the file's content. Two series after the second create mean the seeded one
    // and "Kept": replacing the file would leave one, and seeding it again would add a third.
    ok(addSeries(store, "Kept"));
    const auto tree = ok(createWorkspace(store, path, "Renamed"));
    EXPECT_EQ(tree.name, "Renamed");
    EXPECT_EQ(tree.series.size(), 2u);
}

TEST_F(WorkspaceFileTest, OpenMigratesAndNeverSeeds)
{
    // A version 1 file with a workspace row.
    const std::string old = dir.path("old.fenn");
    ASSERT_TRUE(database.open(old).has_value());
    ok(storeRunBatch(store, workspaceMigrations()[0].statements));
    ok(writeSchemaVersion(store, 1));
    run("INSERT INTO workspace (id, name) VALUES (1, 'Old')");

    EXPECT_EQ(outline(ok(openWorkspace(store, old))), "Old: ");
    EXPECT_EQ(ok(readSchemaVersion(store)), currentSchemaVersion());
    EXPECT_EQ(getWorkspacePath(store), old);

    const std::string empty = dir.path("empty.sqlite");
    EXPECT_EQ(ok(openWorkspace(store, empty)), WorkspaceTree{});
    EXPECT_EQ(getWorkspacePath(store), empty);
}

// A create or open that fails at or after its open step leaves the database on the workspace the
// window shows, or on nothing when there was none; the chosen file is not changed.
TEST_F(WorkspaceFileTest, AFailedCreateOrOpenReturnsToTheCurrentWorkspace)
{
    const std::string junk(4096, 'x');
    test::writeFile(dir.path("junk.fenn"), junk);
    // A workspace at version 2 whose migration fails: its snapshots already have the column
    // that version 3 adds.
    const std::string clash = dir.path("clash.fenn");
    ASSERT_TRUE(database.open(clash).has_value());
    ok(storeRunBatch(store, workspaceMigrations()[0].statements));
    ok(storeRunBatch(store, workspaceMigrations()[1].statements));
    ok(writeSchemaVersion(store, 2));
    run("ALTER TABLE chapter_history ADD COLUMN label TEXT");

    struct Case
    {
        const char* name;
        std::function<Result<WorkspaceTree>()> op;
        std::string errorStart;
    };
    const Case cases[] = {
        {"open a file that is not SQLite",
         [&] { return openWorkspace(store, dir.path("junk.fenn")); }, "file is not a database"},
        {"open in a missing folder", [&] { return openWorkspace(store, dir.path("no/w.fenn")); },
         "unable to open database file"},
        {"create in a missing folder",
         [&] { return createWorkspace(store, dir.path("no/w.fenn"), "W"); },
         "unable to open database file"},
        {"open a file whose migration fails", [&] { return openWorkspace(store, clash); },
         "duplicate column name: label in: ALTER TABLE"},
        {"create on a file whose migration fails",
         [&] { return createWorkspace(store, clash, "W"); },
         "duplicate column name: label in: ALTER TABLE"},
    };

    for (const bool withWorkspace : {false, true}) {
        const std::string current = dir.path("current.fenn");
        if (withWorkspace)
            ok(createWorkspace(store, current, "Current"));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (withWorkspace ? " with a workspace" : " with none"));
            auto result = c.op();
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().message.rfind(c.errorStart, 0), 0u) << result.error().message;
            EXPECT_EQ(getWorkspacePath(store), withWorkspace ? current : "");
            auto tree = loadWorkspaceTree(store);
            if (withWorkspace)
                EXPECT_EQ(ok(std::move(tree)).name, "Current");
            else
                EXPECT_EQ(tree.error().message, "no database open");
        }
    }
    EXPECT_EQ(test::readFile(dir.path("junk.fenn")), junk);
    EXPECT_FALSE(std::filesystem::exists(dir.path("no")));
}

// Only workspaces are opened for writing. Another program's database and a workspace of a newer
// version are refused before anything is opened, keep every byte and get no companion file; the
// workspace open before stays open. Empty files are made into workspaces and claimed.
TEST_F(WorkspaceFileTest, OnlyWorkspacesAreOpenedForWriting)
{
    const std::string current = dir.path("current.fenn");
    ok(createWorkspace(store, current, "Current"));
    const std::string places = dir.path("places.sqlite");
    test::makeForeignDatabase(places);
    const std::string claimed = dir.path("claimed.db");
    {
        host::Database other;
        ASSERT_TRUE(other.open(claimed).has_value());
        ASSERT_TRUE(other.run("PRAGMA application_id = 305419896", {}).has_value());
    }
    const std::string newer = dir.path("newer.fenn");
    {
        host::Database otherDatabase;
        Store other(otherDatabase);
        ok(createWorkspace(other, newer, "Newer"));
    }
    test::setUserVersion(newer, 99);

    struct Case
    {
        const char* name;
        std::string path;
        std::string refusal;
        ErrorKind kind;
        bool readable; // by the read-only open
    };
    const Case cases[] = {
        {"a browser's history", places, notAWorkspaceMessage(places), ErrorKind::NotAWorkspace,
         false},
        {"another program's id and no table", claimed, notAWorkspaceMessage(claimed),
         ErrorKind::NotAWorkspace, false},
        {"a workspace of version 99", newer, newerVersionMessage(newer), ErrorKind::NewerSchema,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = test::readFile(c.path);
        const auto opened = openWorkspace(store, c.path);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().message, c.refusal);
        EXPECT_EQ(opened.error().kind, c.kind);
        EXPECT_EQ(opened.error().path, c.path);
        EXPECT_EQ(createWorkspace(store, c.path, "Mine").error().message, c.refusal);
        EXPECT_EQ(getWorkspacePath(store), current);
        EXPECT_EQ(ok(loadWorkspaceTree(store)).name, "Current");
        host::Database readerDatabase;
        Store reader(readerDatabase);
        const auto read = openWorkspaceReadOnly(reader, c.path);
        EXPECT_EQ(read.has_value(), c.readable);
        if (!c.readable) {
            EXPECT_EQ(read.error().message, notAWorkspaceMessage(c.path));
        }
        EXPECT_EQ(test::readFile(c.path), before);
        EXPECT_EQ(test::companionFiles(c.path), std::vector<std::string>{});
    }

    const std::string zeroBytes = dir.path("zero.fenn");
    test::writeFile(zeroBytes, "");
    const std::string noTables = dir.path("no-tables.db");
    test::setUserVersion(noTables, 0);
    for (const std::string& empty : {zeroBytes, noTables}) {
        SCOPED_TRACE(empty);
        EXPECT_EQ(outline(ok(createWorkspace(store, empty, "Fresh"))),
                  "Fresh: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]]");
        EXPECT_EQ(query("PRAGMA application_id"), (SqlRows{{json(kWorkspaceApplicationId)}}));
    }
}

// The id a workspace gets at its first open for writing stays with it through a rename, a move
// and a copy, and a file opened only to read is not given one.
TEST_F(WorkspaceFileTest, AWorkspaceGetsItsIdOnceAndKeepsIt)
{
    const std::string older = dir.path("older.fenn");
    ASSERT_TRUE(database.open(older).has_value());
    ok(storeRunBatch(store, workspaceMigrations()[0].statements));
    ok(writeSchemaVersion(store, 1));
    ASSERT_TRUE(database.close().has_value());
    ok(openWorkspaceReadOnly(store, older));
    EXPECT_EQ(ok(workspaceId(store)), std::nullopt);
    ASSERT_TRUE(database.close().has_value());

    ok(openWorkspace(store, older));
    const auto id = ok(workspaceId(store));
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->size(), 36u);
    ok(renameWorkspace(store, "Renamed"));
    ASSERT_TRUE(database.close().has_value());
    std::filesystem::rename(older, dir.path("moved.fenn"));
    ok(openWorkspace(store, dir.path("moved.fenn")));
    EXPECT_EQ(ok(workspaceId(store)), id);
    ok(copyWorkspaceTo(store, files, files.grant(dir.path("copy.fenn"))));
    EXPECT_EQ(ok(workspaceId(store)), id);

    ok(createWorkspace(store, dir.path("other.fenn"), "Other"));
    EXPECT_NE(ok(workspaceId(store)), id);
}

// A name written by another tool that is not UTF-8 shows with U+FFFD instead of making the
// whole workspace unopenable.
TEST_F(WorkspaceFileTest, NamesThatAreNotUtf8OpenWithReplacementCharacters)
{
    const std::string path = dir.path("w.fenn");
    ok(createWorkspace(store, path, "W"));
    // The cast stores the bytes as text without checking them. They are "Ch", e1, "p1": e1 starts
    // a three-byte UTF-8 sequence, but "p" cannot continue it, so e1 alone is replaced and "p1"
    // survives.
    run("UPDATE chapters SET name = CAST(x'4368e17031' AS TEXT)");
    // The byte ff occurs nowhere in valid UTF-8, so one replacement character follows the "W".
    run("UPDATE workspace SET name = CAST(x'57ff' AS TEXT)");
    const auto tree = ok(openWorkspace(store, path));
    EXPECT_EQ(tree.name, "W\uFFFD");
    EXPECT_EQ(tree.series.at(0).books.at(0).chapters.at(0).name, "Ch\uFFFDp1");
}

// The file utilities read and write only what was granted: a path the user never chose is refused
// for both, and one grant covers every spelling of its path.
TEST_F(WorkspaceFileTest, OnlyGrantedPathsAreReadOrWritten)
{
    const std::string target = dir.path("notes.txt");
    test::writeFile(target, "mine");
    const std::string refused =
        "access to '" + target + "' refused: it was not chosen in a file dialog";
    EXPECT_EQ(files.writeFileBytes(target, bytesOf("x")).error().message, refused);
    EXPECT_EQ(files.readFileBytes(target).error().message, refused);
    EXPECT_EQ(test::readFile(target), "mine");

    EXPECT_EQ(files.grant(dir.root() + "/sub/.././notes.txt"), target);
    EXPECT_TRUE(files.isGranted(target));
    ok(files.writeFileBytes(target, bytesOf("new")));
    EXPECT_EQ(ok(files.readFileBytes(dir.root() + "/./notes.txt")), bytesOf("new"));
    EXPECT_FALSE(files.isGranted(dir.path("other.txt")));
}

} // namespace
} // namespace fenn::store
