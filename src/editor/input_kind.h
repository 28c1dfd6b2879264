#pragma once

class QEvent;

namespace fenn::editor {

// What an input event is about to do to the text, judged before the editor applies it.
enum class InputKind {
    Other,    // moves, clicks, shortcuts that do not edit
    EditText, // typing, deleting, pasting, cutting, dropping, committed composition
    NewLine,  // a new paragraph or a line break
    History,  // undo or redo
};

InputKind classifyInput(const QEvent& event);

} // namespace fenn::editor
