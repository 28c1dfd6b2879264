/*
 * Gathers the writer's daily words, chapter word counts, targets and goals from the store and
 * works out totals, today's words and the goal streak. readWritingRecord loads, writingFigures
 * computes from what it is given, and readWritingFigures joins the two, counting in between the
 * chapters that have no count yet.
 */
#include "writing_figures.h"

#include "chapter_word_counts.h"

namespace fenn::workspace {

Result<WritingRecord> readWritingRecord(store::Store& store)
{
    // The first load that fails ends the reading, so a record is never half filled.
    auto days = store::loadWritingDays(store);
    if (!days)
        return fail(std::move(days.error()));
    auto counts = store::loadChapterWordCounts(store);
    if (!counts)
        return fail(std::move(counts.error()));
    auto targets = store::loadWordTargets(store);
    if (!targets)
        return fail(std::move(targets.error()));
    auto goals = store::loadWritingGoals(store);
    if (!goals)
        return fail(std::move(goals.error()));
    return WritingRecord{std::move(*days), std::move(*counts), std::move(*targets), *goals};
}

WritingFigures writingFigures(const store::WorkspaceTree& tree, const WritingRecord& record,
                              QDate today, std::int64_t unstoredToday)
{
    WritingFigures figures;
    figures.totals = store::totalWords(tree, record.counts, record.targets);
    figures.days = record.days;
    // Goes into the copy of the days, before today's words and the streak are taken from it, so
    // both include the unstored words.
    store::addWrittenWords(figures.days, today, unstoredToday);
    figures.goals = record.goals;
    figures.today = today;
    const auto written = figures.days.find(today);
    figures.todayWords = written == figures.days.end() ? 0 : written->second;
    figures.streak = store::goalStreak(figures.days, record.goals.daily, today);
    return figures;
}

Result<WritingFigures> readWritingFigures(store::Store& store, const store::WorkspaceTree& tree,
                                          QDate today)
{
    auto record = readWritingRecord(store);
    if (!record)
        return fail(std::move(record.error()));
    std::vector<UncountableChapter> uncountable;
    auto counted = countUncounted(store, tree, record->counts, {}, &uncountable);
    if (!counted)
        return fail(std::move(counted.error()));
    // Must come before writingFigures, which takes the totals from these counts.
    record->counts.merge(*counted);
    WritingFigures figures = writingFigures(tree, *record, today);
    figures.uncountable = std::move(uncountable);
    return figures;
}

} // namespace fenn::workspace
