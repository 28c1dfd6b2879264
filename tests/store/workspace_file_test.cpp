#include "store/file_utils.h"
#include "store/schema.h"
#include "store/structure_ops.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "store/workspace_tree_ops.h"
#include "store_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/sqlite_files.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace fenn::store {
namespace {

using nlohmann::json;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

class WorkspaceFileTest : public StoreTestBase
{
protected:
    // The tree of a file read through a second, independent bridge.
    std::string treeOnDisk(const std::string& file)
    {
        host::AppState otherApp;
        Store other(otherApp);
        EXPECT_TRUE(openWorkspaceForReading(other, file).has_value());
        return outline(ok(loadWorkspaceTree(other)));
    }

    test::ScriptedDialogs dialogs;
    FileUtilities files{dialogs, store};
};

TEST_F(WorkspaceFileTest, NothingIsOpenAtStart)
{
    EXPECT_EQ(getAppVersion(), "0.1.0");
    EXPECT_EQ(getWorkspacePath(store), "");
    EXPECT_EQ(loadWorkspaceTree(store).error(), "no database open");
}

TEST_F(WorkspaceFileTest, CreateSeedsANewFileAndOnlyRenamesAnExistingOne)
{
    const std::string path = dir.path("Two Words.fenn");
    EXPECT_EQ(outline(ok(createWorkspace(store, path, " Two Words "))),
              "Two Words: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]]");
    EXPECT_EQ(getWorkspacePath(store), path);

    ok(addSeries(store, "Kept"));
    const auto tree = ok(createWorkspace(store, path, "Renamed"));
    EXPECT_EQ(tree.name, "Renamed");
    EXPECT_EQ(tree.series.size(), 2u);
}

TEST_F(WorkspaceFileTest, OpenMigratesAndNeverSeeds)
{
    // A version 1 file with a workspace row.
    const std::string old = dir.path("old.fenn");
    ASSERT_TRUE(host::db_open(app, old).has_value());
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

// A create or open that fails at or after its open step leaves the bridge on the workspace the
// window shows, or on nothing when there was none; the chosen file is not changed.
TEST_F(WorkspaceFileTest, AFailedCreateOrOpenReturnsToTheCurrentWorkspace)
{
    const std::string junk(4096, 'x');
    test::writeFile(dir.path("junk.fenn"), junk);
    // A workspace at version 2 whose migration fails: its snapshots already have the column
    // that version 3 adds.
    const std::string clash = dir.path("clash.fenn");
    ASSERT_TRUE(host::db_open(app, clash).has_value());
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
            EXPECT_EQ(result.error().rfind(c.errorStart, 0), 0u) << result.error();
            EXPECT_EQ(getWorkspacePath(store), withWorkspace ? current : "");
            auto tree = loadWorkspaceTree(store);
            if (withWorkspace)
                EXPECT_EQ(ok(std::move(tree)).name, "Current");
            else
                EXPECT_EQ(tree.error(), "no database open");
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
        host::AppState otherApp;
        ASSERT_TRUE(host::db_open(otherApp, claimed).has_value());
        ASSERT_TRUE(host::db_run(otherApp, "PRAGMA application_id = 305419896", {}).has_value());
    }
    const std::string newer = dir.path("newer.fenn");
    {
        host::AppState otherApp;
        Store other(otherApp);
        ok(createWorkspace(other, newer, "Newer"));
    }
    test::setUserVersion(newer, 99);

    struct Case
    {
        const char* name;
        std::string path;
        std::string refusal;
        bool readable; // by the read-only open
    };
    const Case cases[] = {
        {"a browser's history", places, notAWorkspaceMessage(places), false},
        {"another program's id and no table", claimed, notAWorkspaceMessage(claimed), false},
        {"a workspace of version 99", newer, newerVersionMessage(newer), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = test::readFile(c.path);
        EXPECT_EQ(openWorkspace(store, c.path).error(), c.refusal);
        EXPECT_EQ(createWorkspace(store, c.path, "Mine").error(), c.refusal);
        EXPECT_EQ(getWorkspacePath(store), current);
        EXPECT_EQ(ok(loadWorkspaceTree(store)).name, "Current");
        host::AppState readerApp;
        Store reader(readerApp);
        const auto read = openWorkspaceReadOnly(reader, c.path);
        EXPECT_EQ(read.has_value(), c.readable);
        if (!c.readable) {
            EXPECT_EQ(read.error(), notAWorkspaceMessage(c.path));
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
    ASSERT_TRUE(host::db_open(app, older).has_value());
    ok(storeRunBatch(store, workspaceMigrations()[0].statements));
    ok(writeSchemaVersion(store, 1));
    ASSERT_TRUE(host::db_close(app).has_value());
    ok(openWorkspaceReadOnly(store, older));
    EXPECT_EQ(ok(workspaceId(store)), std::nullopt);
    ASSERT_TRUE(host::db_close(app).has_value());

    ok(openWorkspace(store, older));
    const auto id = ok(workspaceId(store));
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->size(), 36u);
    ok(renameWorkspace(store, "Renamed"));
    ASSERT_TRUE(host::db_close(app).has_value());
    std::filesystem::rename(older, dir.path("moved.fenn"));
    ok(openWorkspace(store, dir.path("moved.fenn")));
    EXPECT_EQ(ok(workspaceId(store)), id);
    dialogs.answer(dir.path("copy.fenn"));
    ok(saveWorkspaceCopy(store, files));
    EXPECT_EQ(ok(workspaceId(store)), id);

    ok(createWorkspace(store, dir.path("other.fenn"), "Other"));
    EXPECT_NE(ok(workspaceId(store)), id);
}

TEST_F(WorkspaceFileTest, SaveCopyContinuesInTheCopy)
{
    const std::string original = dir.path("original.fenn");
    ok(createWorkspace(store, original, "Two Words"));
    const std::string copy = dir.path("copy.fenn");
    dialogs.answer(copy);
    ok(saveWorkspaceCopy(store, files));
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].suggestedName, "two-words.fenn");
    EXPECT_TRUE(dialogs.requests()[0].filters.empty());
    EXPECT_EQ(getWorkspacePath(store), copy);

    ok(addSeries(store, "Only In The Copy"));
    EXPECT_EQ(treeOnDisk(original),
              "Two Words: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]]");
    EXPECT_EQ(ok(loadWorkspaceTree(store)).series.size(), 2u);
}

TEST_F(WorkspaceFileTest, ACancelledOrFailedCopyLeavesTheWorkspaceAsItWas)
{
    const std::string original = dir.path("original.fenn");
    ok(createWorkspace(store, original, ""));
    test::writeFile(dir.path("a-file"), "x");
    const std::optional<std::string> answers[] = {
        std::nullopt,                  // cancelled
        dir.path("a-file/copy.fenn"),  // a folder that is a regular file: not writable
        dir.path("missing/copy.fenn"), // a folder that does not exist
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.value_or("cancelled"));
        dialogs.answer(answer);
        auto result = saveWorkspaceCopy(store, files);
        EXPECT_EQ(result.has_value(), !answer.has_value());
        if (answer) {
            EXPECT_EQ(result.error().rfind("cannot write '" + *answer + "': ", 0), 0u)
                << result.error();
            EXPECT_FALSE(std::filesystem::exists(*answer));
        }
        EXPECT_EQ(dialogs.requests().back().suggestedName, ".fenn");
        EXPECT_EQ(getWorkspacePath(store), original);
        ok(addSeries(store, "Still Open"));
    }
    EXPECT_EQ(ok(loadWorkspaceTree(store)).series.size(), 4u);
    EXPECT_EQ(std::filesystem::directory_entry(dir.path("a-file")).file_size(), 1u);
}

