#pragma once

#include "modal_overlay.h"

class QBoxLayout;
class QLabel;

namespace fenn::shell {

// The dialog every run starts with: "Open Existing" or "New Workspace", and below them "Restore
// from Backup…" for a book whose file is lost or damaged. It cannot be dismissed:
// Escape and clicks outside it are ignored. Below 640 px of window width the buttons stack with
// "New Workspace" on top. While no workspace is open, what went wrong with the last attempt is
// told inside it, in the warning colour.
class WelcomeDialog : public ModalOverlay
{
    Q_OBJECT
public:
    explicit WelcomeDialog(QWidget* window);

    // Shows `text` under the description; the empty text removes it.
    void setFailure(const QString& text);
    QString failure() const;

signals:
    void newWorkspaceRequested();
    void openExistingRequested();
    void restoreRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeButtons();
    QBoxLayout* m_buttons;
    QLabel* m_failure;
};

} // namespace fenn::shell
