#pragma once

#include "live_items.h"
#include "store_access.h"
#include "workspace_tree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fenn::store {

// The workspace's Trash. Deleting a series, book or chapter moves it here with everything inside
// it (texts, snapshots, word counts, targets, export metadata: nothing is copied, the rows stay
// and one row of `trash` marks the item); only deleteFromTrash and emptyTrash remove rows. Each
// operation runs in one transaction: a failure part way leaves the tree and the Trash as they
// were. Items in the Trash keep their slugs, so no new sibling takes one meanwhile.

// An item of the tree by its slugs: a series by `series`; a book by `series` and `book`; a
// chapter by all three.
struct ItemAddress
{
    ItemKind kind = ItemKind::Chapter;
    std::string series;
    std::string book;
    std::string chapter;
    bool operator==(const ItemAddress&) const = default;
};

// "series", "series/book" or "series/book/chapter" (see item_path.h).
[[nodiscard]] std::string itemPath(const ItemAddress& item);

struct TrashMove
{
    WorkspaceTree tree;
    std::optional<std::int64_t> trashId; // none when nothing matched
};

// Moves the item out of the tree into the Trash and closes the gap among its siblings. A missing
// parent (or a missing series or book itself) fails with "series '<slug>' not found" or "book
// '<slug>' not found"; a chapter slug that matches nothing moves nothing and is not an error.
[[nodiscard]] Result<TrashMove> moveToTrash(Store& store, const ItemAddress& item);

struct TrashEntry
{
    std::int64_t id = 0;
    ItemAddress item; // where it was
    std::string name;
    std::string seriesName; // the names of the series and book it was in, as they are now
    std::string bookName;
    std::string deletedAt; // UTC with milliseconds, "2025-03-05T14:07:09.123Z"
};

// Everything in the Trash, newest first.
[[nodiscard]] Result<std::vector<TrashEntry>> listTrash(Store& store);
[[nodiscard]] Result<std::int64_t> trashCount(Store& store);

// A chapter by row id and path, for counting its words.
struct StoredChapter
{
    std::int64_t id = 0;
    std::string path;
};

// A chapter in the Trash, on its own or inside a trashed book or series, with the entries that
// hold it: its own, its book's and its series' (a book can be trashed after one of its chapters
// was, and its series after that).
struct TrashedChapter
{
    StoredChapter chapter;
    std::optional<std::int64_t> chapterEntry;
    std::optional<std::int64_t> bookEntry;
    std::optional<std::int64_t> seriesEntry;

    // The entry it comes back with: the nearest that holds it.
    [[nodiscard]] std::int64_t entry() const;
    // Whether deleting the entry `id` for good takes it too.
    [[nodiscard]] bool heldBy(std::int64_t id) const;
};

[[nodiscard]] Result<std::vector<TrashedChapter>> trashedChapters(Store& store);

// The chapters inside an item of the tree (the chapter itself, those of a book, of a series'
// books) and how many snapshots they keep: what a move to the Trash takes with it.
struct ItemContents
{
    std::vector<StoredChapter> chapters;
    std::int64_t snapshots = 0;
};
[[nodiscard]] Result<ItemContents> itemContents(Store& store, const ItemAddress& item);

// The stored text of a chapter by row id, in the Trash or not; fails with "chapter <id> not
// found" when there is no such row.
[[nodiscard]] Result<std::string> storedChapterText(Store& store, std::int64_t chapterId);

// Where a restore puts an item instead of its old place: the series a book joins, or the series
// and book a chapter joins.
struct RestoreInto
{
    std::string series;
    std::string book;
};

struct Restored
{
    WorkspaceTree tree;
    ItemAddress item; // where it is now
};

// Puts the entry `id` back into the tree at its old position under its old parent (last when
// the parent holds fewer items now). When that parent is in the Trash itself, it comes back
// first, and so does its own when that is too. With `into`, the item goes last into that parent
// instead (a series has none: refused); when a sibling there holds its slug, it gets the next
// free one ("-2", "-3", ...) and its records follow it to its new path. An id the Trash does not
// hold fails with "nothing in the Trash has id <id>"; a parent named by `into` that is not in
// the tree as the lookups fail.
[[nodiscard]] Result<Restored> restoreFromTrash(Store& store, std::int64_t id,
                                                const std::optional<RestoreInto>& into = {});

// Removes the entry `id` for good: its rows and everything inside them, also what was moved to
// the Trash from inside it earlier, with their snapshots and records. Unknown ids fail as above.
[[nodiscard]] VoidResult deleteFromTrash(Store& store, std::int64_t id);

// Removes everything in the Trash for good.
[[nodiscard]] VoidResult emptyTrash(Store& store);

} // namespace fenn::store
