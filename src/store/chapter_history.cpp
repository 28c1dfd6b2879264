#include "chapter_history.h"

#include "chapter_content.h"
#include "item_path.h"
#include "sql_rows.h"
#include "store_transaction.h"
#include "writing_record.h"

namespace fenn::store {

namespace {

// The snapshot of the chapter with row id `chapterId`, taken inside the caller's transaction.
VoidResult snapshotChapterRow(Store& store, std::int64_t chapterId, const std::string& label = {})
{
    auto rows = storeQuery(store, "SELECT content FROM chapters WHERE id = ?", {chapterId});
    if (!rows)
        return fail(std::move(rows.error()));
    if (rows->empty())
        return {};
    // The text exactly as stored, not re-encoded.
    if (auto done = storeRun(
            store, "INSERT INTO chapter_history (chapter_id, content, label) VALUES (?, ?, ?)",
            {chapterId, std::move(rows->front().front()), label});
        !done)
        return done;
    auto taken = storeLastInsertRowId(store);
    if (!taken)
        return fail(std::move(taken.error()));
    // The snapshot just taken always stays, whatever dates older ones carry (a clock set
    // forward, a file from another machine); of the others the newest are kept.
    return storeRun(store,
                    "DELETE FROM chapter_history WHERE chapter_id = ? AND id != ? AND id NOT IN ("
                    "SELECT id FROM chapter_history WHERE chapter_id = ? AND id != ? "
                    "ORDER BY saved_at DESC, id DESC LIMIT ?)",
                    {chapterId, *taken, chapterId, *taken, kHistoryLimit - 1});
}

} // namespace

VoidResult snapshotChapter(Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                           const std::string& chapterSlug)
{
    return inTransaction(store, [&]() -> VoidResult {
        auto id = chapterIdBySlugs(store, seriesSlug, bookSlug, chapterSlug);
        if (!id)
            return fail(std::move(id.error()));
        return snapshotChapterRow(store, *id);
    });
}

Result<std::vector<SnapshotRecord>> listChapterSnapshots(Store& store,
                                                         const std::string& seriesSlug,
                                                         const std::string& bookSlug,
                                                         const std::string& chapterSlug)
{
    auto id = chapterIdBySlugs(store, seriesSlug, bookSlug, chapterSlug);
    if (!id)
        return fail(std::move(id.error()));
    auto rows = storeQuery(store,
                           "SELECT id, saved_at, content, label FROM chapter_history "
                           "WHERE chapter_id = ? "
                           "ORDER BY saved_at DESC, id DESC",
                           {*id});
    if (!rows)
        return fail(std::move(rows.error()));
    std::vector<SnapshotRecord> snapshots;
    snapshots.reserve(rows->size());
    for (auto& row : *rows) {
        // A value of another kind (only a hand-edited file holds one) as its JSON, so that it
        // reads as what it is.
        std::string content = row[2].is_string() ? takeText(row[2]) : row[2].dump();
        snapshots.push_back(
            {integerOf(row[0]), takeText(row[1]), std::move(content), takeText(row[3])});
    }
    return snapshots;
}

Result<std::string> loadSnapshot(Store& store, std::int64_t snapshotId)
{
    auto rows = storeQuery(store, "SELECT content FROM chapter_history WHERE id = ?", {snapshotId});
    if (!rows)
        return fail(std::move(rows.error()));
    if (rows->empty())
        return fail(ErrorKind::NotFound, "snapshot " + std::to_string(snapshotId) + " not found");
    SqlValue& stored = rows->front().front();
    if (auto content = parseChapterContent(stored); !content)
        return fail(std::move(content.error()));
    return stored.is_string() ? takeText(stored) : stored.dump();
}

VoidResult restoreSnapshot(Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                           const std::string& chapterSlug, std::int64_t snapshotId)
{
    return inTransaction(store, [&]() -> VoidResult {
        // Read first: keeping the current text below may prune the snapshot being restored.
        auto text = loadSnapshot(store, snapshotId);
        if (!text)
            return fail(std::move(text.error()));
        auto id = chapterIdBySlugs(store, seriesSlug, bookSlug, chapterSlug);
        if (!id)
            return fail(std::move(id.error()));
        if (auto kept = snapshotChapterRow(store, *id); !kept)
            return kept;
        // A restore is no writing: the day's words stay, and the chapter's kept word count no
        // longer fits its text.
        if (auto forgotten =
                forgetChapterWordCount(store, chapterPath(seriesSlug, bookSlug, chapterSlug));
            !forgotten)
            return forgotten;
        return saveChapterContent(store, seriesSlug, bookSlug, chapterSlug, *text);
    });
}

VoidResult changeChapterTextWithin(Store& store, const ChapterTextChange& change,
                                   const std::string& label)
{
    auto id = chapterIdBySlugs(store, change.seriesSlug, change.bookSlug, change.chapterSlug);
    if (!id)
        return fail(std::move(id.error()));
    if (auto kept = snapshotChapterRow(store, *id, label); !kept)
        return kept;
    return saveChapterContent(store, change.seriesSlug, change.bookSlug, change.chapterSlug,
                              change.storedText);
}

VoidResult changeChapterTexts(Store& store, const std::vector<ChapterTextChange>& changes,
                              const std::string& label)
{
    return inTransaction(store, [&]() -> VoidResult {
        for (const ChapterTextChange& change : changes)
            if (auto changed = changeChapterTextWithin(store, change, label); !changed)
                return changed;
        return {};
    });
}

} // namespace fenn::store
