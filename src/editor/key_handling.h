#pragma once

#include <Qt>

namespace fenn::editor {

// The keys with an effect of their own in the editor. Command is Qt's primary modifier
// (Qt::ControlModifier: Command on macOS, Control elsewhere); "Control" below is the physical
// Control key (Qt::MetaModifier on macOS), Option is Qt::AltModifier.
enum class KeyAction {
    None,         // not the editor's own: plain typing, caret movement and the standard text keys
    ToggleBold,   // Command+B
    ToggleItalic, // Command+I
    ToggleUnderline,    // Command+U
    InsertSceneBreak,   // Command+Shift+Return, Control+Shift+Return
    InsertHeading,      // Command+Shift+H, Control+Shift+H
    NewBlock,           // Return
    LineBreak,          // Shift+Return
    LineBreakBefore,    // Control+O: the caret stays before the break
    Tab,                // Tab, Shift+Tab
    DeletePreviousChar, // Backspace, Control+H
    DeleteNextChar,     // Delete, Control+D
    DeletePreviousWord, // Option+Backspace
    DeleteNextWord,     // Option+Delete
    DeleteToLineStart,  // Command+Backspace
    DeleteToLineEnd,    // Command+Delete, Control+K
    SelectAll,          // Command+A
    LeaveEditor,        // Escape
    Undo,               // Command+Z
    Redo,               // Command+Shift+Z
};

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers);

} // namespace fenn::editor
