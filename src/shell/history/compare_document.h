#pragma once

#include "document/chapter_comparison.h"
#include "editor/surface_style.h"

#include <QString>
#include <vector>

class QTextDocument;

namespace fenn::shell {

// Where one change lies in a compare document: a stretch of changed words with the white space
// between them (running on through paragraphs changed at their start), a joining or splitting
// break, or a moved paragraph.
struct ChangeSpan
{
    int begin = 0;
    int end = 0;
    bool operator==(const ChangeSpan&) const = default;
};

// Writes the comparison into `document`, replacing its content, in the page's manuscript look:
// removed text struck through in muted red, added text underlined in the accent colour, a moved
// paragraph on a faint wash with a note, a joining or splitting break as a marked pilcrow. Returns
// the changes in document order.
std::vector<ChangeSpan> writeComparison(const document::ChapterComparison& comparison,
                                        QTextDocument& document,
                                        const editor::SurfaceMetrics& metrics);

// The snapshot's own text in [from, to) of a document written by writeComparison: its unchanged
// and removed text, a line per snapshot paragraph, without added text, marks and notes.
QString snapshotText(const QTextDocument& document, int from, int to);

} // namespace fenn::shell
