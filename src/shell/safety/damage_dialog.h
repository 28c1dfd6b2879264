#pragma once

#include "shell/dialogs/modal_overlay.h"

class QLabel;
class QPushButton;

namespace fenn::shell {

// Says in plain words that the open workspace is damaged and that nothing more is written into
// it, and offers the ways out: the newest backup, or a new file with what can still be read.
// Closing it (the button, Escape) leaves the workspace open to read.
class DamageDialog : public ModalOverlay
{
    Q_OBJECT
public:
    explicit DamageDialog(QWidget* window);

    // Shows the dialog for the workspace file named `fileName`; "Open Newest Backup…" only when
    // there is a backup.
    void showFor(const QString& fileName, bool hasBackup);
    QString messageText() const;
    QPushButton* recoverButton() const { return m_recover; }
    QPushButton* backupButton() const { return m_backup; }

signals:
    void recoverRequested();
    void newestBackupRequested();

private:
    QLabel* m_message;
    QPushButton* m_recover;
    QPushButton* m_backup;
};

} // namespace fenn::shell
