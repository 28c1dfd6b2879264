#pragma once

#include "modal_overlay.h"
#include "workspace/trash_contents.h"

#include <QDateTime>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace fenn::shell {

// The Trash: what it holds, newest first, a row each with its kind, name, where it was, its words
// and when it was deleted; "Restore" and "Delete Permanently…" for the selected row and "Empty
// Trash…" for all. It draws and forwards: each button emits its request with the row's entry,
// and the owner asks first where that is due. ×, Escape and the backdrop emit dismissed().
class TrashDialog : public ModalOverlay
{
    Q_OBJECT
public:
    explicit TrashDialog(QWidget* window);

    // Shows `items` (the first selected) with their deletion times as seen from `now`.
    void showItems(std::vector<workspace::TrashItem> items, const QDateTime& now);
    const std::vector<workspace::TrashItem>& items() const { return m_items; }
    // The entry of the selected row, if one is.
    std::optional<workspace::TrashItem> selectedItem() const;

    QTreeWidget* list() const { return m_list; }
    QLabel* emptyNote() const { return m_emptyNote; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* emptyButton() const { return m_empty; }

signals:
    void restoreRequested(const fenn::workspace::TrashItem& item);
    void deleteRequested(const fenn::workspace::TrashItem& item);
    void emptyRequested();
    void dismissed();

private:
    void updateButtons();

    std::vector<workspace::TrashItem> m_items;
    QTreeWidget* m_list;
    QLabel* m_emptyNote;
    QPushButton* m_restore;
    QPushButton* m_delete;
    QPushButton* m_empty;
};

} // namespace fenn::shell
