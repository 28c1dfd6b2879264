#pragma once

#include "modal_overlay.h"
#include "shell/navigation/item_requests.h"

class QLabel;

namespace fenn::shell {

// Asks before an item is deleted. "Delete" emits confirmed(); "Cancel" and Escape emit
// cancelled(). A permanent part of the workspace view, shown for one request at a time.
class DeleteConfirmation : public ModalOverlay
{
    Q_OBJECT
public:
    explicit DeleteConfirmation(QWidget* window);

    void showFor(ItemType type, const QString& name);
    QString titleText() const;
    QString messageText() const;

signals:
    void confirmed();
    void cancelled();

private:
    QLabel* m_title;
    QLabel* m_message;
};

} // namespace fenn::shell
