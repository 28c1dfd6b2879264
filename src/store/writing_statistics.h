#pragma once

#include "word_targets.h"
#include "workspace_tree.h"
#include "writing_days.h"
#include "writing_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fenn::store {

// The totals of the writing, item by item, in tree order: what the Statistics view and
// `fenn stats` show. A target of 0 means none. Characters are counted with spaces, and apart
// without them.
struct ChapterTotal
{
    std::string name;
    std::string slug;
    std::int64_t words = 0;
    std::int64_t target = 0;
    std::int64_t characters = 0;
    std::int64_t charactersWithoutSpaces = 0;
};

struct BookTotal
{
    std::string name;
    std::string slug;
    std::int64_t words = 0;
    std::int64_t target = 0;
    std::vector<ChapterTotal> chapters;
    std::int64_t characters = 0;
    std::int64_t charactersWithoutSpaces = 0;
};

struct SeriesTotal
{
    std::string name;
    std::string slug;
    std::int64_t words = 0;
    std::vector<BookTotal> books;
    std::int64_t characters = 0;
    std::int64_t charactersWithoutSpaces = 0;
};

struct WorkspaceTotals
{
    std::int64_t words = 0;
    std::vector<SeriesTotal> series;
    std::int64_t characters = 0;
    std::int64_t charactersWithoutSpaces = 0;
};

// The words and characters of every item of `tree`, summed from its chapters' counts; a chapter
// without one counts nothing (callers count such chapters from their text first).
WorkspaceTotals totalWords(const WorkspaceTree& tree, const ChapterWordCounts& counts,
                           const WordTargets& targets);

// A chapter by its three slugs.
struct ChapterSlugs
{
    std::string series;
    std::string book;
    std::string chapter;
    bool operator==(const ChapterSlugs&) const = default;
};

// The chapters of `tree` (only those of the book at `onlyBook` when it is given) that have no
// count.
std::vector<ChapterSlugs> uncountedChapters(const WorkspaceTree& tree,
                                            const ChapterWordCounts& counts,
                                            const std::string& onlyBook = {});

// The words of each of the `count` days that end with `last`, the oldest first.
std::vector<std::int64_t> wordsPerDay(const WritingDays& days, QDate last, int count);

} // namespace fenn::store
