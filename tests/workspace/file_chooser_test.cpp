// The files the user chooses: the dialogs asked, what they answer granted to the store's file
// utilities, and the reads and writes of those files; Save As's question.

#include "store/file_utils.h"
#include "store/schema.h"
#include "store/store_fixture.h"
#include "store/structure_ops.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "support/scripted_dialogs.h"
#include "workspace/file_chooser.h"
#include "workspace/workspace_copy.h"

#include <filesystem>
#include <sys/stat.h>

namespace fenn::workspace {
namespace {

using namespace fenn::store;

// Copies by the string's length, so zero bytes inside the text are kept.
Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Joins a store, scripted dialogs and the file utilities in one chooser. The chooser is built from
// `dialogs` and `files`, so those two must stay declared before it.
class FileChooserTest : public StoreTestBase
{
protected:
    // The tree of a file read through a second, independent database.
    std::string treeOnDisk(const std::string& file)
    {
        // A database of its own shows what is in the file, independent of the connection `store`
        // has open, and reads it even while another connection holds it for writing.
        host::Database otherDatabase;
        Store other(otherDatabase);
        EXPECT_TRUE(openWorkspaceForReading(other, file).has_value());
        return outline(ok(loadWorkspaceTree(other)));
    }

    test::ScriptedDialogs dialogs;
    FileUtilities files{store};
    FileChooser chooser{dialogs, files};
};

TEST_F(FileChooserTest, SaveCopyContinuesInTheCopy)
{
    const std::string original = dir.path("original.fenn");
    ok(createWorkspace(store, original, "Two Words"));
    const std::string copy = dir.path("copy.fenn");
    dialogs.answer(copy);
    ok(saveWorkspaceCopy(store, chooser));
    ASSERT_EQ(dialogs.requests().size(), 1u);
    // The suggestion comes from the workspace's name in slug form, not from the file name
    // "original.fenn".
    EXPECT_EQ(dialogs.requests()[0].suggestedName, "two-words.fenn");
    EXPECT_TRUE(dialogs.requests()[0].filters.empty());
    EXPECT_EQ(getWorkspacePath(store), copy);

    // Added after the copy was made, so it shows which file the store now writes to: the original
    // keeps its one series, the open workspace has two.
    ok(addSeries(store, "Only In The Copy"));
    EXPECT_EQ(treeOnDisk(original),
              "Two Words: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]]");
    EXPECT_EQ(ok(loadWorkspaceTree(store)).series.size(), 2u);
}

TEST_F(FileChooserTest, ACancelledOrFailedCopyLeavesTheWorkspaceAsItWas)
{
    const std::string original = dir.path("original.fenn");
    ok(createWorkspace(store, original, ""));
    test::writeFile(dir.path("a-file"), "x");
    // Cancelling counts as success without a copy; the two unwritable paths are errors. All three
    // must leave the store on the original file.
    const std::optional<std::string> answers[] = {
        std::nullopt,                  // cancelled
        dir.path("a-file/copy.fenn"),  // a folder that is a regular file: not writable
        dir.path("missing/copy.fenn"), // a folder that does not exist
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.value_or("cancelled"));
        dialogs.answer(answer);
        auto result = saveWorkspaceCopy(store, chooser);
        EXPECT_EQ(result.has_value(), !answer.has_value());
        if (answer) {
            // rfind with position 0 tests for a prefix; what follows it is the reason for the
            // failure, which is not compared.
            EXPECT_EQ(result.error().message.rfind("cannot write '" + *answer + "': ", 0), 0u)
                << result.error().message;
            EXPECT_FALSE(std::filesystem::exists(*answer));
        }
        // The workspace was created with an empty name, which leaves just the extension to
        // suggest.
        EXPECT_EQ(dialogs.requests().back().suggestedName, ".fenn");
        EXPECT_EQ(getWorkspacePath(store), original);
        // A write in each round shows that the workspace is still usable, not merely named as
        // open: 1 series at the start and 3 added make the 4 expected below.
        ok(addSeries(store, "Still Open"));
    }
    EXPECT_EQ(ok(loadWorkspaceTree(store)).series.size(), 4u);
    EXPECT_EQ(std::filesystem::directory_entry(dir.path("a-file")).file_size(), 1u);
}

TEST_F(FileChooserTest, PickFileToReadFiltersByTheGivenExtensions)
{
    // The length is given because the text holds a zero byte, at which a plain C string would end
    // after "PK".
    test::writeFile(dir.path("book.epub"), std::string("PK\0\x01", 4));
    struct Case
    {
        const char* extensions;
        std::vector<std::string> filter;
    };
    // The list is split at commas, blanks and a leading dot are removed and empty parts are
    // skipped, while an inner dot stays, as in "tar.gz". An empty list still gives the "Files"
    // filter, with no extensions.
    const Case cases[] = {
        {".epub", {"epub"}},
        {" .docx, zip ,, .tar.gz,", {"docx", "zip", "tar.gz"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extensions);
        dialogs.answer(dir.path("book.epub"));
        const auto picked = ok(chooser.pickFileToRead(c.extensions));
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(picked->path, dir.path("book.epub"));
        EXPECT_EQ(picked->bytes, bytesOf(std::string("PK\0\x01", 4)));
        EXPECT_EQ(dialogs.requests().back().filters, (FileFilters{{"Files", c.filter}}));
    }
    // No answer is queued, so the dialog counts as cancelled: an empty result, not an error.
    EXPECT_FALSE(ok(chooser.pickFileToRead("epub")).has_value()) << "cancelled";
    dialogs.answer(dir.path("vanished.epub"));
    EXPECT_EQ(chooser.pickFileToRead("epub").error().message.rfind(
                  "cannot read '" + dir.path("vanished.epub"), 0),
              0u);
}

TEST_F(FileChooserTest, SaveProductFileWritesWholeFilesOnlyWhereTheUserChose)
{
    const std::string target = dir.path("my-novel.docx");
    // Longer than the new content, so that old bytes left behind after the 3 new ones would show.
    test::writeFile(target, std::string(100, 'o'));
    EXPECT_EQ(ok(chooser.saveProductFile(bytesOf("new"), "my-novel.docx")), std::nullopt)
        << "cancelled";
    EXPECT_EQ(test::readFile(target), std::string(100, 'o'));

    // The detour through "/./" checks two things: the result repeats the path as chosen, and the
    // grant covers the file itself, so the plain path can be written next.
    dialogs.answer(dir.root() + "/./my-novel.docx");
    EXPECT_EQ(ok(chooser.saveProductFile(bytesOf("new"), "my-novel.docx")),
              dir.root() + "/./my-novel.docx")
        << "the path written, as chosen";
    EXPECT_EQ(dialogs.requests().back().suggestedName, "my-novel.docx");
    EXPECT_TRUE(dialogs.requests().back().filters.empty());
    EXPECT_EQ(test::readFile(target), "new");
    ok(files.writeFileBytes(target, bytesOf("again")));
    EXPECT_EQ(test::readFile(target), "again") << "the same file under its plain path is granted";

    const std::string other = dir.path("other.txt");
    test::writeFile(other, "mine");
    // Reading and writing are refused alike, because this path never came from a dialog, even
    // though the file exists in the same folder.
    for (const auto& error :
         {files.writeFileBytes(other, bytesOf("x")).error().message,
          files.readFileBytes(other).error().message})
        EXPECT_EQ(error, "access to '" + other + "' refused: it was not chosen in a file dialog");
    EXPECT_EQ(test::readFile(other), "mine");
    EXPECT_FALSE(files.isGranted(dir.path("never.txt")));
}

// No product is ever written over the open workspace or the journal files SQLite keeps beside it,
// whatever path leads there; the workspace keeps every byte and stays usable.
TEST_F(FileChooserTest, NoProductIsWrittenOverTheOpenWorkspaceWhateverPathLeadsThere)
{
    const std::string workspace = dir.path("w.fenn");
    ok(createWorkspace(store, workspace, "W"));
    std::filesystem::create_symlink(workspace, dir.path("link.fenn"));
    // A hard link is a second name for the same file with no path to resolve, so comparing
    // resolved paths would miss it; the files themselves must be compared.
    std::filesystem::create_hard_link(workspace, dir.path("hard.fenn"));
    // The folder has to exist, or "sub/../w.fenn" would not lead to the workspace.
    std::filesystem::create_directory(dir.path("sub"));
    const std::string before = test::readFile(workspace);
    // The last two are the names SQLite uses for its companions. They are refused by name, whether
    // or not such a file exists at the moment.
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
        const auto written = chooser.saveProductFile(bytesOf("PK archive"), "w.zip");
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error().message, "cannot write '" + target + "': it is the open workspace file");
        // Each dialog uses up one answer, so the same target is queued again for Save As.
        dialogs.answer(target);
        EXPECT_FALSE(saveWorkspaceCopy(store, chooser).has_value()) << "Save As onto itself";
    }
    EXPECT_EQ(test::readFile(workspace), before);
    EXPECT_FALSE(std::filesystem::exists(workspace + "-journal"));
    EXPECT_EQ(getWorkspacePath(store), workspace);
    ok(addSeries(store, "Still Open"));
}

