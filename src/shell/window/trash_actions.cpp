/*
 * Turns the Trash dialog's signals into controller calls and puts a question before the two that
 * destroy data. askToDelete and askToEmpty each work out what would be lost, park the deletion in
 * m_onConfirmed and show the confirmation; its confirmed signal runs the parked call, and its
 * cancelled signal drops it. A restore needs no question.
 */
#include "trash_actions.h"

#include "host/logging.h"
#include "shell/dialogs/delete_confirmation.h"
#include "shell/dialogs/trash_dialog.h"
#include "shell/navigation/trash_texts.h"
#include "shell/navigation/workspace_controller.h"

#include <QTreeWidget>

namespace fenn::shell {

TrashActions::TrashActions(QWidget* window, WorkspaceController& controller)
    : QObject(window), m_controller(controller), m_dialog(new TrashDialog(window)),
      m_confirmation(new DeleteConfirmation(window))
{
    connect(m_dialog, &TrashDialog::dismissed, this, &TrashActions::close);
    connect(m_dialog, &TrashDialog::restoreRequested, this,
            [this](const workspace::TrashItem& item) {
                close();
                m_controller.restoreFromTrash(item.entry.id);
            });
    connect(m_dialog, &TrashDialog::deleteRequested, this, &TrashActions::askToDelete);
    connect(m_dialog, &TrashDialog::emptyRequested, this, &TrashActions::askToEmpty);
    connect(m_confirmation, &DeleteConfirmation::confirmed, this, [this] {
        // The handler is taken out before it runs, so one answer can run it once at most.
        if (const auto confirmed = std::exchange(m_onConfirmed, nullptr))
            confirmed();
        // Shows the list again from a new read, now without what was deleted.
        open();
    });
    connect(m_confirmation, &DeleteConfirmation::cancelled, this, [this] {
        m_onConfirmed = nullptr;
        m_dialog->list()->setFocus();
    });
}

void TrashActions::open()
{
    m_dialog->showItems(m_controller.trashItems(), QDateTime::currentDateTimeUtc());
}

bool TrashActions::isOpen() const
{
    return m_dialog->isVisible() || m_confirmation->isVisible();
}

// The question goes last, so that it ends up over the list.
void TrashActions::raise()
{
    if (m_dialog->isVisible())
        m_dialog->raise();
    if (m_confirmation->isVisible())
        m_confirmation->raise();
}

void TrashActions::close()
{
    m_confirmation->hide();
    // Without this a deletion nobody confirmed would stay parked after the list is gone.
    m_onConfirmed = nullptr;
    m_dialog->hide();
    emit closed();
}

void TrashActions::askToDelete(const workspace::TrashItem& item)
{
    const auto lost = m_controller.lossOfDeleting(item.entry.id);
    if (!lost) {
        host::reportActionFailure("workspace", "delete for good", lost.error());
        return;
    }
    // The id is copied because the handler runs after this call has returned, when the item
    // reference may no longer hold.
    const std::int64_t id = item.entry.id;
    m_onConfirmed = [this, id] { m_controller.deleteFromTrash(id); };
    m_confirmation->showFor(deleteForGoodTitle(QString::fromStdString(item.entry.name)),
                            deleteForGoodMessage(item.entry.item.kind, *lost),
                            "Delete Permanently");
}

void TrashActions::askToEmpty()
{
    // No id means the whole Trash.
    const auto lost = m_controller.lossOfDeleting(std::nullopt);
    if (!lost) {
        host::reportActionFailure("workspace", "empty trash", lost.error());
        return;
    }
    m_onConfirmed = [this] { m_controller.emptyTrash(); };
    m_confirmation->showFor(emptyTrashTitle(),
                            emptyTrashMessage(std::int64_t(m_dialog->items().size()), *lost),
                            "Empty Trash");
}

} // namespace fenn::shell
