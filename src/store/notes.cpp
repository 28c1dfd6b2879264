/*
 * Loads and saves the notes of a tree item or a bible entry, and turns their owner into a text key
 * and back. An entry's notes sit in its own row and are found by id; those of a series, book or
 * chapter sit in a plan table, so its slugs are first resolved to a row id. Loading sees only what
 * is outside the Trash, while saving also reaches trashed owners.
 */
#include "notes.h"

#include "item_path.h"
#include "live_items.h"
#include "plans.h"
#include "sql_rows.h"

#include <charconv>
#include <fmt/format.h>
#include <optional>

namespace fenn::store {

namespace {

// A constexpr format string, so fmt can check it at compile time; the placeholder takes the
// entry's id.
constexpr const char* kNoEntry = "bible entry {} not found";

// A notes column as text: a value of another kind (only a hand-edited file holds one) as its
// JSON, so that it reads as what it is.
std::string notesText(SqlValue& value)
{
    return value.is_string() ? takeText(value) : value.dump();
}

// The row id of an item by its slugs wherever it is, in the tree or the Trash (slugs are unique
// among siblings in both); nothing when no row has them.
Result<std::optional<std::int64_t>> anyItemId(Store& store, const ItemAddress& item)
{
    const char* sql = nullptr;
    // The series slug opens each statement's parameters; the cases append the rest in the order of
    // the question marks.
    SqlParams params{item.series};
    switch (item.kind) {
    case ItemKind::Series:
        sql = "SELECT id FROM series WHERE slug = ?";
        break;
    case ItemKind::Book:
        sql = "SELECT books.id FROM books JOIN series ON series.id = books.series_id "
              "WHERE series.slug = ? AND books.slug = ?";
        params.push_back(item.book);
        break;
    case ItemKind::Chapter:
    // saveNotes handles entries before it calls this, so only chapters arrive here from it.
    case ItemKind::Entry:
        sql = "SELECT chapters.id FROM chapters JOIN books ON books.id = chapters.book_id "
              "JOIN series ON series.id = books.series_id "
              "WHERE series.slug = ? AND books.slug = ? AND chapters.slug = ?";
        params.push_back(item.book);
        params.push_back(item.chapter);
        break;
    }
    auto rows = storeQuery(store, sql, params);
    if (!rows)
        return fail(std::move(rows.error()));
    return firstInteger(*rows);
}

} // namespace

std::string noteKey(const NoteOwner& owner)
{
    // An entry is keyed by row id instead of slugs: id 7 gives "notes/entry/7".
    if (owner.item.kind == ItemKind::Entry)
        return fmt::format("notes/entry/{}", owner.entryId);
    return fmt::format("notes/{}/{}", kindWord(owner.item.kind), itemPath(owner.item));
}

// Undoes noteKey. "notes/book/a/b" leaves kind "book" and rest "a/b", from which part takes "a"
// and then "b". Another prefix, an unknown kind or no "/" after the kind gives nothing.
std::optional<NoteOwner> parseNoteKey(std::string_view key)
{
    constexpr std::string_view prefix = "notes/";
    if (!key.starts_with(prefix))
        return std::nullopt;
    key.remove_prefix(prefix.size());
    const auto kindEnd = key.find('/');
    if (kindEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view kind = key.substr(0, kindEnd);
    std::string_view rest = key.substr(kindEnd + 1);
    // The slugs in turn; the last takes the rest.
    const auto part = [&rest](bool last) {
        // Only a part that is not the last stops at "/". Once rest is used up, further parts come
        // out empty.
        const auto end = last ? std::string_view::npos : rest.find('/');
        std::string taken(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return taken;
    };
    NoteOwner owner;
    if (kind == "entry") {
        std::int64_t id = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
        // from_chars stops at the first character that is no digit, so "12x" fails the end test;
        // an empty or overflowing number sets error, and "0" and "-3" fail the last test.
        if (error != std::errc() || end != rest.data() + rest.size() || id <= 0)
            return std::nullopt;
        owner.item.kind = ItemKind::Entry;
        owner.entryId = id;
        return owner;
    }
    if (kind == "series") {
        owner.item = {ItemKind::Series, part(true), {}, {}};
    } else if (kind == "book") {
        std::string series = part(false);
        owner.item = {ItemKind::Book, std::move(series), part(true), {}};
    } else if (kind == "chapter") {
        // Each call to part shortens rest, so the slugs must be taken from the outside in.
        std::string series = part(false);
        std::string book = part(false);
        owner.item = {ItemKind::Chapter, std::move(series), std::move(book), part(true)};
    } else {
        return std::nullopt;
    }
    return owner;
}

Result<std::string> loadNotes(Store& store, const NoteOwner& owner)
{
    if (owner.item.kind == ItemKind::Entry) {
        auto rows = storeQuery(store,
                               "SELECT notes FROM bible_entries WHERE id = ? AND " +
                                   notInTrash(ItemKind::Entry),
                               {owner.entryId});
        if (!rows)
            return fail(std::move(rows.error()));
        // An entry in the Trash fails the condition as well, so it is reported just like one that
        // does not exist.
        if (rows->empty())
            return fail(ErrorKind::NotFound, fmt::format(kNoEntry, owner.entryId));
        return notesText(rows->front().front());
    }
    auto id = treeItemId(store, owner.item);
    if (!id)
        return fail(std::move(id.error()));
    auto rows = storeQuery(
        store, fmt::format("SELECT notes FROM {} WHERE item_id = ?", planTableOf(owner.item.kind)),
        {*id});
    if (!rows)
        return fail(std::move(rows.error()));
    // No row in the plan table means that no notes were saved yet, which is an answer and not an
    // error: the text of a JSON null.
    if (rows->empty())
        return std::string("null");
    return notesText(rows->front().front());
}

VoidResult saveNotes(Store& store, const NoteOwner& owner, const std::string& storedText)
{
    // Text typed just before its owner went to the Trash is kept with the owner there.
    if (owner.item.kind == ItemKind::Entry)
        return storeRun(store, "UPDATE bible_entries SET notes = ? WHERE id = ?",
                        {storedText, owner.entryId});
    // Uses anyItemId, not the treeItemId of loadNotes, because its statements carry no Trash
    // condition.
    auto id = anyItemId(store, owner.item);
    if (!id)
        return fail(std::move(id.error()));
    // With no row left to hold the notes, the text is dropped and the save counts as done, just as
    // the update above succeeds when no entry has the id.
    if (!*id)
        return {};
    // Updating on conflict changes the notes column alone; replacing the row would lose whatever
    // else it holds. A table name cannot be a bound parameter, so it is formatted in.
    return storeRun(store,
                    fmt::format("INSERT INTO {} (item_id, notes) VALUES (?, ?) "
                                "ON CONFLICT (item_id) DO UPDATE SET notes = excluded.notes",
                                planTableOf(owner.item.kind)),
                    {**id, storedText});
}

} // namespace fenn::store