// A workspace is open for writing in one place only: another connection (another window or process)
// is refused with the file's name while it is open, and may open it once it is closed. Readers
// that ask for no lock are not held back, and nothing is written over the held file.
TEST_F(FileChooserTest, AWorkspaceOpenElsewhereIsRefusedUntilItIsClosed)
{
    const std::string current = dir.path("current.fenn");
    const std::string held = dir.path("held.fenn");
    ok(createWorkspace(store, current, "Current"));
    // Held by pointer so that the connection can be closed in the middle of the test. `other`
    // refers to this database and must not be used after the reset.
    auto otherDatabase = std::make_unique<host::Database>();
    Store other(*otherDatabase);
    ok(createWorkspace(other, held, "Held"));

    const std::string message = "'" + held + "' is open in another window of Fenn Orra";
    // Opening and creating are both refused, and neither may close the current workspace first,
    // which the next two checks confirm.
    EXPECT_EQ(openWorkspace(store, held).error().message, message);
    EXPECT_EQ(createWorkspace(store, held, "Renamed").error().message, message);
    EXPECT_EQ(getWorkspacePath(store), current);
    EXPECT_EQ(ok(loadWorkspaceTree(store)).name, "Current") << "the open workspace stays open";
    dialogs.answer(held);
    // Choosing the file in a dialog does not help: a workspace held by another connection is
    // refused, with a different text than the store's own open file gets.
    EXPECT_EQ(chooser.saveProductFile(bytesOf("x"), "x").error().message,
              "cannot write '" + held + "': it is a workspace open in Fenn Orra");
    EXPECT_EQ(treeOnDisk(held),
              "Held: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]]");

    otherDatabase.reset(); // the other window closes
    EXPECT_EQ(ok(openWorkspace(store, held)).name, "Held");
    // The store already holds this file, so its own lock must not count as another window's.
    ok(openWorkspace(store, held)); // opening the file it holds again is no conflict
}

