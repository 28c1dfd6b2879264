#pragma once

#include "document/chapter_document.h"
#include "editor/surface_style.h"

class QTextCursor;

namespace fenn::editor {

// The editor's commands as edits over a QTextCursor, each one undo step. They need a caret or a
// range; the editor does not call them while nothing is selected.

// On a range: sets the bit on every covered run when the first covered run lacks it, clears it
// otherwise, and does the same to the typing format of the covered blocks; a range covering no run
// flips it in those blocks' typing format. Returns the active format after the change. At a caret
// nothing changes in the document and the caret's active format with the bit flipped is returned.
int toggleFormatBit(QTextCursor& cursor, int bit, int activeBits);

// Sets the alignment of every block holding part of the selection.
void setBlockAlignment(QTextCursor& cursor, document::Alignment alignment,
                       const SurfaceMetrics& metrics);

// Splits the block at the caret and puts a scene break ("* * *" centred) or an empty level-2
// heading between the two parts; a block that had no visible text before is replaced instead of
// split. The caret ends after the moved text (scene break) or in the heading.
void insertSceneBreak(QTextCursor& cursor, const SurfaceMetrics& metrics);
void insertHeading(QTextCursor& cursor, const SurfaceMetrics& metrics);

} // namespace fenn::editor
