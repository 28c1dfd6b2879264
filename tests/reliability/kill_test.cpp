#include "host/database.h"
#include "reliability/kill_text.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/trash.h"
#include "store/workspace_file.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <csignal>
#include <cstdlib>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace fenn::store {
namespace {

// FENN_KILL_ROUNDS rounds (20 by default; scripts/kill-test.sh runs more), seeded by
// FENN_KILL_SEED or at random; the seed is printed so a failing run can be repeated.
int envNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

struct Killed
{
    int lastReported = 0;
    std::string err;
};

// Starts `program` (a writer) at write `first`, lets it report `writes` completed writes, runs
// `whileRunning` and kills it with SIGKILL wherever it then is; a write is usually in flight.
Killed runAndKill(const char* program, const std::string& path, int first, int writes,
                  const std::function<void()>& whileRunning)
{
    QProcess child;
    child.start(program, {QString::fromStdString(path), QString::number(first)});
    EXPECT_TRUE(child.waitForStarted(10000));
    Killed killed;
    int reported = 0;
    while (reported < writes && child.state() == QProcess::Running) {
        if (!child.canReadLine() && !child.waitForReadyRead(10000))
            break;
        while (child.canReadLine()) {
            killed.lastReported = child.readLine().trimmed().toInt();
            ++reported;
        }
    }
    if (whileRunning && child.state() == QProcess::Running)
        whileRunning();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    while (child.canReadLine())
        killed.lastReported = child.readLine().trimmed().toInt();
    killed.err = child.readAllStandardError().toStdString();
    EXPECT_GT(killed.lastReported, 0) << killed.err;
    return killed;
}

// The file after a kill: intact, holding the last reported write or the one in flight, every
// snapshot readable. `stored` becomes the write it holds.
void checkKilledFile(const std::string& path, const Killed& killed, int& stored)
{
    host::Database database;
    Store store(database);
    ASSERT_TRUE(openWorkspace(store, path).has_value());
    const auto check = storeQuery(store, "PRAGMA integrity_check");
    ASSERT_TRUE(check.has_value()) << check.error().message;
    ASSERT_EQ(*check, (SqlRows{{nlohmann::json("ok")}}));

    const auto chapter = loadChapter(store, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(chapter.has_value()) << chapter.error().message;
    const auto text = test::storedChapterText(chapter->content);
    ASSERT_TRUE(text.has_value()) << text.error().message;
    if (*text == test::killTestText(killed.lastReported + 1))
        stored = killed.lastReported + 1;
    else if (*text == test::killTestText(killed.lastReported))
        stored = killed.lastReported;
    else
        FAIL() << "the chapter holds neither write " << killed.lastReported << " nor the next";

    const auto history = listChapterSnapshots(store, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(history.has_value()) << history.error().message;
    EXPECT_LE(history->size(), static_cast<std::size_t>(kHistoryLimit));
    for (const SnapshotRecord& entry : *history) {
        const auto snapshot = loadSnapshot(store, entry.id);
        ASSERT_TRUE(snapshot.has_value()) << snapshot.error().message;
        EXPECT_TRUE(test::storedChapterText(*snapshot).has_value()) << entry.id;
    }
}

// The Trash's file after a kill: intact, its book of 1,000 chapters wholly in the tree or wholly
// in the Trash, never part in each; the siblings' positions without a gap. `stored` becomes the
// number of moves the child reported.
void checkTrashKilledFile(const std::string& path, const Killed& killed, int& stored)
{
    host::Database database;
    Store store(database);
    const auto tree = openWorkspace(store, path);
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    const auto check = storeQuery(store, "PRAGMA integrity_check");
    ASSERT_TRUE(check.has_value()) << check.error().message;
    ASSERT_EQ(*check, (SqlRows{{nlohmann::json("ok")}}));
    const auto& books = tree->series.at(0).books;
    const auto book = std::ranges::find(books, "long", &BookNode::slug);
    const auto trash = listTrash(store);
    ASSERT_TRUE(trash.has_value()) << trash.error().message;
    const auto rows = storeQuery(store, "SELECT count(*) FROM chapters WHERE book_id = "
                                        "(SELECT id FROM books WHERE slug = 'long')");
    ASSERT_TRUE(rows.has_value()) << rows.error().message;
    EXPECT_EQ(*rows, (SqlRows{{nlohmann::json(1000)}})) << "no chapter lost or made twice";
    if (book != books.end()) {
        EXPECT_TRUE(trash->empty()) << "in the tree and in the Trash";
        EXPECT_EQ(book->chapters.size(), 1000u);
    } else {
        ASSERT_EQ(trash->size(), 1u) << "neither in the tree nor in the Trash";
        EXPECT_EQ(trash->front().item, (ItemAddress{ItemKind::Book, "series-1", "long", {}}));
    }
    const auto positions =
        storeQuery(store, "SELECT group_concat(position) FROM (SELECT position "
                          "FROM books WHERE " +
                              notInTrash(ItemKind::Book) + " ORDER BY position)");
    ASSERT_TRUE(positions.has_value()) << positions.error().message;
    EXPECT_EQ(*positions, (SqlRows{{nlohmann::json(books.size() == 2 ? "0,1" : "0")}}));
    stored = killed.lastReported;
}

// FENN_KILL_ROUNDS rounds of `program` killed at random on one file; `whileRunning(path)` runs
// in every round before the kill, `check` on the file after it. Prints the rounds survived and
// the writes the file holds.
void runKillRounds(
    const char* name, const char* program,
    const std::function<void(const std::string&)>& whileRunning = {},
    const std::function<void(const std::string&, const Killed&, int&)>& check = checkKilledFile)
{
    const int rounds = envNumber("FENN_KILL_ROUNDS", 20);
    const auto seed = static_cast<unsigned>(envNumber("FENN_KILL_SEED", std::random_device{}()));
    std::printf("%s: %d rounds, seed %u\n", name, rounds, seed);
    std::mt19937 random(seed);
    test::TempDir dir;
    const std::string path = dir.path("killed.fenn");
    int stored = 0; // the write the file holds
    int survived = 0;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {} (seed {})", round, seed));
        const Killed killed =
            runAndKill(program, path, stored + 1, std::uniform_int_distribution(1, 12)(random),
                       whileRunning ? [&] { whileRunning(path); } : std::function<void()>());
        ASSERT_TRUE(killed.err.empty()) << killed.err;
        check(path, killed, stored);
        if (::testing::Test::HasFatalFailure())
            return;
        ++survived;
    }
    std::printf("%s: %d of %d kills survived, %d writes stored\n", name, survived, rounds, stored);
}

TEST(KillTest, EveryKillLeavesTheLastReportedWriteOrTheOneInFlight)
{
    runKillRounds("kill test (store)", FENN_KILL_WRITER);
}

// A book of 1,000 chapters moved to the Trash and back, killed at random: it is always wholly in
// the tree or wholly in the Trash.
TEST(KillTest, ABookKilledOnItsWayToTheTrashIsWhollyInTheTreeOrInTheTrash)
{
    runKillRounds("kill test (trash)", FENN_KILL_TRASH, {}, checkTrashKilledFile);
}

// The real editor, typing key by key and saving automatically, killed at random: the file holds
// every write the editor reported saved.
TEST(KillTest, TheEditorKilledWhileTypingKeepsEveryReportedSave)
{
    runKillRounds("kill test (editor)", FENN_KILL_EDITOR);
}

// Two processes on one file: while one writes, a second one that tries to open the file for
// writing is refused with the file's name and writes nothing; after the first is killed, the
// next round's writer opens it (the lock went with the process).
TEST(KillTest, ASecondWriterIsRefusedWhileTheFirstHoldsTheFile)
{
    int refused = 0;
    runKillRounds("kill test (two processes)", FENN_KILL_WRITER, [&](const std::string& path) {
        QProcess second;
        second.start(FENN_KILL_WRITER, {QString::fromStdString(path), "1"});
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_EQ(second.readAllStandardError().toStdString(),
                  "open failed: '" + path + "' is open in another window of Fenn Orra\n");
        EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
        ++refused;
    });
    std::printf("kill test (two processes): %d second writers refused\n", refused);
}

} // namespace
} // namespace fenn::store
