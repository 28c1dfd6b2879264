/*
 * Reads and writes the plan rows of series, books and chapters, which sit in one table per kind
 * and are keyed by the item's row id. Work on a single item goes from address to id through
 * treeItemId and then to the table planTableOf names; reads over a scope join the plan tables to
 * the tree instead and leave out what is in the Trash, itself or through an item above it. Table
 * and column names enter the SQL text from fixed literals, while slugs, ids and values are bound.
 */
#include "plans.h"

#include "chapter_content.h"
#include "item_path.h"
#include "live_items.h"
#include "sql_rows.h"
#include "workspace_tree_ops.h"

#include <fmt/format.h>

namespace fenn::store {

namespace {

// A column name cannot be a bound parameter, so it is supplied here as a literal. The return after
// the switch covers a value outside the enumerators.
const char* columnOf(PlanField field)
{
    switch (field) {
    case PlanField::Status:
        return "status";
    case PlanField::Label:
        return "label";
    case PlanField::Synopsis:
        return "synopsis";
    }
    return "synopsis";
}

// The order of the arguments matters: all three have the same type, so a swap would still compile.
ItemPlan planOf(SqlValue& status, SqlValue& label, SqlValue& synopsis)
{
    return {takeText(status), takeText(label), takeText(synopsis)};
}

// The plans of one kind within the scope: each row the item's slugs (as many as its kind has)
// and its status, label and synopsis.
std::string scopedPlansQuery(ItemKind kind)
{
    // Each query yields the same six columns, with '' for the slugs a kind lacks, so loadItemPlans
    // finds the slugs at 0 to 2 and the plan at 3 to 5 whatever the kind.
    const std::string plans = " p.status, p.label, p.synopsis ";
    const std::string scope = " AND (?1 = '' OR series.slug = ?1)";
    switch (kind) {
    case ItemKind::Series:
        // A series' own plan is in scope only while no book is named, hence the test that ?2 is
        // empty.
        return "SELECT series.slug, '', '', " + plans +
               "FROM series_plans p JOIN series ON series.id = p.item_id WHERE " +
               notInTrash(ItemKind::Series) + scope + " AND ?2 = ''";
    case ItemKind::Book:
        return "SELECT series.slug, books.slug, '', " + plans +
               "FROM book_plans p JOIN books ON books.id = p.item_id "
               "JOIN series ON series.id = books.series_id WHERE " +
               notInTrash(ItemKind::Book) + " AND " + notInTrash(ItemKind::Series) + scope +
               " AND (?2 = '' OR books.slug = ?2)";
    case ItemKind::Chapter:
    case ItemKind::Entry:
        break;
    }
    // All three levels are tested because moving a book or series to the Trash adds a row for that
    // item alone; the chapters inside it get none.
    return "SELECT series.slug, books.slug, chapters.slug, " + plans +
           "FROM chapter_plans p JOIN chapters ON chapters.id = p.item_id "
           "JOIN books ON books.id = chapters.book_id "
           "JOIN series ON series.id = books.series_id WHERE " +
           notInTrash(ItemKind::Chapter) + " AND " + notInTrash(ItemKind::Book) + " AND " +
           notInTrash(ItemKind::Series) + scope + " AND (?2 = '' OR books.slug = ?2)";
}

} // namespace

// The functions here that format this name into SQL call treeItemId first, which refuses an entry,
// so the null never reaches a query text.
const char* planTableOf(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Series:
        return "series_plans";
    case ItemKind::Book:
        return "book_plans";
    case ItemKind::Chapter:
        return "chapter_plans";
    case ItemKind::Entry:
        break;
    }
    return nullptr;
}

Result<std::int64_t> treeItemId(Store& store, const ItemAddress& item)
{
    switch (item.kind) {
    case ItemKind::Series:
        return seriesIdBySlug(store, item.series);
    case ItemKind::Book:
        return bookIdBySlugs(store, item.series, item.book);
    case ItemKind::Chapter:
        return chapterIdBySlugs(store, item.series, item.book, item.chapter);
    case ItemKind::Entry:
        break;
    }
    return fail(ErrorKind::InvalidInput, "a bible entry is not an item of the tree");
}

Result<ItemPlans> loadItemPlans(Store& store, const std::string& seriesSlug,
                                const std::string& bookSlug)
{
    ItemPlans plans;
    for (const ItemKind kind : {ItemKind::Series, ItemKind::Book, ItemKind::Chapter}) {
        auto read = storeQueryEach(
            store, scopedPlansQuery(kind), {seriesSlug, bookSlug},
            [&](SqlRow& row) -> VoidResult {
                ItemPlan plan = planOf(row[3], row[4], row[5]);
                // setItemPlanField never deletes a row, so one whose fields were all cleared is
                // still found and has to be skipped here.
                if (plan.empty())
                    return {};
                const ItemAddress address{kind, takeText(row[0]), takeText(row[1]),
                                          takeText(row[2])};
                plans.insert_or_assign(itemPath(address), std::move(plan));
                return {};
            },
            host::TextDecoding::Lossy);
        if (!read)
            return fail(std::move(read.error()));
    }
    return plans;
}

