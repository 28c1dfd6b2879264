#pragma once

#include "store_access.h"
#include "trash.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace fenn::store {

// What the writer plans for a series, book or chapter beside its text: a status and a label
// (books and chapters), a synopsis of a few lines of plain text, and a notes page (notes.h).
// Status and label are names from the workspace's lists (plan_lists.h) kept as text, so a name
// renamed or removed there stays on the items that carry it until they are changed. An item
// without a stored plan has an empty one. A plan is kept with its item's row: it goes to the
// Trash with the item, comes back with it, and is removed only with it.

enum class PlanField { Status, Label, Synopsis };

struct ItemPlan
{
    std::string status;
    std::string label;
    std::string synopsis;
    bool empty() const { return status.empty() && label.empty() && synopsis.empty(); }
    bool operator==(const ItemPlan&) const = default;
};

// Plans by item path (itemPath: "series", "series/book", "series/book/chapter").
using ItemPlans = std::unordered_map<std::string, ItemPlan>;

// The plans of the items in the tree within a scope: with `seriesSlug` empty, every series, book
// and chapter; otherwise that series, its books and their chapters; with `bookSlug` too, that
// book and its chapters only. Items whose plan is empty are left out. Bytes that are not UTF-8
// (a file damaged elsewhere) read as U+FFFD: this is for showing, never for writing back.
[[nodiscard]] Result<ItemPlans> loadItemPlans(Store& store, const std::string& seriesSlug = {},
                                              const std::string& bookSlug = {});

// One item's plan, and why its texts cannot be read when they are not valid UTF-8: the plan is
// then shown as best it reads and its synopsis must not be written over unasked. An item that is
// not in the tree fails as the lookups of the tree do (NotFound).
struct ReadPlan
{
    ItemPlan plan;
    std::optional<std::string> unreadable;
};
[[nodiscard]] Result<ReadPlan> loadItemPlan(Store& store, const ItemAddress& item);

// Sets one field of an item's plan and leaves the others as they are; any text is a value, the
// empty text clears it. A series has no status or label (InvalidInput); an item that is not in
// the tree fails as the lookups do.
[[nodiscard]] VoidResult setItemPlanField(Store& store, const ItemAddress& item, PlanField field,
                                          const std::string& value);

// An item's synopsis and notes as stored, with the names of the item and of those above it.
struct PlanText
{
    ItemAddress item;
    std::string seriesName;
    std::string bookName;    // books and chapters
    std::string chapterName; // chapters
    std::string synopsis;
    std::string notes; // stored document text; "null" when never written
};

// The items within the scope (as loadItemPlans) that have a synopsis or notes, in tree order (a
// series before its books, a book before its chapters), handed to `onText` one at a time. Bytes
// that are not UTF-8 read as U+FFFD: this is for searching and exporting, never for writing back.
[[nodiscard]] VoidResult forEachPlanText(Store& store, const std::string& seriesSlug,
                                         const std::string& bookSlug,
                                         const std::function<VoidResult(PlanText&)>& onText);

// The row id of an item of the tree (a series, book or chapter), failing as the lookups do.
[[nodiscard]] Result<std::int64_t> treeItemId(Store& store, const ItemAddress& item);

// "series_plans", "book_plans", "chapter_plans"; null for an entry (its plan is its own row).
[[nodiscard]] const char* planTableOf(ItemKind kind);

} // namespace fenn::store
