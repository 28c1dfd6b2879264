// Backups from the window: made when the workspace is closed or another is opened and on the
// timer, only when it changed; "Back Up Now" in Settings > Backups; a folder that cannot be
// written said once while the work goes on; "Restore from Backup…" saving the chosen backup as a
// new workspace file and opening it, never over the open one.

#include "shell/dialogs/welcome_dialog.h"
#include "shell/safety/backup_scheduler.h"
#include "shell/safety/damage_dialog.h"
#include "shell/safety/restore_dialog.h"
#include "shell/safety/workspace_rescue.h"
#include "shell/settings/backups_pane.h"
#include "shell/settings/settings_dialog.h"
#include "shell/window/notices.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "support/file_damage.h"
#include "support/wait.h"
#include "window_fixture.h"
#include "workspace/backup_catalog.h"
#include "workspace/backup_settings.h"
#include "workspace/damaged_book.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace fenn::shell {
namespace {

class BackupsTest : public test::WindowTest
{
protected:
    ~BackupsTest() override { QFile::remove(workspace::installationSettingsFile()); }

    // The backups of the workspace the window has open, newest first.
    std::vector<workspace::BackupFile> backups()
    {
        return workspace::listBackups(window.backups().workspaceFolder().toStdString());
    }
    std::vector<workspace::BackupFile> backupsOf(const std::string& id)
    {
        return workspace::listBackups(workspace::workspaceBackupFolder(
            workspace::defaultBackupFolder().toStdString(), "", id));
    }
    std::string workspaceId() { return store::workspaceId(window.store()).value().value_or(""); }
    void typeAndSave(const QString& text)
    {
        type(text);
        ASSERT_TRUE(window.controller().settleUnsavedText("Close Anyway"));
    }
};

TEST_F(BackupsTest, ClosingAChangedWorkspaceBacksItUpAndAnUnchangedOneIsNotBackedUpAgain)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    const std::string id = workspaceId();
    typeAndSave("Kept outside the file");
    EXPECT_TRUE(window.close());
    const auto first = backupsOf(id);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front().workspaceName, "w");

    // Opened and closed again without a change: no second backup.
    test::ScriptedDialogs moreDialogs;
    MainWindow again(database, &moreDialogs);
    ASSERT_TRUE(again.controller().openNamedWorkspace(dir.path("w.fenn")));
    EXPECT_TRUE(again.close());
    EXPECT_EQ(backupsOf(id), first);

    host::Database backupApp;
    store::Store backup(backupApp);
    ASSERT_TRUE(store::openWorkspaceReadOnly(backup, first.front().path).has_value());
    const auto chapter = store::loadChapter(backup, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(chapter.has_value());
    EXPECT_NE(chapter->content.find("Kept outside the file"), std::string::npos);
}

TEST_F(BackupsTest, OpeningAnotherWorkspaceAndTheTimerBackUpOnlyWhatChanged)
{
    ASSERT_TRUE(createWorkspace("first.fenn"));
    const std::string first = workspaceId();
    typeAndSave("First book");
    ASSERT_TRUE(createWorkspace("second.fenn"));
    FENN_ASSERT_EVENTUALLY(!window.backups().busy());
    EXPECT_EQ(backupsOf(first).size(), 1u);

    // The second workspace has no backup yet: the timer's first round makes one, and, while
    // nothing changes, no other.
    window.backups().setInterval(20);
    FENN_ASSERT_EVENTUALLY(backups().size() == 1 && !window.backups().busy());
    window.backups().backUpIfChanged(); // a round with nothing changed
    EXPECT_FALSE(window.backups().busy());
    typeAndSave("Second book");
    FENN_EXPECT_EVENTUALLY(backups().size() == 2);
}

TEST_F(BackupsTest, BackUpNowSaysWhereAndAFolderThatCannotBeWrittenIsSaidOnce)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    emit window.settingsRequested();
    window.settingsDialog()->setActivePane(SettingsDialog::Pane::Backups);
    BackupsPane* pane = window.settingsDialog()->backupsPane();
    EXPECT_EQ(pane->newestBackupLabel()->text(), "This workspace has no backup yet.");
    pane->backUpNowButton()->click();
    FENN_ASSERT_EVENTUALLY(backups().size() == 1);
    const QString name = QFileInfo(QString::fromStdString(backups().front().path)).fileName();
    FENN_EXPECT_EVENTUALLY(window.notices()->shownTexts().contains("Backed up as '" + name + "'"));
    EXPECT_TRUE(pane->newestBackupLabel()->text().startsWith("Newest backup: "));

    // A second disk that is not there: said once, in plain words, and the writing goes on.
    pane->folderField()->setText(QString::fromStdString(dir.path("unplugged")));
    emit pane->folderField()->editingFinished();
    EXPECT_EQ(workspace::loadBackupSettings().folder,
              QString::fromStdString(dir.path("unplugged")));
    window.backups().setInterval(20);
    typeAndSave("Written while the disk is away");
    const QString said = "Could not back up 'w.fenn': the backup folder '" +
                         QString::fromStdString(dir.path("unplugged")) +
                         "' does not exist. Your work goes on.";
    FENN_ASSERT_EVENTUALLY(window.notices()->shownFailures().contains(said));
    typeAndSave(" and more");
    window.backups().backUpIfChanged(); // another round, failing again
    FENN_ASSERT_EVENTUALLY(!window.backups().busy());
    EXPECT_EQ(window.notices()->shownFailures().count(said), 1);
    EXPECT_NE(stored().find("Written while the disk is away and more"), std::string::npos);
    EXPECT_TRUE(window.close());
}

