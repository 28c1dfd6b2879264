// Backups of a workspace: made checked beside the earlier ones, named by the workspace and the
// time, found by the workspace's id whatever it is called now, kept by the rule of the newest ten
// and the newest of each of the last thirty days; a damaged workspace is never passed off as a
// backup.

#include "host/database.h"
#include "store/structure_ops.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "store/workspace_tree_ops.h"
#include "support/file_damage.h"
#include "support/temp_dir.h"
#include "workspace/backup_catalog.h"
#include "workspace/damaged_book.h"
#include "workspace/workspace_backup.h"

#include <QDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace fenn::workspace {
namespace {

// Checks which backups the keeping rule removes, how backup files are named and listed, and what a
// real backup run leaves on disk. The catalog tests pass in plain dates and file names, while the
// fixture's tests copy a workspace that stays open until one of them damages it. Times are always
// passed in, so the results do not depend on the clock. A run makes its copy, checks it and only
// then prunes the earlier backups in the same folder.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

TEST(BackupCatalogTest, TheNewestTenAndTheNewestOfEachOfTheLastThirtyDaysAreKept)
{
    struct Case
    {
        const char* name;
        // These strings serve as both the paths and the times of the backups, so the expected
        // removals can be written as times.
        std::vector<const char*> madeAt; // newest first
        int keepNewest;
        int keepDays;
        std::vector<const char*> removed;
    };
    // Thirty days include today, so the window reaches back to 2026-11-17. A backup of that day
    // stays and one of 2026-11-16 goes.
    const QDate today(2026, 12, 16);
    // In the second case the newest two are 12:00 and 11:00 on the 16th. The day rule keeps the
    // newest of each day, which for the 16th is 12:00 again, so 10:00 goes. On the 15th 18:00
    // stays and 09:00 goes, and the 14th keeps its only one. In the last case the future backup
    // takes the single newest place, and the one of the 16th stays as the newest of its day.
    const Case cases[] = {
        {"fewer than the newest kept", {"2026-12-16T10:00:00", "2026-12-01T10:00:00"}, 10, 30, {}},
        {"the newest two, then one a day",
         {"2026-12-16T12:00:00", "2026-12-16T11:00:00", "2026-12-16T10:00:00",
          "2026-12-15T18:00:00", "2026-12-15T09:00:00", "2026-12-14T09:00:00"},
         2,
         30,
         {"2026-12-16T10:00:00", "2026-12-15T09:00:00"}},
        {"days before the last thirty go",
         {"2026-12-16T12:00:00", "2026-11-17T10:00:00", "2026-11-16T10:00:00",
          "2025-01-01T10:00:00"},
         1,
         30,
         {"2026-11-16T10:00:00", "2025-01-01T10:00:00"}},
        {"no days kept",
         {"2026-12-16T12:00:00", "2026-12-15T12:00:00"},
         1,
         0,
         {"2026-12-15T12:00:00"}},
        {"made in the future (a clock put back) is kept among the newest only",
         {"2027-03-01T10:00:00", "2026-12-16T10:00:00"},
         1,
         30,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BackupFile> backups;
        for (const char* made : c.madeAt)
            backups.push_back({made, "W", at(made), 1, 1});
        std::vector<std::string> expected(c.removed.begin(), c.removed.end());
        // The order counts as well: removals are returned in the order of the list passed in,
        // newest first.
        EXPECT_EQ(backupsToRemove(backups, today, c.keepNewest, c.keepDays), expected);
    }
}

TEST(BackupCatalogTest, NamesAreSafeAndListedNewestFirst)
{
    // Leading spaces and dots are dropped, and the slash, colon and quotes each become a dash, so
    // the name cannot lead out of its folder. When nothing is left, as with "...", a fixed name is
    // used.
    EXPECT_EQ(safeFileName(" ../My: \"Saga\"\n"), "-My- -Saga-");
    EXPECT_EQ(safeFileName("..."), "Workspace");
    EXPECT_EQ(backupFileName("My Saga", at("2026-12-16T14:02:05")),
              "My Saga 2026-12-16 14-02-05.fenn");
    // The number tells apart backups made within the same second.
    EXPECT_EQ(backupFileName("My Saga", at("2026-12-16T14:02:05"), 2),
              "My Saga 2026-12-16 14-02-05 (2).fenn");

    test::TempDir dir;
    // The files hold only "x", so listing must go by name alone. The part file, the text file and
    // the one with the impossible date 2026-13-40 are passed over. Of two from the same second,
    // the one numbered (2) counts as newer.
    for (const char* name : {"W 2026-12-15 10-00-00.fenn", "W 2026-12-16 09-00-00.fenn",
                             "W 2026-12-16 09-00-00 (2).fenn", "W 2026-12-16 10-00-00.fenn.77.part",
                             "notes.txt", "W 2026-13-40 10-00-00.fenn"})
        test::writeFile(dir.path(name), "x");
    std::vector<std::string> listed;
    for (const BackupFile& file : listBackups(dir.root()))
        listed.push_back(QFileInfo(QString::fromStdString(file.path)).fileName().toStdString());
    EXPECT_EQ(listed, (std::vector<std::string>{"W 2026-12-16 09-00-00 (2).fenn",
                                                "W 2026-12-16 09-00-00.fenn",
                                                "W 2026-12-15 10-00-00.fenn"}));
}

class WorkspaceBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The book has four chapters and is named "Damaged", but it can be opened and backed up as
        // it is. Real damage is done only in the last test.
        test::writeDamagedBook(workspace, 4);
        ASSERT_TRUE(store::openWorkspace(store, workspace).has_value());
        id = store::workspaceId(store).value().value();
        settings.folder = QString::fromStdString(dir.path("backups"));
        // Only the outer folder is made here. The one below it, named by workspace and id, comes
        // with the first backup.
        QDir().mkpath(settings.folder);
    }
    // Every file in the folder, part files included.
    static std::vector<std::string> backupNames(const std::string& folder)
    {
        std::vector<std::string> names;
        // Hidden files are asked for too, so a leftover of any kind breaks the comparison. The
        // names come sorted, and with the same workspace name that is also the order of their
        // times.
        for (const QString& name :
             QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden))
            names.push_back(name.toStdString());
        return names;
    }

    test::TempDir dir;
    // Built from the folder's path, so it has to be declared after the folder.
    std::string workspace = dir.path("w.fenn");
    host::Database app;
    store::Store store{app};
    std::string id;
    BackupSettings settings;
};

