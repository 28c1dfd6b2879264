#pragma once

#include "editor/document/chapter_document.h"
#include "editor/surface_style.h"

class QTextDocument;

namespace fenn::editor {

// The lossless mapping between a stored chapter document and the live QTextDocument the editor
// edits. What Qt has no field for is kept in the properties of text_properties.h. A document read
// back gives the document shown, in the editor's normal form: no empty text leaves, and
// neighbouring mergeable text leaves of equal format, style, detail and mode joined.

// Replaces the whole content of `document` with `chapter`, laid out for `metrics`. The caller
// decides what becomes of the undo history.
void showChapter(const ChapterDocument& chapter, QTextDocument& document, const SurfaceMetrics& metrics);

ChapterDocument readChapter(const QTextDocument& document);

} // namespace fenn::editor
