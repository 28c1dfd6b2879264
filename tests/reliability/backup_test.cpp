// Backups under hostile conditions: killed with SIGKILL at random moments, two made at once, a
// disk that fills up. However a backup ends, every file under a backup's name is a complete,
// sound copy, and the backups made before stay as they were.

#include "host/database.h"
#include "reliability/kill_text.h"
#include "store/book_import.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "support/temp_dir.h"
#include "workspace/backup_catalog.h"
#include "workspace/workspace_backup.h"
#include "workspace/workspace_check.h"

#include <QDir>
#include <QProcess>
#include <csignal>
#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace fenn::workspace {
namespace {

constexpr int kChapters = 3000;
// About as long as one backup of the workspace below takes (copy and check) in the dev build.
constexpr int kBackupMs = 150;

int envNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

class BackupReliabilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // About 12 MB: a backup takes long enough to be caught half way.
        host::Database app;
        store::Store store(app);
        ASSERT_TRUE(store::createWorkspace(store, workspace, "Big").has_value());
        std::vector<store::FilledChapter> chapters;
        for (int i = 0; i < kChapters; ++i)
            chapters.push_back(
                {fmt::format("Chapter {}", i + 1), test::killTestDocument(60 + i % 7)});
        ASSERT_TRUE(store::addFilledBook(store, {"series-1", ""}, "Long", chapters).has_value());
        id = store::workspaceId(store).value().value();
    }

    std::string folder() const { return dir.path("backups/Big-" + id); }

    // Every file under a backup's name is sound and whole.
    void expectEveryBackupSound()
    {
        for (const BackupFile& backup : listBackups(folder())) {
            SCOPED_TRACE(backup.path);
            host::Database app;
            store::Store store(app);
            ASSERT_TRUE(app.open(backup.path, host::DbAccess::ReadOnly).has_value());
            EXPECT_EQ(quickCheck(store).value_or(std::vector<std::string>{"cannot check"}),
                      std::vector<std::string>{});
            const auto rows = store::storeQuery(store, "SELECT count(*) FROM chapters");
            ASSERT_TRUE(rows.has_value()) << rows.error().message;
            EXPECT_EQ(rows->at(0).at(0), kChapters + 1);
        }
    }

    test::TempDir dir;
    std::string workspace = dir.path("big.fenn");
    std::string backups = dir.path("backups");
    std::string id;
};

// FENN_KILL_ROUNDS rounds (20 by default), seeded by FENN_KILL_SEED or at random.
TEST_F(BackupReliabilityTest, ABackupKilledAtAnyMomentLeavesTheEarlierOnesAndNoPartialFile)
{
    QDir().mkpath(QString::fromStdString(backups));
    const int rounds = envNumber("FENN_KILL_ROUNDS", 20);
    const auto seed = static_cast<unsigned>(envNumber("FENN_KILL_SEED", std::random_device{}()));
    std::printf("kill test (backup): %d rounds, seed %u\n", rounds, seed);
    std::mt19937 random(seed);
    std::vector<std::string> reported; // in the order they were made
    int cutShort = 0;                  // kills that left a backup half made
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {} (seed {})", round, seed));
        QProcess child;
        child.start(FENN_BACKUP_WRITER,
                    {"loop", QString::fromStdString(workspace), QString::fromStdString(backups)});
        ASSERT_TRUE(child.waitForStarted(10000));
        const int wanted = std::uniform_int_distribution(1, 2)(random);
        for (int made = 0; made < wanted && child.state() == QProcess::Running;) {
            if (!child.canReadLine() && !child.waitForReadyRead(30000))
                break;
            while (child.canReadLine()) {
                reported.push_back(child.readLine().trimmed().toStdString());
                ++made;
            }
        }
        // The kill lands anywhere in the next backup: when it is reported, or at a moment
        // picked at random within the time one backup takes.
        child.waitForReadyRead(std::uniform_int_distribution(0, kBackupMs)(random));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(10000);
        while (child.canReadLine())
            reported.push_back(child.readLine().trimmed().toStdString());
        ASSERT_TRUE(child.readAllStandardError().isEmpty());
        if (!QDir(QString::fromStdString(folder()))
                 .entryList({QStringLiteral("*.part")}, QDir::Files)
                 .isEmpty())
            ++cutShort;
        expectEveryBackupSound();
        // Kept: the newest reported (at most the killed backup, if it got its name before it
        // could say so, is newer), and at least ten backups once ten were made.
        ASSERT_FALSE(reported.empty());
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(reported.back()))) << reported.back();
        EXPECT_GE(listBackups(folder()).size(), std::min<std::size_t>(reported.size(), 10));
        if (HasFatalFailure())
            return;
    }
    std::printf("kill test (backup): %d kills survived, %d of them half way, %zu backups made\n",
                rounds, cutShort, reported.size());
}

// Two windows closing at once, or a window and the command line, back up the same workspace into
// the same folder in the same second: both backups are kept, under names of their own.
TEST_F(BackupReliabilityTest, TwoBackupsAtOnceAreBothKept)
{
    QDir().mkpath(QString::fromStdString(backups));
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 2; ++i) {
        children.push_back(std::make_unique<QProcess>());
        children.back()->start(FENN_BACKUP_WRITER, {"loop", QString::fromStdString(workspace),
                                                    QString::fromStdString(backups)});
    }
    std::set<std::string> made;
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForReadyRead(30000));
        made.insert(child->readLine().trimmed().toStdString());
        ::kill(static_cast<pid_t>(child->processId()), SIGKILL);
        child->waitForFinished(10000);
    }
    EXPECT_EQ(made.size(), 2u);
    for (const std::string& path : made)
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path))) << path;
    expectEveryBackupSound();
}

// The disk fills up during the copy: the backup fails with SQLite's reason, no file of it stays,
// not even its part file, and the backup made before is as it was.
TEST_F(BackupReliabilityTest, AFullDiskFailsTheBackupAndLeavesNothing)
{
    QDir().mkpath(QString::fromStdString(backups));
    BackupSettings settings;
    settings.folder = QString::fromStdString(backups);
    const auto made = backUpWorkspace(workspace, settings, QDateTime::currentDateTime());
    ASSERT_TRUE(made.has_value()) << made.error().message;
    const std::string earlier = made->path;
    const std::string before = test::readFile(earlier);

    QProcess full;
    full.start(FENN_BACKUP_WRITER,
               {"full", QString::fromStdString(workspace), QString::fromStdString(backups)});
    ASSERT_TRUE(full.waitForFinished(60000));
    const std::string line = full.readAllStandardOutput().trimmed().toStdString();
    EXPECT_TRUE(line == "failed: database or disk is full" || line == "failed: disk I/O error")
        << line << full.readAllStandardError().toStdString();
    std::vector<std::string> names;
    for (const QString& name : QDir(QString::fromStdString(folder())).entryList(QDir::Files))
        names.push_back(name.toStdString());
    EXPECT_EQ(names, std::vector<std::string>{
                         QFileInfo(QString::fromStdString(earlier)).fileName().toStdString()});
    EXPECT_EQ(test::readFile(earlier), before);
}

} // namespace
} // namespace fenn::workspace