// The window goes on writing meanwhile: a backup is made while the workspace is open for writing
// in this process, and its folder is found by id after the workspace was renamed.
TEST_F(WorkspaceBackupTest, BackupsAreCheckedCopiesInTheFolderOfTheWorkspacesId)
{
    const auto first = backUpWorkspace(workspace, settings, at("2026-12-16T10:00:00"));
    ASSERT_TRUE(first.has_value()) << first.error().message;
    // The folder keeps the name from the first backup. After the rename only the file name
    // changes, so both backups stay together and fall under one keeping rule.
    const std::string folder = dir.path("backups/Damaged-" + id);
    EXPECT_EQ(first->path, folder + "/Damaged 2026-12-16 10-00-00.fenn");
    ASSERT_TRUE(store::renameWorkspace(store, "Renamed").has_value());
    ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Later").has_value());
    const auto second = backUpWorkspace(workspace, settings, at("2026-12-16T10:30:00"));
    ASSERT_TRUE(second.has_value()) << second.error().message;
    EXPECT_EQ(second->path, folder + "/Renamed 2026-12-16 10-30-00.fenn");
    // The rename and the added chapter were written between the two backups, so their change
    // counters must differ.
    EXPECT_NE(first->changeCounter, second->changeCounter);

    // The backup is opened through a database of its own, because the first store still has the
    // workspace open.
    host::Database backupApp;
    store::Store backup(backupApp);
    const auto tree = store::openWorkspaceReadOnly(backup, second->path);
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    EXPECT_EQ(tree->name, "Renamed");
    // The four original chapters and "Later": the copy holds what was just written through the
    // open store.
    EXPECT_EQ(tree->series.at(0).books.at(0).chapters.size(), 5u);
    EXPECT_EQ(store::workspaceId(backup).value(), id);
}

TEST_F(WorkspaceBackupTest, OnlyWhatTheRuleKeepsStays)
{
    settings.keepNewest = 2;
    settings.keepDays = 2;
    // At the last run the newest two are both from the 16th, and the two days kept are the 16th
    // and 15th. That adds 10:00 of the 15th, while 09:00 of that day and the backup of the 14th
    // are gone.
    for (const char* time : {"2026-12-14T10:00:00", "2026-12-15T09:00:00", "2026-12-15T10:00:00",
                             "2026-12-16T09:00:00", "2026-12-16T10:00:00"})
        ASSERT_TRUE(backUpWorkspace(workspace, settings, at(time)).has_value());
    EXPECT_EQ(backupNames(dir.path("backups/Damaged-" + id)),
              (std::vector<std::string>{"Damaged 2026-12-15 10-00-00.fenn",
                                        "Damaged 2026-12-16 09-00-00.fenn",
                                        "Damaged 2026-12-16 10-00-00.fenn"}));
}

// A damaged workspace copies as damaged: the check refuses the copy, nothing stands under a
// backup's name, and the earlier backups are not pruned for it.
TEST_F(WorkspaceBackupTest, ADamagedWorkspaceIsNeverKeptAsABackup)
{
    // With one kept and no days, a successful second backup would remove the first. That the first
    // is still there at the end shows that the failed run pruned nothing.
    settings.keepNewest = 1;
    settings.keepDays = 0;
    ASSERT_TRUE(backUpWorkspace(workspace, settings, at("2026-12-16T09:00:00")).has_value());
    // The page is overwritten in the file itself, so the database is closed first. An open
    // connection could still hold the old page in its cache or write to the file afterwards.
    ASSERT_TRUE(app.close().has_value());
    test::zeroPageAt(workspace, test::offsetOf(workspace, test::chapterMark(2)));
    const auto made = backUpWorkspace(workspace, settings, at("2026-12-16T10:00:00"));
    ASSERT_FALSE(made.has_value());
    // Only the start of the message is compared, since what follows depends on what the check
    // finds.
    EXPECT_EQ(made.error().message.rfind("the copy is damaged: ", 0), 0u) << made.error().message;
    EXPECT_EQ(backupNames(dir.path("backups/Damaged-" + id)),
              std::vector<std::string>{"Damaged 2026-12-16 09-00-00.fenn"});
}

} // namespace
} // namespace fenn::workspace
