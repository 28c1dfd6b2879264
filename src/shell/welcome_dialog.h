#pragma once

#include "modal_overlay.h"

class QBoxLayout;

namespace fenn::shell {

// The dialog every run starts with: "Open Existing" or "New Workspace". It cannot be dismissed:
// Escape and clicks outside it are ignored. Below 640 px of window width the buttons stack with
// "New Workspace" on top.
class WelcomeDialog : public ModalOverlay
{
    Q_OBJECT
public:
    explicit WelcomeDialog(QWidget* window);

signals:
    void newWorkspaceRequested();
    void openExistingRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeButtons();
    QBoxLayout* m_buttons;
};

} // namespace fenn::shell