TEST_F(BackupsTest, ARestoredBackupOpensAsANewFileAndTheOpenOneIsNotChanged)
{
    ASSERT_TRUE(createWorkspace("w.fenn"));
    typeAndSave("The version in the backup");
    window.backups().backUpNow();
    FENN_ASSERT_EVENTUALLY(backups().size() == 1 && !window.backups().busy());
    typeAndSave(", and what came after");
    const std::string current = test::readFile(dir.path("w.fenn"));

    chooseInWorkspaceMenu("Restore from Backup\u2026");
    ASSERT_NE(window.restoreDialog(), nullptr);
    ASSERT_TRUE(window.restoreDialog()->isVisible());
    FENN_ASSERT_EVENTUALLY(window.restoreDialog()->rowTexts().value(0).endsWith(" words"));
    EXPECT_EQ(window.restoreDialog()->rowTexts().size(), 1);
    EXPECT_TRUE(window.restoreDialog()->rowTexts().front().endsWith(" \u00B7 5 words"))
        << window.restoreDialog()->rowTexts().front().toStdString();

    // The open file is refused as the target, then a new one is chosen.
    dialogs.answer(dir.path("w.fenn"));
    window.restoreDialog()->restoreButton()->click();
    FENN_ASSERT_EVENTUALLY(!window.rescue().busy() && !window.notices()->shownFailures().isEmpty());
    EXPECT_EQ(window.notices()->shownFailures().back(),
              "Could not write 'w.fenn': it is the open workspace file");
    EXPECT_EQ(test::readFile(dir.path("w.fenn")), current);

    chooseInWorkspaceMenu("Restore from Backup\u2026");
    dialogs.answer(dir.path("restored.fenn"));
    window.restoreDialog()->restoreButton()->click();
    FENN_ASSERT_EVENTUALLY(state().workspacePath == dir.path("restored.fenn"));
    EXPECT_NE(stored().find("The version in the backup"), std::string::npos);
    EXPECT_EQ(stored().find("what came after"), std::string::npos);
    EXPECT_TRUE(window.notices()->shownTexts().contains("Restored the backup as 'restored.fenn'"));
    EXPECT_EQ(test::readFile(dir.path("w.fenn")), current);
}

// From the welcome dialog, with no workspace open: the backups of every workspace are offered.
TEST_F(BackupsTest, TheWelcomeDialogOffersTheBackupsOfEveryWorkspace)
{
    ASSERT_TRUE(createWorkspace("lost.fenn"));
    typeAndSave("Only a backup is left");
    EXPECT_TRUE(window.close());
    QFile::remove(QString::fromStdString(dir.path("lost.fenn")));

    test::ScriptedDialogs moreDialogs;
    MainWindow fresh(database, &moreDialogs);
    fresh.show();
    ASSERT_TRUE(fresh.welcomeDialog()->isVisible());
    for (auto* button : fresh.welcomeDialog()->findChildren<QPushButton*>())
        if (button->text() == "Restore from Backup\u2026")
            button->click();
    ASSERT_NE(fresh.restoreDialog(), nullptr);
    // Among the backups of this run's other workspaces, each row named after its workspace.
    const QStringList rows = fresh.restoreDialog()->rowTexts();
    const auto lost = std::find_if(rows.begin(), rows.end(), [](const QString& row) {
        return row.startsWith("lost \u00B7 ");
    });
    ASSERT_NE(lost, rows.end()) << rows.join(u'|').toStdString();
    fresh.restoreDialog()->list()->setCurrentRow(int(lost - rows.begin()));
    moreDialogs.answer(dir.path("found.fenn"));
    fresh.restoreDialog()->restoreButton()->click();
    FENN_ASSERT_EVENTUALLY(fresh.controller().state().workspaceLoaded);
    EXPECT_FALSE(fresh.welcomeDialog()->isVisible());
    EXPECT_EQ(fresh.controller().state().workspacePath, dir.path("found.fenn"));
    const auto chapter = store::loadChapter(fresh.store(), "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(chapter.has_value());
    EXPECT_NE(chapter->content.find("Only a backup is left"), std::string::npos);
    EXPECT_TRUE(fresh.close());
}

// A workspace found damaged offers its newest backup, which opens as a new file.
TEST_F(BackupsTest, ADamagedWorkspaceOffersItsNewestBackup)
{
    test::writeDamagedBook(dir.path("book.fenn"), 4);
    dialogs.answer(dir.path("book.fenn"));
    ASSERT_TRUE(window.controller().openWorkspace());
    window.backups().backUpNow();
    FENN_ASSERT_EVENTUALLY(backups().size() == 1 && !window.backups().busy());
    EXPECT_TRUE(window.close());
    test::zeroPageAt(dir.path("book.fenn"),
                     test::offsetOf(dir.path("book.fenn"), test::chapterMark(3)));

    test::ScriptedDialogs moreDialogs;
    MainWindow again(database, &moreDialogs);
    again.show();
    ASSERT_TRUE(again.controller().openNamedWorkspace(dir.path("book.fenn")));
    FENN_ASSERT_EVENTUALLY(again.damageDialog() && again.damageDialog()->isVisible());
    ASSERT_TRUE(again.damageDialog()->backupButton()->isVisible());
    moreDialogs.answer(dir.path("from-backup.fenn"));
    again.damageDialog()->backupButton()->click();
    FENN_ASSERT_EVENTUALLY(again.controller().state().workspacePath ==
                           dir.path("from-backup.fenn"));
    EXPECT_FALSE(again.controller().state().damaged);
    EXPECT_TRUE(again.close());
}

} // namespace
} // namespace fenn::shell
