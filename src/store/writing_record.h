#pragma once

#include "store_access.h"
#include "writing_days.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace fenn::store {

// The workspace's record of the writing, kept in its metadata table: the words written per day,
// one compact record per month ("writing-days:2025-03" holding {"2025-03-01":812,...}), so that a
// save rewrites one small record however long the history; and each chapter's words and
// characters as last saved ("chapter-words:" and the chapter's path, holding "812 4519 3720":
// words, characters, characters without spaces), so that totals need no chapter text read.

inline constexpr const char* kWritingDaysPrefix = "writing-days:";
inline constexpr const char* kChapterWordsPrefix = "chapter-words:";

// The key of the month record that holds `day` ("writing-days:2025-03").
[[nodiscard]] std::string writingDaysKey(QDate day);

// A chapter's words and characters (spaces among them, and without them), counted by the
// document library's one rule.
struct ChapterCount
{
    std::int64_t words = 0;
    std::int64_t characters = 0;
    std::int64_t charactersWithoutSpaces = 0;
    bool operator==(const ChapterCount&) const = default;
};

// What a save by the writer adds to the record.
struct WrittenWords
{
    ChapterCount chapter;     // the chapter's counts now
    std::int64_t written = 0; // net words written since its text was last stored
    QDate day;                // the writer's day of the save (writingDay)
};

// Writes the chapter's text as saveChapterContent does and, in the same transaction, keeps its
// word count and adds `written` to the words of `day`. Whether a chapter was written: one that no
// longer exists changes nothing. A damaged month record never stops a save: its readable days
// go on, the text it had is kept under "writing-days-damaged:" and the UTC time, and the log
// names the flaws.
[[nodiscard]] Result<bool> saveWrittenChapter(Store& store, const std::string& seriesSlug,
                                              const std::string& bookSlug,
                                              const std::string& chapterSlug,
                                              const std::string& storedText,
                                              const WrittenWords& written);

// The readable days of all month records (none before the first word is written); flaws are
// logged and the stored text is left as it is.
[[nodiscard]] Result<WritingDays> loadWritingDays(Store& store);

// Counts by chapter path, as last kept.
using ChapterWordCounts = std::unordered_map<std::string, ChapterCount>;

// Every kept count. One that is not three whole numbers is left out, so its chapter is counted
// again: a damaged one, and every count kept by programs that counted words by an earlier rule
// (they kept the words alone, and went on doing so after a newer program had counted), which is
// how those are counted afresh once while the writer's days keep what they recorded.
[[nodiscard]] Result<ChapterWordCounts> loadChapterWordCounts(Store& store);

// Keeps counts made from chapters' stored text, all in one transaction.
[[nodiscard]] VoidResult keepChapterWordCounts(Store& store, const ChapterWordCounts& counts);

// Inside the caller's transaction: drops the chapter's kept count, for a change of its text
// that no writer's save counted (a restored snapshot); it is counted afresh when next needed.
[[nodiscard]] VoidResult forgetChapterWordCount(Store& store, const std::string& chapterPath);

} // namespace fenn::store
