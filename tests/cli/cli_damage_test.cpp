// A damaged workspace on the command line: a chapter whose text cannot be read never makes a
// whole-workspace command fail (stats, find and the archive go on and name it, a book export
// fails naming it), `check` says what is damaged, and `recover` copies what can be read.

#include "cli/cli_commands.h"
#include "host/database.h"
#include "publishing/zip_contents.h"
#include "store/chapter_content.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "support/file_damage.h"
#include "support/temp_dir.h"
#include "workspace/damaged_book.h"

#include <QProcess>
#include <QString>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace fenn::cli {
namespace {

// Chapters in the damaged book. The tests also spell this as "12 chapters" and "12 snapshots" in
// expected output and damage chapters 3, 5, 7 and 9 by number, so changing it means changing those
// too.
constexpr int kChapters = 12;

// What one run of the program left behind: its exit status and both streams, kept apart because
// warnings about unreadable chapters are expected on standard error while the results stay on
// standard output.
struct ProgramRun
{
    int status = -1;
    std::string out;
    std::string err;
};

class CliDamageTest : public ::testing::Test
{
protected:
    void SetUp() override { test::writeDamagedBook(workspace, kChapters); }

    // Runs the built program inside the temporary folder, so relative names such as "out.zip" and
    // "recovered.fenn" land there and go away with it. The wait is checked with EXPECT because an
    // ASSERT cannot return from a function that has a result.
    ProgramRun run(const QStringList& args)
    {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(dir.root()));
        process.start(FENN_CLI_PATH, args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }

    // A chapter's place as the program prints it; the single book lets the number alone identify
    // it.
    static std::string place(int chapter)
    {
        return fmt::format("Series 1 \u203A Book 1 \u203A Chapter {}", chapter);
    }
    // Counts occurrences of `part`, overlapping ones included, since each search restarts one
    // character after the last hit. Called with "\n" it gives the number of lines.
    static std::size_t count(const std::string& text, const std::string& part)
    {
        std::size_t found = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    }

    // What every damage must leave working: each command on the damaged file, with the chapters
    // (by number) whose text cannot be read.
    void expectCommandsGoOn(const std::vector<int>& unreadable)
    {
        const QString ws = QString::fromStdString(workspace);
        const ProgramRun stats = run({"stats", ws});
        EXPECT_EQ(stats.status, kExitOk) << stats.err;
        const ProgramRun find = run({"find", ws, "harbour"});
        EXPECT_EQ(find.status, kExitOk) << find.err;
        // Each readable chapter contributes three matches, one line each: with one chapter
        // unreadable 3 * (12 - 1) = 33 lines, with two 30.
        EXPECT_EQ(count(find.out, "\n"), 3 * (kChapters - unreadable.size())) << find.out;
        const ProgramRun zip = run({"export", "zip", ws, "-o", "out.zip"});
        EXPECT_EQ(zip.status, kExitOk) << zip.err;
        const auto entries = test::zipEntries(test::readFile(dir.path("out.zip")));
        // With one unreadable chapter this is 2 + 1 + 12 - 1 = 14 entries, with two 13: an
        // unreadable chapter gets no entry at all, not an empty one.
        EXPECT_EQ(entries.size(), 2 + 1 + kChapters - unreadable.size()); // folders, manifest
        for (const int chapter : unreadable) {
            SCOPED_TRACE(chapter);
            // The three commands succeed, so the warning on standard error is the only sign that a
            // chapter was left out; each command words it for what it did not do.
            EXPECT_NE(stats.err.find("fenn: not counted, cannot be read: " + place(chapter)),
                      std::string::npos)
                << stats.err;
            EXPECT_NE(find.err.find("fenn: not searched, cannot be read: " + place(chapter)),
                      std::string::npos)
                << find.err;
            EXPECT_NE(zip.err.find("fenn: not exported, cannot be read: " + place(chapter)),
                      std::string::npos)
                << zip.err;
            // The comma ends the number, so looking for chapter 1 would not also hit "Chapter
            // 12,".
            EXPECT_EQ(count(find.out, fmt::format("Chapter {},", chapter)), 0u);
        }
        // A book with a chapter missing would be a wrong book, so this export fails where the
        // archive goes on. The message names the first unreadable chapter, so callers pass a list
        // that is not empty and is in book order.
        const ProgramRun docx = run(
            {"export", "docx", ws, "--series", "series-1", "--book", "book-1", "-o", "out.docx"});
        EXPECT_EQ(docx.status, kExitFailure);
        EXPECT_EQ(docx.err.rfind(fmt::format("fenn: chapter 'Chapter {}' of book 'Book 1' cannot "
                                             "be read: ",
                                             unreadable.front()),
                                 0),
                  0u)
            << docx.err;
    }

