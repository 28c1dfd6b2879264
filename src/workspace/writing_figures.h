#pragma once

#include "chapter_word_counts.h"
#include "host/result.h"
#include "store/store_access.h"
#include "store/word_targets.h"
#include "store/workspace_tree.h"
#include "store/writing_days.h"
#include "store/writing_record.h"
#include "store/writing_statistics.h"

#include <QDate>
#include <cstdint>
#include <vector>

namespace fenn::workspace {

// The workspace's record of the writing as its metadata keeps it: the words of each day, each
// chapter's kept word count, the books' and chapters' targets and the daily and session goals.
struct WritingRecord
{
    store::WritingDays days;
    store::ChapterWordCounts counts;
    store::WordTargets targets;
    store::WritingGoals goals;
};

// The writing statistics as the Statistics view and `fenn stats` show them, for one day: the
// words of the workspace and of each series, book and chapter with their targets, the words of
// every day (for whatever span a caller shows), the goals, today's words and the streak of days
// meeting the daily goal.
struct WritingFigures
{
    store::WorkspaceTotals totals;
    store::WritingDays days;
    store::WritingGoals goals;
    QDate today;
    std::int64_t todayWords = 0;
    int streak = 0;
    // The chapters readWritingFigures could not count (their text, or their row, cannot be read):
    // each counts 0.
    std::vector<UncountableChapter> uncountable = {};
};

// The whole record, or the first failure to read a part of it.
[[nodiscard]] Result<WritingRecord> readWritingRecord(store::Store& store);

// The figures of `record` over `tree` on `today`. `unstoredToday` is words written today that the
// record does not hold yet (typing not saved), negative when more was deleted; with them today
// never goes below zero, as a save would leave it. A chapter without a count counts nothing, so
// callers count such chapters first (countUncounted).
[[nodiscard]] WritingFigures writingFigures(const store::WorkspaceTree& tree,
                                            const WritingRecord& record, QDate today,
                                            std::int64_t unstoredToday = 0);

// The figures of the workspace open in `store` as stored, chapters never counted counted from
// their text (one whose text no reader understands, or whose row the file cannot give, counts 0
// and is listed in `uncountable`). Writes nothing: the counts made are not kept. Fails when the
// record cannot be read from the store, or a chapter of `tree` is not stored.
[[nodiscard]] Result<WritingFigures>
readWritingFigures(store::Store& store, const store::WorkspaceTree& tree, QDate today);

} // namespace fenn::workspace
