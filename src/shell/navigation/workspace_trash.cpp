// The Trash's actions of the WorkspaceController: Undo of a delete, and the Trash list's restore,
// delete for good and emptying.

#include "host/logging.h"
#include "store/trash.h"
#include "trash_texts.h"
#include "workspace_controller.h"

namespace fenn::shell {

namespace {

void logFailure(const char* action, const std::string& error)
{
    host::reportActionFailure("workspace", action, error);
}

// The selection that shows a restored item: a chapter itself, a book or series with its first
// book and chapter.
Selection selectionOf(const store::WorkspaceTree& tree, const store::ItemAddress& item)
{
    switch (item.kind) {
    case store::ItemKind::Series:
        return selectSeries(tree, item.series);
    case store::ItemKind::Book:
        return selectBook(tree, {item.series, {}, {}}, item.book);
    case store::ItemKind::Chapter:
        break;
    }
    return {item.series, item.book, item.chapter};
}

// The Trash's entry `id`, if it holds one (a failure to read is logged and reads as none).
std::optional<store::TrashEntry> trashEntry(store::Store& store, std::int64_t id)
{
    auto entries = store::listTrash(store);
    if (!entries) {
        logFailure("trash", entries.error().message);
        return std::nullopt;
    }
    const auto entry = std::ranges::find(*entries, id, &store::TrashEntry::id);
    return entry == entries->end() ? std::nullopt : std::optional(std::move(*entry));
}

} // namespace

void WorkspaceController::expireUndo(std::optional<std::int64_t> id)
{
    if (!m_undoable || (id && m_undoable->trashId != *id))
        return;
    m_undoable.reset();
    emit undoExpired();
}

void WorkspaceController::undoDelete()
{
    if (!m_undoable)
        return;
    const Undoable undoable = *m_undoable;
    expireUndo();
    auto restored = store::restoreFromTrash(m_store, undoable.trashId);
    if (!restored) {
        reportFailure("undo delete", FileAction::Restore, undoable.name, restored.error());
        emit changed();
        return;
    }
    m_state.workspaceTree = std::move(restored->tree);
    setSelection(undoable.selection);
}

std::vector<workspace::TrashItem> WorkspaceController::trashItems()
{
    auto items = workspace::listTrashItems(m_store);
    if (!items)
        logFailure("trash", items.error().message);
    return items.value_or(std::vector<workspace::TrashItem>{});
}

std::int64_t WorkspaceController::trashCount()
{
    auto count = store::trashCount(m_store);
    if (!count)
        logFailure("trash", count.error().message);
    return count.value_or(0);
}

void WorkspaceController::restoreFromTrash(std::int64_t id)
{
    const auto entry = trashEntry(m_store, id);
    const QString name = entry ? QString::fromStdString(entry->name) : QString();
    auto restored = store::restoreFromTrash(m_store, id);
    if (!restored) {
        reportFailure("restore", FileAction::Restore, name, restored.error());
        emit changed();
        return;
    }
    expireUndo(id);
    m_state.workspaceTree = std::move(restored->tree);
    setSelection(selectionOf(m_state.workspaceTree, restored->item));
    emit noticeRequested(restoredText(name), false);
}

Result<workspace::WordsInChapters>
WorkspaceController::lossOfDeleting(std::optional<std::int64_t> id)
{
    return workspace::lossOfDeleting(m_store, id);
}

void WorkspaceController::deleteFromTrash(std::int64_t id)
{
    if (auto deleted = store::deleteFromTrash(m_store, id); !deleted) {
        reportFailure("delete for good", FileAction::Delete, {}, deleted.error());
        return;
    }
    // The entry Undo would put back may have been inside the one deleted.
    if (m_undoable && !trashEntry(m_store, m_undoable->trashId))
        expireUndo();
    emit trashChanged();
    emit changed();
}

void WorkspaceController::emptyTrash()
{
    if (auto emptied = store::emptyTrash(m_store); !emptied) {
        reportFailure("empty trash", FileAction::EmptyTrash, {}, emptied.error());
        return;
    }
    expireUndo();
    emit trashChanged();
    emit changed();
}

} // namespace fenn::shell