TEST_F(WorkspaceFileTest, PickFileToReadFiltersByTheGivenExtensions)
{
    test::writeFile(dir.path("book.epub"), std::string("PK\0\x01", 4));
    struct Case
    {
        const char* extensions;
        std::vector<std::string> filter;
    };
    const Case cases[] = {
        {".epub", {"epub"}},
        {" .docx, zip ,, .tar.gz,", {"docx", "zip", "tar.gz"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extensions);
        dialogs.answer(dir.path("book.epub"));
        const auto picked = ok(files.pickFileToRead(c.extensions));
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(picked->path, dir.path("book.epub"));
        EXPECT_EQ(picked->bytes, bytesOf(std::string("PK\0\x01", 4)));
        EXPECT_EQ(dialogs.requests().back().filters, (FileFilters{{"Files", c.filter}}));
    }
    EXPECT_FALSE(ok(files.pickFileToRead("epub")).has_value()) << "cancelled";
    dialogs.answer(dir.path("vanished.epub"));
    EXPECT_EQ(
        files.pickFileToRead("epub").error().rfind("cannot read '" + dir.path("vanished.epub"), 0),
        0u);
}

TEST_F(WorkspaceFileTest, SaveProductFileWritesWholeFilesOnlyWhereTheUserChose)
{
    const std::string target = dir.path("my-novel.docx");
    test::writeFile(target, std::string(100, 'o'));
    EXPECT_EQ(ok(files.saveProductFile(bytesOf("new"), "my-novel.docx")), std::nullopt)
        << "cancelled";
    EXPECT_EQ(test::readFile(target), std::string(100, 'o'));

    dialogs.answer(dir.root() + "/./my-novel.docx");
    EXPECT_EQ(ok(files.saveProductFile(bytesOf("new"), "my-novel.docx")),
              dir.root() + "/./my-novel.docx")
        << "the path written, as chosen";
    EXPECT_EQ(dialogs.requests().back().suggestedName, "my-novel.docx");
    EXPECT_TRUE(dialogs.requests().back().filters.empty());
    EXPECT_EQ(test::readFile(target), "new");
    ok(files.writeFileBytes(target, bytesOf("again")));
    EXPECT_EQ(test::readFile(target), "again") << "the same file under its plain path is granted";

    const std::string other = dir.path("other.txt");
    test::writeFile(other, "mine");
    for (const auto& error :
         {files.writeFileBytes(other, bytesOf("x")).error(), files.readFileBytes(other).error()})
        EXPECT_EQ(error, "access to '" + other + "' refused: it was not chosen in a file dialog");
    EXPECT_EQ(test::readFile(other), "mine");
    EXPECT_FALSE(files.isGranted(dir.path("never.txt")));
}

// No product is ever written over the open workspace or the journal files SQLite keeps beside it,
// whatever path leads there; the workspace keeps every byte and stays usable.
TEST_F(WorkspaceFileTest, NoProductIsWrittenOverTheOpenWorkspaceWhateverPathLeadsThere)
{
    const std::string workspace = dir.path("w.fenn");
    ok(createWorkspace(store, workspace, "W"));
    std::filesystem::create_symlink(workspace, dir.path("link.fenn"));
    std::filesystem::create_hard_link(workspace, dir.path("hard.fenn"));
    std::filesystem::create_directory(dir.path("sub"));
    const std::string before = test::readFile(workspace);
    const std::string targets[] = {
        workspace,
        dir.root() + "/sub/../w.fenn",
        dir.path("link.fenn"),
        dir.path("hard.fenn"),
        workspace + "-journal",
        workspace + "-wal",
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        dialogs.answer(target);
        const auto written = files.saveProductFile(bytesOf("PK archive"), "w.zip");
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error(), "cannot write '" + target + "': it is the open workspace file");
        dialogs.answer(target);
        EXPECT_FALSE(saveWorkspaceCopy(store, files).has_value()) << "Save As onto itself";
    }
    EXPECT_EQ(test::readFile(workspace), before);
    EXPECT_FALSE(std::filesystem::exists(workspace + "-journal"));
    EXPECT_EQ(getWorkspacePath(store), workspace);
    ok(addSeries(store, "Still Open"));
}

