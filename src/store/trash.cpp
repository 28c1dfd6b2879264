/*
 * Marks series, books and chapters as trashed by adding rows to `trash`, and puts them back or
 * removes them for good. Slugs lead in and entry ids lead out: findInTree resolves an address to
 * row ids for a move, while entryRow and itemRow go from an entry to its item and rebuild the
 * address from the tables. Operations that write run inside inTransaction, and the helpers they
 * share open none of their own, so one failing step fails the whole operation. Records are kept by
 * path, not by row id, which is why restores and deletions work out paths as well as rows.
 */
#include "trash.h"

#include "item_path.h"
#include "item_records.h"
#include "sibling_positions.h"
#include "slug.h"
#include "sql_rows.h"
#include "store_transaction.h"
#include "workspace_tree_ops.h"

#include <fmt/format.h>
#include <limits>

namespace fenn::store {

namespace {

// The kinds as the trash table stores them; anything else (a file edited by hand) reads as a
// chapter, which is what the check constraint leaves least likely.
ItemKind kindNamed(const SqlValue& value)
{
    if (value == SqlValue("series"))
        return ItemKind::Series;
    if (value == SqlValue("book"))
        return ItemKind::Book;
    return ItemKind::Chapter;
}

// Used for the reads that build addresses, listings and chapter text: decoding is lossy here,
// unlike the plain storeQuery calls elsewhere, which keep its default.
Result<SqlRows> queryRows(Store& store, const std::string& sql, const SqlParams& params = {})
{
    return storeQuery(store, sql, params, host::TextDecoding::Lossy);
}

// Gives 0 when the query yields no integer, so a caller cannot tell a missing row from a stored 0.
Result<std::int64_t> queryInteger(Store& store, const std::string& sql, const SqlParams& params)
{
    auto rows = storeQuery(store, sql, params);
    if (!rows)
        return fail(std::move(rows.error()));
    return firstInteger(*rows).value_or(0);
}

// An item's row and the rows above it, wherever they are.
struct ItemRow
{
    ItemAddress address;
    std::int64_t id = 0;
    std::int64_t bookId = 0;   // chapters
    // Kept for chapters too, so that trashedParentEntry can look for a trashed series above a
    // chapter without another query.
    std::int64_t seriesId = 0; // books and chapters

