#pragma once

#include "shell/dialogs/modal_overlay.h"
#include "workspace/backup_catalog.h"

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace fenn::shell {

// "Restore from Backup…": the backups to choose from, newest first, each with its date and
// time, size and words (counted as they come; the list is shown at once), with the workspace's
// name when the backups of every workspace are listed. Restore asks for the chosen one; the
// dialog itself changes no file.
class RestoreDialog : public ModalOverlay
{
    Q_OBJECT
public:
    explicit RestoreDialog(QWidget* window);

    // Shows the dialog listing `backups`; `withNames` adds each one's workspace name.
    void showBackups(std::vector<workspace::BackupFile> backups, bool withNames);
    // The words of the backup at `path`, or -1 when it cannot be read.
    void setWords(const std::string& path, std::int64_t words);

    QListWidget* list() const { return m_list; }
    QPushButton* restoreButton() const { return m_restore; }
    // The text of each row, in order.
    QStringList rowTexts() const;

signals:
    void restoreRequested(const std::string& path);

private:
    void showRow(int row);

    struct Row
    {
        workspace::BackupFile file;
        std::int64_t words = -2; // -2: still being counted
    };
    std::vector<Row> m_rows;
    bool m_withNames = false;
    QLabel* m_empty;
    QListWidget* m_list;
    QPushButton* m_restore;
};

// "Wednesday, 16 December 2026, 14:02", when the backup was made, in the system's language.
QString backupTimeText(const workspace::BackupFile& file);
// backupTimeText, then " · 1.2 MB · 85,123 words".
QString backupRowText(const workspace::BackupFile& file, std::int64_t words, bool withName);

} // namespace fenn::shell
