#pragma once

#include "document/chapter_document.h"
#include "editor/surface_style.h"

class QTextCursor;
class QTextDocument;
class QTextBlockFormat;
class QTextCharFormat;

namespace fenn::editor {

// The lossless mapping between a stored chapter document and the live QTextDocument the editor
// edits. What Qt has no field for is kept in the properties of text_properties.h. A document read
// back gives the document shown, in the editor's normal form: no empty text leaves, and
// neighbouring mergeable text leaves of equal format, style, detail and mode joined.

// Replaces the whole content of `document` with `chapter`, laid out for `metrics`. The caller
// decides what becomes of the undo history.
void showChapter(const document::ChapterDocument& chapter, QTextDocument& document,
                 const SurfaceMetrics& metrics);

document::ChapterDocument readChapter(const QTextDocument& document);

// The blocks holding part of [from, to), each with only the leaves, or parts of text leaves, that
// lie in that range (an empty block in the range is read whole).
std::vector<document::Block> readBlocks(const QTextDocument& document, int from, int to);

// The live block format showing `block`, and the typing format an empty such block starts with.
QTextBlockFormat storedBlockFormat(const document::Block& block, const SurfaceMetrics& metrics,
                                   int rootDirection);
QTextCharFormat typingFormat(const document::Block& block);

// Inserts the leaves of `block` at the cursor, which ends after them.
void insertLeaves(QTextCursor& cursor, const document::Block& block);

} // namespace fenn::editor