// Only regular files are read, and only up to a size: a device that never ends, a FIFO that
// nobody writes, or a huge file fail at once with a clear text.
TEST_F(FileChooserTest, OnlyRegularFilesOfBoundedSizeAreRead)
{
    const std::string fifo = dir.path("book.epub");
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a reader
    // that opened it without checking would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.path("big.epub");
    test::writeFile(big, std::string(2048, 'x'));
    struct Case
    {
        std::string path;
        std::uint64_t limit;
        std::string reason;
    };
    // The first three fail for their kind whatever the limit; the last is a regular file of 2048
    // bytes against a limit of 1024.
    const Case cases[] = {
        {"/dev/zero", kMaxReadBytes, "it is not a regular file"},
        {fifo, kMaxReadBytes, "it is not a regular file"},
        {dir.root(), kMaxReadBytes, "it is not a regular file"},
        {big, 1024, "it is larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dialogs.answer(c.path);
        // Grants the path first, so that the refusal below comes from the kind or size of the file
        // and not from a missing grant.
        ASSERT_TRUE(chooser.chooseOpenPath({}).has_value());
        EXPECT_EQ(files.readFileBytes(c.path, c.limit).error().message,
                  "cannot read '" + c.path + "': " + c.reason);
    }
    // The limit is inclusive: 2048 bytes are read under a limit of 2048.
    EXPECT_EQ(ok(files.readFileBytes(big, 2048)).size(), 2048u);
}

TEST_F(FileChooserTest, ANamedFileIsGrantedOnlyWhenItIsAnExistingFile)
{
    const std::string book = dir.path("book.fenn");
    test::writeFile(book, "bytes");
    // The path comes back without the "/./", unlike saveProductFile, which returns it as chosen.
    EXPECT_EQ(ok(chooser.grantNamedFile(dir.root() + "/./book.fenn")), book);
    EXPECT_TRUE(files.isGranted(book));
    // The grant covers writing as well as reading.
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
        EXPECT_EQ(chooser.grantNamedFile(c.path).error().message, c.error);
        // A refused name must leave no grant behind, or the file could be reached later once
        // something stood at that path.
        EXPECT_FALSE(files.isGranted(c.path));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path("missing.fenn")));
}

} // namespace
} // namespace fenn::workspace