// A workspace is open for writing in one place only: another bridge (another window or process)
// is refused with the file's name while it is open, and may open it once it is closed. Readers
// that ask for no lock are not held back, and nothing is written over the held file.
TEST_F(WorkspaceFileTest, AWorkspaceOpenElsewhereIsRefusedUntilItIsClosed)
{
    const std::string current = dir.path("current.fenn");
    const std::string held = dir.path("held.fenn");
    ok(createWorkspace(store, current, "Current"));
    auto otherApp = std::make_unique<host::AppState>();
    Store other(*otherApp);
    ok(createWorkspace(other, held, "Held"));

    const std::string message = "'" + held + "' is open in another window of Fenn Orra";
    EXPECT_EQ(openWorkspace(store, held).error(), message);
    EXPECT_EQ(createWorkspace(store, held, "Renamed").error(), message);
    EXPECT_EQ(getWorkspacePath(store), current);
    EXPECT_EQ(ok(loadWorkspaceTree(store)).name, "Current") << "the open workspace stays open";
    dialogs.answer(held);
    EXPECT_EQ(files.saveProductFile(bytesOf("x"), "x").error(),
              "cannot write '" + held + "': it is a workspace open in Fenn Orra");
    EXPECT_EQ(treeOnDisk(held),
              "Held: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]]");

    otherApp.reset(); // the other window closes
    EXPECT_EQ(ok(openWorkspace(store, held)).name, "Held");
    ok(openWorkspace(store, held)); // opening the file it holds again is no conflict
}

