#pragma once

#include "store_access.h"
#include "writing_days.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace fenn::store {

// The workspace's record of the writing, kept in its metadata table: the words written per day,
// one compact record per month ("writing-days:2025-03" holding {"2025-03-01":812,...}), so that a
// save rewrites one small record however long the history; and each chapter's word count as last
// saved ("chapter-words:" and the chapter's path), so that totals need no chapter text read.

inline constexpr const char* kWritingDaysPrefix = "writing-days:";
inline constexpr const char* kChapterWordsPrefix = "chapter-words:";

// The key of the month record that holds `day` ("writing-days:2025-03").
[[nodiscard]] std::string writingDaysKey(QDate day);

// What a save by the writer adds to the record.
struct WrittenWords
{
    std::int64_t chapterWords = 0; // the chapter's words now
    std::int64_t written = 0;      // net words written since its text was last stored
    QDate day;                     // the writer's day of the save (writingDay)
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

// Word counts by chapter path, as last kept.
using ChapterWordCounts = std::unordered_map<std::string, std::int64_t>;

// Every kept count; one that is not a whole number is left out (the chapter is counted again).
[[nodiscard]] Result<ChapterWordCounts> loadChapterWordCounts(Store& store);

// Keeps counts made from chapters' stored text, all in one transaction.
[[nodiscard]] VoidResult keepChapterWordCounts(Store& store, const ChapterWordCounts& counts);

// Inside the caller's transaction: drops the chapter's kept count, for a change of its text
// that no writer's save counted (a restored snapshot); it is counted afresh when next needed.
[[nodiscard]] VoidResult forgetChapterWordCount(Store& store, const std::string& chapterPath);

} // namespace fenn::store
