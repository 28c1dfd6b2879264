#pragma once

#include "editor/surface_style.h"

class QTextCharFormat;
class QTextCursor;

namespace fenn::editor {

// What the editing keys do to the document, as edits over a QTextCursor. Each function is one
// change; the caller decides which undo step it belongs to (see UndoGrouping).

// The format of a new text or tab leaf at the caret: the caret's run properties with the
// format bits `activeBits`, without what belongs to one stored leaf only (its serial, detail,
// mode and literal character).
QTextCharFormat leafFormatAtCaret(const QTextCursor& cursor, int activeBits);

// Return: deletes a selected range, then starts a new block at the caret. A paragraph is split
// and the new paragraph keeps alignment and direction and takes `activeBits` as its typing
// format. In a heading: at its end or when empty, an empty paragraph follows; inside its text it
// is split into two headings of its tag; at the start of a non-empty heading an empty paragraph
// takes its place and the text moves into a heading below. The caret ends in the new block.
void insertNewBlock(QTextCursor& cursor, int activeBits, const SurfaceMetrics& metrics);

// A line break leaf at the caret (a selected range is deleted first). With `caretAfter` false the
// caret stays before it.
void insertLineBreak(QTextCursor& cursor, bool caretAfter);

// Deletes a selected range and inserts one tab leaf carrying `activeBits`; the caret follows it.
void insertTabLeaf(QTextCursor& cursor, int activeBits);

// Backspace with nothing selected and the caret at the very start of a block. Lowers a positive
// indent by one; otherwise joins the block onto the one before; in the first block, an empty
// heading becomes a paragraph and a paragraph without visible text is removed when another block
// follows. Returns false when the caret is not at a block start or a range is selected.
bool backspaceAtBlockStart(QTextCursor& cursor, const SurfaceMetrics& metrics);

// The deletions of the Backspace and Delete family. A selected range is always what is deleted.
enum class Deletion {
    PreviousChar,
    NextChar,
    PreviousWord,
    NextWord,
    ToLineStart,
    ToLineEnd,
};
void deleteText(QTextCursor& cursor, Deletion deletion, const SurfaceMetrics& metrics);

} // namespace fenn::editor