    // `workspace` is built from `dir`, so `dir` has to stay declared before it.
    test::TempDir dir;
    std::string workspace = dir.path("damaged.fenn");
};

TEST_F(CliDamageTest, ASoundWorkspaceChecksClean)
{
    const ProgramRun check = run({"check", QString::fromStdString(workspace)});
    EXPECT_EQ(check.status, kExitOk) << check.err;
    EXPECT_EQ(check.out, workspace + ": no damage found (12 chapters and 12 snapshots read)\n");
}

// 200 random bytes inside a chapter's text: the file is sound to SQLite, the chapter is not.
TEST_F(CliDamageTest, BytesFlippedInsideAChapterTextNameThatChapter)
{
    // The mark is a text found only by searching the file's bytes, which puts the damage inside
    // chapter 3's stored text and not in SQLite's own structures.
    test::flipBytes(workspace, test::offsetOf(workspace, test::chapterMark(3)), 200);
    expectCommandsGoOn({3});

    const ProgramRun check = run({"check", QString::fromStdString(workspace)});
    EXPECT_EQ(check.status, kExitFailure);
    EXPECT_EQ(check.out.rfind(workspace + " is damaged:\n  chapter " + place(3) + ": ", 0), 0u)
        << check.out;
    // Two lines, the heading and chapter 3: no other chapter and no snapshot may be reported.
    EXPECT_EQ(count(check.out, "\n"), 2u) << check.out;

    const std::string before = test::readFile(workspace);
    const ProgramRun recovered =
        run({"recover", QString::fromStdString(workspace), "-o", "recovered.fenn"});
    ASSERT_EQ(recovered.status, kExitOk) << recovered.err;
    // The count is still 12 chapters, because the one with an unreadable text is copied along with
    // its place in the book.
    EXPECT_EQ(
        recovered.out.rfind("recovered.fenn: 1 series, 1 book, 12 chapters, 12 snapshots, ", 0), 0u)
        << recovered.out;
    EXPECT_NE(recovered.out.find("Chapters without a text that can be read:\n  " + place(3)),
              std::string::npos)
        << recovered.out;
    EXPECT_EQ(test::readFile(workspace), before) << "the damaged file is only read";
    // The chapter's text came across as it was, neither trusted nor dropped.
    host::Database app;
    store::Store store(app);
    // Opening the copy succeeds and the tree lists all 12 chapters; only loading chapter 3 fails,
    // as it did in the damaged file.
    ASSERT_TRUE(store::openWorkspace(store, dir.path("recovered.fenn")).has_value());
    const auto copied = store::loadChapter(store, "series-1", "book-1", "chapter-3");
    ASSERT_FALSE(copied.has_value()) << "its bytes are not UTF-8 text";
    EXPECT_EQ(store::loadWorkspaceTree(store)->series.at(0).books.at(0).chapters.size(),
              std::size_t{kChapters});
}

// Three zeroed pages, as a failing disk leaves them: two inside chapters' texts, one inside a
// snapshot's.
TEST_F(CliDamageTest, ZeroedPagesNameTheChaptersAndSnapshotsTheyHeld)
{
    // The offset is looked up anew for each mark, and each mark lies in the text whose page is to
    // be lost.
    for (const std::string& mark : {test::chapterMark(5), test::chapterMark(9), test::draftMark(7)})
        test::zeroPageAt(workspace, test::offsetOf(workspace, mark));
    // Chapter 7 is not in the list: only its snapshot was hit, so its current text must still be
    // counted, found and exported.
    expectCommandsGoOn({5, 9});

    const ProgramRun check = run({"check", QString::fromStdString(workspace)});
    EXPECT_EQ(check.status, kExitFailure);
    // Here SQLite itself notices the damage, so a line about the file comes before those about
    // chapters, unlike after the flipped bytes.
    EXPECT_EQ(check.out.rfind(workspace + " is damaged:\n  file: ", 0), 0u) << check.out;
    for (const int chapter : {5, 9})
        EXPECT_NE(check.out.find("  chapter " + place(chapter) +
                                 ": database disk image is "
                                 "malformed\n"),
                  std::string::npos)
            << check.out;
    EXPECT_NE(check.out.find("  a snapshot of " + place(7) + ": database disk image is malformed"),
              std::string::npos)
        << check.out;

    const ProgramRun recovered =
        run({"recover", QString::fromStdString(workspace), "-o", "recovered.fenn"});
    ASSERT_EQ(recovered.status, kExitOk) << recovered.err;
    // Both chapters survive as entries without a text, so 12 remain, while the unreadable snapshot
    // is dropped: 12 - 1 = 11.
    EXPECT_EQ(
        recovered.out.rfind("recovered.fenn: 1 series, 1 book, 12 chapters, 11 snapshots, ", 0), 0u)
        << recovered.out;
    for (const int chapter : {5, 9})
        EXPECT_NE(recovered.out.find("  " + place(chapter) + " (its text cannot be read)"),
                  std::string::npos)
            << recovered.out;
    EXPECT_NE(recovered.out.find("Lost: 1 snapshot."), std::string::npos) << recovered.out;
    // The copy is a sound file although chapters 5 and 9 lost their texts, so a check of it
    // passes.
    const ProgramRun again = run({"check", "recovered.fenn"});
    EXPECT_EQ(again.status, kExitOk) << again.out;
    // The second run meets the file the first one made and must refuse it, even though the source
    // is the same.
    EXPECT_EQ(run({"recover", QString::fromStdString(workspace), "-o", "recovered.fenn"}).err,
              "fenn: 'recovered.fenn' already exists; recover only creates a new workspace file\n");
}

} // namespace
} // namespace fenn::cli