// Only regular files are read, and only up to a size: a device that never ends, a FIFO that
// nobody writes, or a huge file fail at once with a clear text.
TEST_F(WorkspaceFileTest, OnlyRegularFilesOfBoundedSizeAreRead)
{
    const std::string fifo = dir.path("book.epub");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.path("big.epub");
    test::writeFile(big, std::string(2048, 'x'));
    struct Case
    {
        std::string path;
        std::uint64_t limit;
        std::string reason;
    };
    const Case cases[] = {
        {"/dev/zero", kMaxReadBytes, "it is not a regular file"},
        {fifo, kMaxReadBytes, "it is not a regular file"},
        {dir.root(), kMaxReadBytes, "it is not a regular file"},
        {big, 1024, "it is larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dialogs.answer(c.path);
        ASSERT_TRUE(files.chooseOpenPath({}).has_value());
        EXPECT_EQ(files.readFileBytes(c.path, c.limit).error(),
                  "cannot read '" + c.path + "': " + c.reason);
    }
    EXPECT_EQ(ok(files.readFileBytes(big, 2048)).size(), 2048u);
}

// A name written by another tool that is not UTF-8 shows with U+FFFD instead of making the
// whole workspace unopenable.
TEST_F(WorkspaceFileTest, NamesThatAreNotUtf8OpenWithReplacementCharacters)
{
    const std::string path = dir.path("w.fenn");
    ok(createWorkspace(store, path, "W"));
    run("UPDATE chapters SET name = CAST(x'4368e17031' AS TEXT)");
    run("UPDATE workspace SET name = CAST(x'57ff' AS TEXT)");
    const auto tree = ok(openWorkspace(store, path));
    EXPECT_EQ(tree.name, "W\uFFFD");
    EXPECT_EQ(tree.series.at(0).books.at(0).chapters.at(0).name, "Ch\uFFFDp1");
}

TEST_F(WorkspaceFileTest, ANamedFileIsGrantedOnlyWhenItIsAnExistingFile)
{
    const std::string book = dir.path("book.fenn");
    test::writeFile(book, "bytes");
    EXPECT_EQ(ok(files.grantNamedFile(dir.root() + "/./book.fenn")), book);
    EXPECT_TRUE(files.isGranted(book));
    ok(files.writeFileBytes(book, bytesOf("new")));
    EXPECT_EQ(test::readFile(book), "new");

    std::filesystem::create_directory(dir.path("folder.fenn"));
    const struct
    {
        std::string path;
        std::string error;
    } refused[] = {
        {dir.path("missing.fenn"), "cannot open '" + dir.path("missing.fenn") + "': no such file"},
        {dir.path("folder.fenn"), "cannot open '" + dir.path("folder.fenn") + "': not a file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.grantNamedFile(c.path).error(), c.error);
        EXPECT_FALSE(files.isGranted(c.path));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path("missing.fenn")));
}

} // namespace
} // namespace fenn::store