VoidResult forEachPlanText(Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                           const std::function<VoidResult(PlanText&)>& onText)
{
    // An item with only a status or a label does not qualify.
    const std::string has = " AND (p.synopsis != '' OR p.notes != 'null')";
    const std::string inScope = " AND (?1 = '' OR series.slug = ?1)";
    const std::string books = " AND (?2 = '' OR books.slug = ?2)";
    // Sort keys: series position, book position (-1 for the series' own), chapter position.
    const std::string sql =
        "SELECT 0, series.slug, '', '', series.name, '', '', p.synopsis, p.notes, "
        "series.position, -1, -1 FROM series_plans p JOIN series ON series.id = p.item_id "
        "WHERE " +
        notInTrash(ItemKind::Series) + inScope + " AND ?2 = ''" + has +
        " UNION ALL "
        "SELECT 1, series.slug, books.slug, '', series.name, books.name, '', p.synopsis, "
        "p.notes, series.position, books.position, -1 FROM book_plans p "
        "JOIN books ON books.id = p.item_id JOIN series ON series.id = books.series_id WHERE " +
        notInTrash(ItemKind::Book) + " AND " + notInTrash(ItemKind::Series) + inScope + books +
        has +
        " UNION ALL "
        "SELECT 2, series.slug, books.slug, chapters.slug, series.name, books.name, "
        "chapters.name, p.synopsis, p.notes, series.position, books.position, chapters.position "
        "FROM chapter_plans p JOIN chapters ON chapters.id = p.item_id "
        "JOIN books ON books.id = chapters.book_id JOIN series ON series.id = books.series_id "
        "WHERE " +
        notInTrash(ItemKind::Chapter) + " AND " + notInTrash(ItemKind::Book) + " AND " +
        notInTrash(ItemKind::Series) + inScope + books + has + " ORDER BY 10, 11, 12";
    // The two bound slugs serve all three parts of the union through ?1 and ?2. ORDER BY 10, 11,
    // 12 counts result columns from 1 and sorts the whole union: a series at position 2 sorts as
    // (2, -1, -1), its book at 0 as (2, 0, -1) and that book's chapter at 0 as (2, 0, 0), so each
    // comes before what it holds.
    return storeQueryEach(
        store, sql, {seriesSlug, bookSlug},
        [&](SqlRow& row) -> VoidResult {
            // The literal 0, 1 or 2 that opens each SELECT tells which kind the row is.
            const std::int64_t level = integerOf(row[0]);
            PlanText text;
            text.item = {level == 0   ? ItemKind::Series
                         : level == 1 ? ItemKind::Book
                                      : ItemKind::Chapter,
                         takeText(row[1]), takeText(row[2]), takeText(row[3])};
            text.seriesName = takeText(row[4]);
            text.bookName = takeText(row[5]);
            text.chapterName = takeText(row[6]);
            text.synopsis = takeText(row[7]);
            // Notes that do not arrive as a string are turned into their JSON text, so a null
            // value reads "null" like a page never written.
            text.notes = row[8].is_string() ? takeText(row[8]) : row[8].dump();
            // text is a local passed by reference: onText may move its strings out but must not
            // keep a pointer to it after returning.
            return onText(text);
        },
        host::TextDecoding::Lossy);
}

Result<ReadPlan> loadItemPlan(Store& store, const ItemAddress& item)
{
    auto id = treeItemId(store, item);
    if (!id)
        return fail(std::move(id.error()));
    const std::string sql = fmt::format("SELECT status, label, synopsis FROM {} WHERE item_id = ?",
                                        planTableOf(item.kind));
    ReadPlan read;
    auto rows = storeQuery(store, sql, {*id});
    // Any failure of the strict read leads to the lossy one, which alone decides whether the call
    // fails; when it succeeds, the first message stays in unreadable.
    if (!rows) {
        // Text that is not UTF-8 is shown as best it reads, and said so.
        read.unreadable = rows.error().message;
        rows = storeQuery(store, sql, {*id}, host::TextDecoding::Lossy);
        if (!rows)
            return fail(std::move(rows.error()));
    }
    // No row means no field was ever set, and the plan stays empty.
    if (!rows->empty()) {
        SqlRow& row = rows->front();
        read.plan = planOf(row[0], row[1], row[2]);
    }
    return read;
}

VoidResult setItemPlanField(Store& store, const ItemAddress& item, PlanField field,
                            const std::string& value)
{
    // Checked before the lookup, so a status for a series that does not exist gives InvalidInput,
    // not the lookup's error.
    if (item.kind == ItemKind::Series && field != PlanField::Synopsis)
        return fail(ErrorKind::InvalidInput, "a series has no status or label; its books do");
    auto id = treeItemId(store, item);
    if (!id)
        return fail(std::move(id.error()));
    const char* column = columnOf(field);
    // One statement covers both the first field set and later ones. For the label of the book with
    // id 7 it inserts (7, label) into book_plans; if that row is already there, the conflict on
    // item_id turns the insert into an update of label alone, with excluded.label being the value
    // just offered. A separate read to see whether the row exists is not needed.
    return storeRun(store,
                    fmt::format("INSERT INTO {0} (item_id, {1}) VALUES (?, ?) "
                                "ON CONFLICT (item_id) DO UPDATE SET {1} = excluded.{1}",
                                planTableOf(item.kind), column),
                    {*id, value});
}

} // namespace fenn::store
