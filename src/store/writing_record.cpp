/*
 * Keeps the writing record in the workspace's metadata: a month record of words per day and one
 * count per chapter. A save stores the chapter's text, then its count, then the day's words, all
 * within one transaction. Changing a month means reading it whole, adding to one day and writing
 * it whole again. Damage is treated differently by use: a change first copies the damaged text to
 * another key, while loading only logs it and skips the bad entries.
 */
#include "writing_record.h"

#include "chapter_content.h"
#include "host/logging.h"
#include "item_path.h"
#include "metadata.h"
#include "sql_rows.h"
#include "store_transaction.h"

#include <charconv>
#include <fmt/format.h>

namespace fenn::store {

namespace {

// Does not begin with "writing-days:", as a hyphen stands where that prefix has its colon, so
// loadWritingDays does not ask for these kept texts.
constexpr const char* kDamagedDaysPrefix = "writing-days-damaged:";

std::shared_ptr<spdlog::logger> recordLog()
{
    return host::moduleLogger("fenn_store::writing_record");
}

// The days of the month record of `day`, for a change of it: the flaws of a damaged one are
// logged and its text kept under a key of its own before its readable days are written back.
Result<WritingDays> monthForChange(Store& store, QDate day)
{
    const std::string key = writingDaysKey(day);
    auto stored = getMetadata(store, key);
    if (!stored)
        return fail(std::move(stored.error()));
    // The first words of a month start from an empty record, which addToDay then stores.
    if (!*stored)
        return WritingDays{};
    ReadWritingDays read = parseWritingDays(**stored);
    if (read.problems.empty())
        return std::move(read.days);
    const std::string keptUnder =
        kDamagedDaysPrefix +
        QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    for (const std::string& problem : read.problems)
        recordLog()->warn("writing record {} damaged, {}; its text is kept under \"{}\"", key,
                          problem, keptUnder);
    // This must succeed before the days are returned, because addToDay then overwrites the month's
    // key with the readable days only; on failure the change ends here with the month record not
    // yet rewritten.
    if (auto kept = setMetadata(store, keptUnder, **stored); !kept)
        return fail(std::move(kept.error()));
    return std::move(read.days);
}

VoidResult addToDay(Store& store, QDate day, std::int64_t words)
{
    auto month = monthForChange(store, day);
    if (!month)
        return fail(std::move(month.error()));
    addWrittenWords(*month, day, words);
    return setMetadata(store, writingDaysKey(day), serializeWritingDays(*month));
}

VoidResult keepCount(Store& store, const std::string& path, const ChapterCount& count)
{
    return setMetadata(
        store, kChapterWordsPrefix + path,
        fmt::format("{} {} {}", count.words, count.characters, count.charactersWithoutSpaces));
}

// "812 4519 3720" read back; nothing for any other text.
std::optional<ChapterCount> keptCountOf(const std::string& value)
{
    std::int64_t numbers[3] = {};
    const char* at = value.data();
    const char* const end = at + value.size();
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        // Exactly one space must stand between numbers, since from_chars skips none itself. "812"
        // alone ends here on the second round, as no text is left.
        if (i > 0 && (at == end || *at++ != ' '))
            return std::nullopt;
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        // from_chars accepts a minus sign, so negatives need their own test; a number too large
        // for 64 bits comes back as an error.
        if (error != std::errc() || numbers[i] < 0)
            return std::nullopt;
        at = next;
    }
    // Text left after the third number, even a single space, makes the whole value unreadable.
    if (at != end)
        return std::nullopt;
    return ChapterCount{numbers[0], numbers[1], numbers[2]};
}

} // namespace

std::string writingDaysKey(QDate day)
{
    return kWritingDaysPrefix + day.toString(QStringLiteral("yyyy-MM")).toStdString();
}

Result<bool> saveWrittenChapter(Store& store, const std::string& seriesSlug,
                                const std::string& bookSlug, const std::string& chapterSlug,
                                const std::string& storedText, const WrittenWords& written)
{
    return inTransaction(store, [&]() -> Result<bool> {
        if (auto saved = saveChapterContent(store, seriesSlug, bookSlug, chapterSlug, storedText);
            !saved)
            return fail(std::move(saved.error()));
        // changes() gives the row count of the latest completed write on the connection, so it has
        // to be asked before keepCount makes a write of its own.
        auto changed = storeQuery(store, "SELECT changes()");
        if (!changed)
            return fail(std::move(changed.error()));
        // No such chapter (an editor still holding a deleted one): nothing was written.
        if (firstInteger(*changed).value_or(0) == 0)
            return false;
        if (auto kept =
                keepCount(store, chapterPath(seriesSlug, bookSlug, chapterSlug), written.chapter);
            !kept)
            return fail(std::move(kept.error()));
        // A save with no net words still refreshes the chapter's count above but leaves the month
        // record unread and unwritten.
        if (written.written != 0) {
            if (auto added = addToDay(store, written.day, written.written); !added)
                return fail(std::move(added.error()));
        }
        return true;
    });
}

Result<WritingDays> loadWritingDays(Store& store)
{
    auto months = getMetadataWithPrefix(store, kWritingDaysPrefix);
    if (!months)
        return fail(std::move(months.error()));
    WritingDays days;
    for (const auto& [month, text] : *months) {
        ReadWritingDays read = parseWritingDays(text);
        for (const std::string& problem : read.problems)
            recordLog()->warn("writing record {}{} damaged, {}; read without it",
                              kWritingDaysPrefix, month, problem);
        // Days are added, not assigned, and are not checked against their record's month: a day
        // found in two records with 100 and 50 words reads as 150.
        for (const auto& [day, words] : read.days)
            addWrittenWords(days, day, words);
    }
    return days;
}

Result<ChapterWordCounts> loadChapterWordCounts(Store& store)
{
    auto entries = getMetadataWithPrefix(store, kChapterWordsPrefix);
    if (!entries)
        return fail(std::move(entries.error()));
    ChapterWordCounts counts;
    counts.reserve(entries->size());
    // An unreadable count is left out rather than entered as zero, so that uncountedChapters lists
    // the chapter.
    for (auto& [path, value] : *entries)
        if (const auto count = keptCountOf(value))
            counts.emplace(std::move(path), *count);
    return counts;
}

VoidResult keepChapterWordCounts(Store& store, const ChapterWordCounts& counts)
{
    return inTransaction(store, [&]() -> VoidResult {
        for (const auto& [path, count] : counts)
            if (auto kept = keepCount(store, path, count); !kept)
                return kept;
        return {};
    });
}

VoidResult forgetChapterWordCount(Store& store, const std::string& chapterPath)
{
    // Removing the entry, rather than storing zeros, is what marks the chapter as uncounted.
    return removeMetadata(store, kChapterWordsPrefix + chapterPath);
}

} // namespace fenn::store
