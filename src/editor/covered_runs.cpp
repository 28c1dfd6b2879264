/*
 * Walks the blocks and text fragments under a cursor's selection and returns each fragment it
 * covers, clipped to the selected range.
 */
#include "editor/covered_runs.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace fenn::editor {

std::vector<CoveredRun> coveredRuns(const QTextCursor& cursor)
{
    std::vector<CoveredRun> runs;
    const QTextDocument& document = *cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Both bounds are document positions: a fragment at 4 of length 6 under a selection of
            // 7 to 20 gives [7, 10).
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from < to)
                runs.push_back({fragment, from, to});
        }
    }
    return runs;
}

} // namespace fenn::editor
