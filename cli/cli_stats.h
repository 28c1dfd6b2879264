#pragma once

#include "host/result.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"

#include <QDate>
#include <string>
#include <vector>

namespace fenn::cli {

// The writing statistics of the open workspace, read without writing anything: the words of the
// workspace and of each series, book and chapter with their targets, the daily goal, today's
// words and the streak of days meeting the goal, and the words of the 30 days that end `today`.
// Chapters never counted are counted from their stored text. As lines of text, or as one JSON
// object when `json` is set.
struct Statistics
{
    std::string text;
    // "Series › Book › Chapter (reason)" of each chapter whose stored text could not be read to
    // count it: it counts 0 words.
    std::vector<std::string> uncountable;
};
[[nodiscard]] Result<Statistics>
writingStatistics(store::Store& store, const store::WorkspaceTree& tree, QDate today, bool json);

} // namespace fenn::cli
