#pragma once

#include "workspace/backup_settings.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fenn::shell {

// The settings dialog's Backups pane: whether automatic backups are made and in which folder
// (settings of this installation, not of the workspace), "Back Up Now" and "Show Backups". It draws
// and forwards: every change is asked for through its signals.
class BackupsPane : public QWidget
{
    Q_OBJECT
public:
    BackupsPane();

    void setSettings(const workspace::BackupSettings& settings);
    // The newest backup of the open workspace, or the empty text.
    void setNewestBackup(const QString& text);

    QPushButton* enabledToggle() const { return m_enabled; }
    QLineEdit* folderField() const { return m_folder; }
    QPushButton* backUpNowButton() const { return m_backUpNow; }
    QLabel* newestBackupLabel() const { return m_newest; }

signals:
    void settingsEdited(const fenn::workspace::BackupSettings& settings);
    void chooseFolderRequested();
    void backUpNowRequested();
    void showBackupsRequested();

private:
    void edit(const std::function<void(workspace::BackupSettings&)>& change);

    workspace::BackupSettings m_settings;
    QPushButton* m_enabled;
    QLineEdit* m_folder;
    QPushButton* m_backUpNow;
    QLabel* m_newest;
};

} // namespace fenn::shell
