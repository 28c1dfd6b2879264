#include "editor/outside_undo_history.h"

#include <QAbstractUndoItem>
#include <QTextDocument>

namespace fenn::editor {
namespace {

// QTextDocument records nothing while it undoes or redoes a step, and offers no other way to
// change formats unrecorded without dropping its whole history. So the change is pushed as a
// step of its own whose undo runs the change, that step is undone at once, and then dropped.
class ChangeOnUndo : public QAbstractUndoItem
{
public:
    explicit ChangeOnUndo(const std::function<void()>& change) : m_change(change) {}
    void undo() override { m_change(); }
    void redo() override {}

private:
    const std::function<void()>& m_change;
};

} // namespace

void changeOutsideUndoHistory(QTextDocument& document, const std::function<void()>& change)
{
    if (!document.isUndoRedoEnabled()) {
        change();
        return;
    }
    document.appendUndoItem(new ChangeOnUndo(change));
    document.undo();
    document.clearUndoRedoStacks(QTextDocument::RedoStack);
}

} // namespace fenn::editor
