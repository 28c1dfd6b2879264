#pragma once

#include <QTextFragment>

#include <vector>

class QTextCursor;

namespace fenn::editor {

// The part [from, to) of one run of equal format that a selection covers.
struct CoveredRun
{
    QTextFragment fragment;
    int from = 0;
    int to = 0;
};

// Every run the selection covers by at least one character, in document order; runs it only
// touches at an edge are left out.
std::vector<CoveredRun> coveredRuns(const QTextCursor& cursor);

} // namespace fenn::editor
