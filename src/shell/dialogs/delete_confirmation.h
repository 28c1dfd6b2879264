#pragma once

#include "modal_overlay.h"

class QLabel;
class QPushButton;

namespace fenn::shell {

// Asks before something is deleted: an item moved to the Trash, or taken out of it for good.
// The confirming button (in the danger colour) emits confirmed(); "Cancel", the default, and
// Escape emit cancelled(). Shown for one request at a time.
class DeleteConfirmation : public ModalOverlay
{
    Q_OBJECT
public:
    explicit DeleteConfirmation(QWidget* window);

    // Shows the question, what goes with it, and the confirming button's text; Return cancels.
    void showFor(const QString& title, const QString& message, const QString& confirmText);
    QString titleText() const;
    QString messageText() const;
    QPushButton* confirmButton() const { return m_confirm; }

signals:
    void confirmed();
    void cancelled();

private:
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};

} // namespace fenn::shell
