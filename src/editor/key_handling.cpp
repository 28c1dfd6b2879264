/*
 * Maps a key and its modifiers to a KeyAction through fixed tables, without touching the editor or
 * keeping state. Return and letters have helpers of their own, and the remaining keys are decided
 * in keyAction. Modifiers are mostly compared for equality, so an extra one held down usually
 * gives KeyAction::None.
 */
#include "editor/key_handling.h"

namespace fenn::editor {
namespace {

// On macOS Qt reports Command as ControlModifier and the Control key as MetaModifier, so the two
// constants differ there. Elsewhere both mean Ctrl, and code testing one and then the other sees
// the same keys twice.
constexpr Qt::KeyboardModifiers kCommand = Qt::ControlModifier;
#ifdef Q_OS_MACOS
constexpr Qt::KeyboardModifiers kControl = Qt::MetaModifier;
#else
constexpr Qt::KeyboardModifiers kControl = Qt::ControlModifier;
#endif
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kOption = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

KeyAction returnAction(Qt::KeyboardModifiers modifiers)
{
    if (modifiers == (kCommand | kShift) || modifiers == (kControl | kShift))
        return KeyAction::InsertSceneBreak;
    if (modifiers == kNone)
        return KeyAction::NewBlock;
    if (modifiers == kShift)
        return KeyAction::LineBreak;
    return KeyAction::None;
}

KeyAction letterAction(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers == (kCommand | kShift) || modifiers == (kControl | kShift)) {
        if (key == Qt::Key_H)
            return KeyAction::InsertHeading;
        // Redo needs the Command form: on macOS Control+Shift+H inserts a heading, but
        // Control+Shift+Z gives None.
        if (key == Qt::Key_Z && modifiers == (kCommand | kShift))
            return KeyAction::Redo;
        return KeyAction::None;
    }
    if (modifiers == kCommand) {
        switch (key) {
        case Qt::Key_B:
            return KeyAction::ToggleBold;
        case Qt::Key_I:
            return KeyAction::ToggleItalic;
        case Qt::Key_U:
            return KeyAction::ToggleUnderline;
        case Qt::Key_A:
            return KeyAction::SelectAll;
        case Qt::Key_Z:
            return KeyAction::Undo;
        default:
            break;
        }
    }
    // Where both constants mean Ctrl, this is reached after the switch above found no match, so
    // Ctrl+B stays bold and Ctrl+K deletes to the line end. A letter added to both switches would
    // be taken by the first one there.
    if (modifiers == kControl) {
        switch (key) {
        case Qt::Key_O:
            return KeyAction::LineBreakBefore;
        case Qt::Key_H:
            return KeyAction::DeletePreviousChar;
        case Qt::Key_D:
            return KeyAction::DeleteNextChar;
        case Qt::Key_K:
            return KeyAction::DeleteToLineEnd;
        default:
            break;
        }
    }
    return KeyAction::None;
}

} // namespace

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad keys carry this flag; without removing it, the keypad's Enter would equal none of the
    // combinations tested below.
    modifiers &= ~Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return returnAction(modifiers);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Qt usually reports Shift+Tab as Key_Backtab with Shift held, so Shift is ignored and
        // both directions give the same action.
        return (modifiers & ~kShift) == kNone ? KeyAction::Tab : KeyAction::None;
    case Qt::Key_Backspace:
        // Shift is accepted here, so Shift+Backspace deletes like Backspace, whereas Shift+Delete
        // below gives None.
        if (modifiers == kNone || modifiers == kShift)
            return KeyAction::DeletePreviousChar;
        if (modifiers == kOption)
            return KeyAction::DeletePreviousWord;
        return modifiers == kCommand ? KeyAction::DeleteToLineStart : KeyAction::None;
    case Qt::Key_Delete:
        if (modifiers == kNone)
            return KeyAction::DeleteNextChar;
        if (modifiers == kOption)
            return KeyAction::DeleteNextWord;
        return modifiers == kCommand ? KeyAction::DeleteToLineEnd : KeyAction::None;
    case Qt::Key_Escape:
        return modifiers == kNone ? KeyAction::LeaveEditor : KeyAction::None;
    default:
        return letterAction(key, modifiers);
    }
}

} // namespace fenn::editor
