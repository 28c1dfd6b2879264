/*
 * Sorts an event into an InputKind by its type and, for keys, by shortcut first, then by key, then
 * by the text it would type. It changes nothing and keeps no state.
 */
#include "editor/input_kind.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace fenn::editor {
namespace {

InputKind classifyKey(const QKeyEvent& key)
{
    // Shortcuts are matched before the modifier test further down, which would otherwise class
    // Ctrl+V as Other.
    if (key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo))
        return InputKind::History;
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut))
        return InputKind::EditText;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return InputKind::NewLine;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return InputKind::EditText;
    default:
        break;
    }
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier;
    const QString text = key.text();
    // Tab isn't printable but does enter text, so it is let through; other control characters,
    // like Escape's, are not.
    if (text.isEmpty() || (key.modifiers() & commands) ||
        (!text.at(0).isPrint() && text.at(0) != u'\t'))
        return InputKind::Other;
    return InputKind::EditText;
}

} // namespace

InputKind classifyInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
        return classifyKey(static_cast<const QKeyEvent&>(event));
    case QEvent::InputMethod: {
        const auto& input = static_cast<const QInputMethodEvent&>(event);
        // An event with nothing to commit or replace merely updates the composition in progress,
        // so it doesn't count as an edit.
        return input.commitString().isEmpty() && input.replacementLength() == 0
                   ? InputKind::Other
                   : InputKind::EditText;
    }
    case QEvent::Drop:
        return InputKind::EditText;
    default:
        return InputKind::Other;
    }
}

} // namespace fenn::editor