    // For a series this is bookId, which stays 0: the same value Placed::parentId has for a
    // series, and the one placeAmong receives as the parent of the top level.
    std::int64_t parentId() const { return address.kind == ItemKind::Book ? seriesId : bookId; }
};

// Looks the item up by row id with no filter on the Trash, since its callers hold an entry and the
// item is in the Trash at that moment. The joins need every parent row to exist; without one the
// result is empty and reads as not found.
Result<ItemRow> itemRow(Store& store, ItemKind kind, std::int64_t id)
{
    const char* sql = nullptr;
    switch (kind) {
    case ItemKind::Series:
        sql = "SELECT slug FROM series WHERE id = ?";
        break;
    case ItemKind::Book:
        sql = "SELECT books.slug, series.slug, books.series_id FROM books "
              "JOIN series ON series.id = books.series_id WHERE books.id = ?";
        break;
    case ItemKind::Chapter:
        sql = "SELECT chapters.slug, books.slug, series.slug, chapters.book_id, books.series_id "
              "FROM chapters JOIN books ON books.id = chapters.book_id "
              "JOIN series ON series.id = books.series_id WHERE chapters.id = ?";
        break;
    }
    auto rows = queryRows(store, sql, {id});
    if (!rows)
        return fail(std::move(rows.error()));
    if (rows->empty())
        return fail(ErrorKind::NotFound, fmt::format("{} {} not found", kindWord(kind), id));
    SqlRow& row = rows->front();
    ItemRow item;
    item.id = id;
    item.address.kind = kind;
    // Reads the columns in the order the matching SELECT above names them, so the two switches
    // change together. A chapter's row, for example, is its slug, its book's slug, its series'
    // slug, then book_id and series_id.
    switch (kind) {
    case ItemKind::Series:
        item.address.series = takeText(row[0]);
        break;
    case ItemKind::Book:
        item.address.book = takeText(row[0]);
        item.address.series = takeText(row[1]);
        item.seriesId = integerOf(row[2]);
        break;
    case ItemKind::Chapter:
        item.address.chapter = takeText(row[0]);
        item.address.book = takeText(row[1]);
        item.address.series = takeText(row[2]);
        item.bookId = integerOf(row[3]);
        item.seriesId = integerOf(row[4]);
        break;
    }
    return item;
}

// The item in the tree with its position and its parent's id; no id for a chapter slug that
// matches nothing.
struct Placed
{
    std::optional<std::int64_t> id;
    std::int64_t position = 0;
    // Stays 0 for a series, which has no parent row.
    std::int64_t parentId = 0;
};

// A missing series or book fails through the lookup helpers, but a chapter is searched by a query
// of its own, so that a slug without a match leaves `id` empty instead of failing. A chapter
// already in the Trash is filtered out and counts as no match.
Result<Placed> findInTree(Store& store, const ItemAddress& item)
{
    Placed placed;
    switch (item.kind) {
    case ItemKind::Series: {
        auto series = seriesIdBySlug(store, item.series);
        if (!series)
            return fail(std::move(series.error()));
        placed.id = *series;
        break;
    }
    case ItemKind::Book: {
        auto series = seriesIdBySlug(store, item.series);
        if (!series)
            return fail(std::move(series.error()));
        auto book = bookIdBySlug(store, *series, item.book);
        if (!book)
            return fail(std::move(book.error()));
        placed.parentId = *series;
        placed.id = *book;
        break;
    }
    case ItemKind::Chapter: {
        auto book = bookIdBySlugs(store, item.series, item.book);
        if (!book)
            return fail(std::move(book.error()));
        placed.parentId = *book;
        auto rows = storeQuery(store,
                               "SELECT id FROM chapters WHERE book_id = ? AND slug = ? AND " +
                                   notInTrash(ItemKind::Chapter),
                               {*book, item.chapter});
        if (!rows)
            return fail(std::move(rows.error()));
        placed.id = firstInteger(*rows);
        break;
    }
    }
    // Only a chapter gets here without an id. parentId is already set, and moveToTrash still needs
    // it to renumber the book's chapters.
    if (!placed.id)
        return placed;
    auto position =
        queryInteger(store, fmt::format("SELECT position FROM {} WHERE id = ?", tableOf(item.kind)),
                     {*placed.id});
    if (!position)
        return fail(std::move(position.error()));
    placed.position = *position;
    return placed;
}

// A row of `trash`; `position` is the place the item had among its siblings when it was moved.
struct EntryRow
{
    ItemKind kind = ItemKind::Chapter;
    std::int64_t itemId = 0;
    std::int64_t position = 0;
};

Result<EntryRow> entryRow(Store& store, std::int64_t id)
{
    auto rows = storeQuery(store, "SELECT kind, item_id, position FROM trash WHERE id = ?", {id});
    if (!rows)
        return fail(std::move(rows.error()));
    if (rows->empty())
        return fail(ErrorKind::NotFound, fmt::format("nothing in the Trash has id {}", id));
    const SqlRow& row = rows->front();
    return EntryRow{kindNamed(row[0]), integerOf(row[1]), integerOf(row[2])};
}

// The entry of the nearest item above `item` that is in the Trash, if one is.
Result<std::optional<std::int64_t>> trashedParentEntry(Store& store, const ItemRow& item)
{
    // Listed nearest first, because the loop returns the first entry it finds. For a chapter whose
    // book and series are both in the Trash this is the book's entry; restoreEntry then finds the
    // series' entry when it restores the book. When only the series is in the Trash, the book is
    // passed over and the series' entry is returned.
    std::vector<std::pair<ItemKind, std::int64_t>> above;
    if (item.address.kind == ItemKind::Chapter)
        above.emplace_back(ItemKind::Book, item.bookId);
    if (item.address.kind != ItemKind::Series)
        above.emplace_back(ItemKind::Series, item.seriesId);
    for (const auto& [kind, id] : above) {
        auto rows = storeQuery(store, "SELECT id FROM trash WHERE kind = ? AND item_id = ?",
                               {kindWord(kind), id});
        if (!rows)
            return fail(std::move(rows.error()));
        if (const auto entry = firstInteger(*rows))
            return entry;
    }
    return std::optional<std::int64_t>();
}

// The id of the parent `into` names, in the tree.
Result<std::int64_t> intoParentId(Store& store, ItemKind kind, const RestoreInto& into)
{
    // Only books and chapters come here; restoreEntry refuses a series before it asks.
    if (kind == ItemKind::Book)
        return seriesIdBySlug(store, into.series);
    return bookIdBySlugs(store, into.series, into.book);
}

// Gives the item the parent `parentId` and a slug free among that parent's children (those in
// the Trash included); its records follow it to its new path.
Result<ItemAddress> moveIntoParent(Store& store, const ItemRow& item, std::int64_t parentId,
                                   const RestoreInto& into)
{
    // Called only when the new parent differs from the old one, so the item's own row is not among
    // the slugs read below and cannot make its own slug look taken. The position is left alone
    // here; placeAmong sets it afterwards.
    const char* table = tableOf(item.address.kind);
    const char* parentColumn = parentColumnOf(item.address.kind);
    auto rows = storeQuery(
        store, fmt::format("SELECT slug FROM {} WHERE {} = ?", table, parentColumn), {parentId});
    if (!rows)
        return fail(std::move(rows.error()));
    ItemAddress moved = item.address;
    // A reference into `moved`: the assignment below changes the address itself, and the UPDATE
    // and the new path both pick it up. With "intro" already used under the new parent, the item
    // becomes "intro-2" in all three.
    std::string& slug = moved.kind == ItemKind::Book ? moved.book : moved.chapter;
    slug = uniqueSlug(slug, firstTextColumn(std::move(*rows)));
    moved.series = into.series;
    // A book keeps the slug just chosen for it; only a chapter takes its book from `into`.
    if (moved.kind == ItemKind::Chapter)
        moved.book = into.book;
    if (auto done = storeRun(
            store, fmt::format("UPDATE {} SET {} = ?, slug = ? WHERE id = ?", table, parentColumn),
            {parentId, slug, item.id});
        !done)
        return fail(std::move(done.error()));
    // item.address still holds the old series, book and slug, as only the copy was changed, so it
    // gives the path the records are filed under now.
    if (auto done = moveItemRecords(store, itemPath(item.address), itemPath(moved)); !done)
        return fail(std::move(done.error()));
    return moved;
}

// Inside the caller's transaction: puts the entry back, its trashed parents first.
Result<ItemAddress> restoreEntry(Store& store, std::int64_t id,
                                 const std::optional<RestoreInto>& into)
{
    // Calls itself for a trashed parent, climbing at least one level each time, so it ends at the
    // series at the latest. With a chapter, its book and its series all in the Trash, the calls go
    // chapter, book, series, and the items are then placed in the reverse order: series, book,
    // chapter.
    auto entry = entryRow(store, id);
    if (!entry)
        return fail(std::move(entry.error()));
    auto item = itemRow(store, entry->kind, entry->itemId);
    if (!item)
        return fail(std::move(item.error()));
    ItemAddress address = item->address;
    std::int64_t parentId = item->parentId();
    std::int64_t position = entry->position;
    // The parent named by `into` is looked up in the tree, so no trashed parent has to come back
    // on this path, and the old one stays where it is.
    if (into) {
        if (entry->kind == ItemKind::Series)
            return fail(ErrorKind::InvalidInput,
                        "a series goes back among the series, not into a series or book");
        auto chosen = intoParentId(store, entry->kind, *into);
        if (!chosen)
            return fail(std::move(chosen.error()));
        // When `into` names the parent the item already has, nothing moves: slug, path and the
        // position from the entry all stay as they were.
        if (*chosen != parentId) {
            auto moved = moveIntoParent(store, *item, *chosen, *into);
            if (!moved)
                return fail(std::move(moved.error()));
            address = std::move(*moved);
            parentId = *chosen;
            // Larger than any sibling's position, which puts the item last.
            position = std::numeric_limits<std::int64_t>::max();
        }
    } else {
        auto parentEntry = trashedParentEntry(store, *item);
        if (!parentEntry)
            return fail(std::move(parentEntry.error()));
        if (*parentEntry) {
            // The parent goes back to its own old place, since `into` concerns only the item asked
            // for. Its slug does not change on the way, so the address read above remains right.
            if (auto parent = restoreEntry(store, **parentEntry, std::nullopt); !parent)
                return fail(std::move(parent.error()));
        }
    }
    if (auto placed = placeAmong(store, {entry->kind, parentId}, entry->itemId, position); !placed)
        return fail(std::move(placed.error()));
    // The row in `trash` is all that marks the item as trashed; with it gone, queries that filter
    // with notInTrash see the item again.
    if (auto done = storeRun(store, "DELETE FROM trash WHERE id = ?", {id}); !done)
        return fail(std::move(done.error()));
    return address;
}

// The trash rows whose items are gone (removed with a parent).
constexpr const char* kDropOrphanedEntries =
    "DELETE FROM trash WHERE (kind = 'series' AND item_id NOT IN (SELECT id FROM series)) "
    "OR (kind = 'book' AND item_id NOT IN (SELECT id FROM books)) "
    "OR (kind = 'chapter' AND item_id NOT IN (SELECT id FROM chapters))";

// Binds the same parameters to every statement, so each must take exactly those. It stops at the
// first failure and leaves undoing the earlier statements to the caller's transaction.
VoidResult runAll(Store& store, std::initializer_list<const char*> statements,
                  const SqlParams& params)
{
    for (const char* sql : statements) {
        if (auto done = storeRun(store, sql, params); !done)
            return done;
    }
    return {};
}

// Children first: books and chapters reference their parents without a cascade; snapshots go
// with their chapters by theirs.
VoidResult removeRows(Store& store, ItemKind kind, std::int64_t id)
{
    switch (kind) {
    case ItemKind::Series:
        // The chapters are found through the series_id of their books, so the books' rows must
        // still exist when the first statement runs. No statement filters on the Trash: children
        // trashed earlier on their own go too, and their entries are left for
        // kDropOrphanedEntries.
        return runAll(store,
                      {"DELETE FROM chapters WHERE book_id IN "
                       "(SELECT id FROM books WHERE series_id = ?)",
                       "DELETE FROM books WHERE series_id = ?", "DELETE FROM series WHERE id = ?"},
                      {id});
    case ItemKind::Book:
        return runAll(store,
                      {"DELETE FROM chapters WHERE book_id = ?", "DELETE FROM books WHERE id = ?"},
                      {id});
    case ItemKind::Chapter:
        return storeRun(store, "DELETE FROM chapters WHERE id = ?", {id});
    }
    return {};
}

} // namespace

// The key under which an item's records are moved and forgotten, so a change in its form would
// part items from records already stored.
std::string itemPath(const ItemAddress& item)
{
    switch (item.kind) {
    case ItemKind::Series:
        return item.series;
    case ItemKind::Book:
        return bookPath(item.series, item.book);
    case ItemKind::Chapter:
        return chapterPath(item.series, item.book, item.chapter);
    }
    return {};
}

// Checks from the inside out: with no entry of its own, 7 for its book and 9 for its series, the
// chapter comes back with 7. The 0 stands for no entry at all, which trashedChapters never
// produces, since its query keeps only chapters with at least one.
std::int64_t TrashedChapter::entry() const
{
    return chapterEntry.value_or(bookEntry.value_or(seriesEntry.value_or(0)));
}

// An empty optional equals no id, so levels that are not in the Trash drop out. With book entry 7
// and series entry 9, both 7 and 9 hold the chapter, although entry() names only 7.
bool TrashedChapter::heldBy(std::int64_t id) const
{
    return chapterEntry == id || bookEntry == id || seriesEntry == id;
}

Result<TrashMove> moveToTrash(Store& store, const ItemAddress& item)
{
    return inTransaction(store, [&]() -> Result<TrashMove> {
        auto placed = findInTree(store, item);
        if (!placed)
            return fail(std::move(placed.error()));
        TrashMove moved;
        if (placed->id) {
            // The position was read before renumberPositions shifts the siblings, and it is what a
            // restore aims for. Of chapters at 0, 1 and 2, moving the middle one stores 1; the
            // last one closes up to 1, and a restore puts the middle one back before it.
            if (auto done =
                    storeRun(store, "INSERT INTO trash (kind, item_id, position) VALUES (?, ?, ?)",
                             {kindWord(item.kind), *placed->id, placed->position});
                !done)
                return fail(std::move(done.error()));
            // Has to be read right after the INSERT, before another insert on this connection
            // replaces it.
            auto id = storeLastInsertRowId(store);
            if (!id)
                return fail(std::move(id.error()));
            moved.trashId = *id;
        }
        // Also when nothing matched: a gap an earlier failure left is closed.
        if (auto done = renumberPositions(store, {item.kind, placed->parentId}); !done)
            return fail(std::move(done.error()));
        // Loaded after the entry is written and the siblings are renumbered, so the caller
        // receives the tree as the move leaves it.
        auto tree = loadWorkspaceTree(store);
        if (!tree)
            return fail(std::move(tree.error()));
        moved.tree = std::move(*tree);
        return moved;
    });
}

Result<std::vector<TrashEntry>> listTrash(Store& store)
{
    // The three SELECTs must give the same nine columns in the same order, as UNION ALL matches
    // them by place; levels an item lacks are filled with ''. A book's row has its own name
    // fourth, then series slug, series name and book slug, then two blanks. ORDER BY 1 sorts on
    // the entry id, so later entries come first. The inner joins leave out an entry whose item row
    // is gone.
    auto rows = queryRows(
        store, "SELECT t.id, t.kind, t.deleted_at, s.name, s.slug, '', '', '', '' "
               "FROM trash t JOIN series s ON s.id = t.item_id WHERE t.kind = 'series' "
               "UNION ALL "
               "SELECT t.id, t.kind, t.deleted_at, b.name, s.slug, s.name, b.slug, '', '' "
               "FROM trash t JOIN books b ON b.id = t.item_id JOIN series s ON s.id = b.series_id "
               "WHERE t.kind = 'book' "
               "UNION ALL "
               "SELECT t.id, t.kind, t.deleted_at, c.name, s.slug, s.name, b.slug, b.name, c.slug "
               "FROM trash t JOIN chapters c ON c.id = t.item_id JOIN books b ON b.id = c.book_id "
               "JOIN series s ON s.id = b.series_id WHERE t.kind = 'chapter' "
               "ORDER BY 1 DESC");
    if (!rows)
        return fail(std::move(rows.error()));
    std::vector<TrashEntry> entries;
    entries.reserve(rows->size());
    for (SqlRow& row : *rows) {
        TrashEntry entry;
        entry.id = integerOf(row[0]);
        entry.item.kind = kindNamed(row[1]);
        entry.deletedAt = takeText(row[2]);
        entry.name = takeText(row[3]);
        entry.item.series = takeText(row[4]);
        entry.seriesName = takeText(row[5]);
        entry.item.book = takeText(row[6]);
        entry.bookName = takeText(row[7]);
        entry.item.chapter = takeText(row[8]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

Result<std::int64_t> trashCount(Store& store)
{
    // Counts entries, not what is inside them: a trashed book with ten chapters is 1.
    return queryInteger(store, "SELECT count(*) FROM trash", {});
}

Result<std::vector<TrashedChapter>> trashedChapters(Store& store)
{
    // Each LEFT JOIN looks for an entry at one level and gives NULL when there is none; the WHERE
    // then keeps chapters held at one level or more. The ids in the ORDER BY settle the order
    // where positions are equal, as they can be between an item in the Trash and one in the tree.
    auto rows =
        queryRows(store, "SELECT c.id, s.slug, b.slug, c.slug, tc.id, tb.id, ts.id "
                         "FROM chapters c JOIN books b ON b.id = c.book_id "
                         "JOIN series s ON s.id = b.series_id "
                         "LEFT JOIN trash tc ON tc.kind = 'chapter' AND tc.item_id = c.id "
                         "LEFT JOIN trash tb ON tb.kind = 'book' AND tb.item_id = b.id "
                         "LEFT JOIN trash ts ON ts.kind = 'series' AND ts.item_id = s.id "
                         "WHERE tc.id IS NOT NULL OR tb.id IS NOT NULL OR ts.id IS NOT NULL "
                         "ORDER BY s.position, s.id, b.position, b.id, c.position, c.id");
    if (!rows)
        return fail(std::move(rows.error()));
    // NULL from a LEFT JOIN is not an integer and becomes an empty optional.
    const auto optionalId = [](const SqlValue& value) {
        return value.is_number_integer() ? std::optional(value.get<std::int64_t>()) : std::nullopt;
    };
    std::vector<TrashedChapter> chapters;
    chapters.reserve(rows->size());
    for (SqlRow& row : *rows) {
        const std::string series = takeText(row[1]);
        const std::string book = takeText(row[2]);
        chapters.push_back({{integerOf(row[0]), chapterPath(series, book, takeText(row[3]))},
                            optionalId(row[4]),
                            optionalId(row[5]),
                            optionalId(row[6])});
    }
    return chapters;
}

// Counts only what is in the tree now. Chapters and books trashed earlier are filtered out,
// because they already have entries of their own. A chapter slug without a match gives empty
// contents, as moveToTrash would move nothing.
Result<ItemContents> itemContents(Store& store, const ItemAddress& item)
{
    auto placed = findInTree(store, item);
    if (!placed)
        return fail(std::move(placed.error()));
    ItemContents contents;
    if (!placed->id)
        return contents;
    // Refers to the row of the outer query by the name chapters.id, so each query below must
    // select from `chapters` without an alias.
    const std::string snapshots =
        "(SELECT count(*) FROM chapter_history WHERE chapter_history.chapter_id = chapters.id)";
    std::string sql;
    switch (item.kind) {
    case ItemKind::Series:
        sql = "SELECT chapters.id, books.slug, chapters.slug, " + snapshots +
              " FROM chapters JOIN books ON books.id = chapters.book_id WHERE books.series_id = ? "
              "AND " +
              notInTrash(ItemKind::Book) + " AND " + notInTrash(ItemKind::Chapter) +
              " ORDER BY books.position, chapters.position";
        break;
    case ItemKind::Book:
        // The blank second column keeps slug and snapshot count at the same indexes for all three
        // kinds; the loop reads the book's slug from the row only for a series and otherwise takes
        // it from `item`.
        sql = "SELECT chapters.id, '', chapters.slug, " + snapshots +
              " FROM chapters WHERE book_id = ? AND " + notInTrash(ItemKind::Chapter) +
              " ORDER BY position";
        break;
    case ItemKind::Chapter:
        // Needs no filter on the Trash, since findInTree has already matched the chapter in the
        // tree.
        sql = "SELECT chapters.id, '', chapters.slug, " + snapshots + " FROM chapters WHERE id = ?";
        break;
    }
    auto rows = queryRows(store, sql, {*placed->id});
    if (!rows)
        return fail(std::move(rows.error()));
    for (SqlRow& row : *rows) {
        const std::string book = item.kind == ItemKind::Series ? takeText(row[1]) : item.book;
        contents.chapters.push_back(
            {integerOf(row[0]), chapterPath(item.series, book, takeText(row[2]))});
        contents.snapshots += integerOf(row[3]);
    }
    return contents;
}

Result<std::string> storedChapterText(Store& store, std::int64_t chapterId)
{
    auto rows = queryRows(store, "SELECT content FROM chapters WHERE id = ?", {chapterId});
    if (!rows)
        return fail(std::move(rows.error()));
    if (rows->empty())
        return fail(ErrorKind::NotFound, fmt::format("chapter {} not found", chapterId));
    SqlValue& value = rows->front().front();
    // Content that is not stored as a string is returned in its JSON form, so a number 42 reads as
    // "42".
    return value.is_string() ? takeText(value) : value.dump();
}

Result<Restored> restoreFromTrash(Store& store, std::int64_t id,
                                  const std::optional<RestoreInto>& into)
{
    return inTransaction(store, [&]() -> Result<Restored> {
        // Trashed parents that come back along the way share this transaction, so a failure at the
        // item itself, or in loading the tree, puts them back in the Trash too.
        auto address = restoreEntry(store, id, into);
        if (!address)
            return fail(std::move(address.error()));
        auto tree = loadWorkspaceTree(store);
        if (!tree)
            return fail(std::move(tree.error()));
        return Restored{std::move(*tree), std::move(*address)};
    });
}

VoidResult deleteFromTrash(Store& store, std::int64_t id)
{
    return inTransaction(store, [&]() -> VoidResult {
        auto entry = entryRow(store, id);
        if (!entry)
            return fail(std::move(entry.error()));
        // The path is built from slugs in the item's row and its parents' rows, so it has to be
        // read before removeRows deletes them.
        auto item = itemRow(store, entry->kind, entry->itemId);
        if (!item)
            return fail(std::move(item.error()));
        if (auto done = forgetItemRecords(store, itemPath(item->address)); !done)
            return done;
        if (auto done = removeRows(store, entry->kind, entry->itemId); !done)
            return done;
        // Also removes the entry `id` itself, whose item has just been deleted. If a chapter was
        // trashed as entry 3 and its book later as entry 5, deleting 5 takes both rows away, and
        // this one statement clears 3 and 5.
        return storeRun(store, kDropOrphanedEntries);
    });
}

VoidResult emptyTrash(Store& store)
{
    return inTransaction(store, [&]() -> VoidResult {
        // Read first for the paths: once the rows below are deleted, the slugs that make them up
        // are gone.
        auto entries = listTrash(store);
        if (!entries)
            return fail(std::move(entries.error()));
        for (const TrashEntry& entry : *entries) {
            if (auto done = forgetItemRecords(store, itemPath(entry.item)); !done)
                return done;
        }
        const std::string series = "SELECT item_id FROM trash WHERE kind = 'series'";
        const std::string books = "SELECT item_id FROM trash WHERE kind = 'book'";
        // The order matters twice: children go before the parents they reference, and `trash` is
        // emptied last because every earlier statement selects its ids from it. A chapter is
        // deleted for an entry of its own, of its book or of its series. The last element is
        // wrapped in std::string so that all elements of the list have one type.
        for (const std::string& sql : {
                 "DELETE FROM chapters WHERE id IN (SELECT item_id FROM trash WHERE kind = "
                 "'chapter') OR book_id IN (" +
                     books + ") OR book_id IN (SELECT id FROM books WHERE series_id IN (" + series +
                     "))",
                 "DELETE FROM books WHERE id IN (" + books + ") OR series_id IN (" + series + ")",
                 "DELETE FROM series WHERE id IN (" + series + ")",
                 std::string("DELETE FROM trash"),
             }) {
            if (auto done = storeRun(store, sql); !done)
                return done;
        }
        return {};
    });
}

} // namespace fenn::store
