/*
 * Reads and writes bible entries as rows of bible_entries, where a NULL series_id marks the
 * workspace's own bible. Reads share one query that leaves out whatever is in the Trash, and
 * entryOf turns its rows into entries. Writes pass through normalizedEntry first, so nothing is
 * stored without a name and a kind. Aliases are kept in one column as a JSON array of strings.
 */
#include "bible.h"

#include "host/json_text.h"
#include "host/logging.h"
#include "live_items.h"
#include "sql_rows.h"
#include "workspace_tree_ops.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fenn::store {

namespace {

// The entries of bibles still in use: the workspace's, and those of series in the tree.
const std::string& entriesQuery()
{
    // The WHERE clause is left open and ends in a space, so callers append either "ORDER BY ..."
    // or "AND ...". The LEFT JOIN keeps workspace entries, which have no series; the series.id
    // test then drops entries whose series_id matches no row.
    static const std::string query =
        "SELECT bible_entries.id, coalesce(series.slug, ''), bible_entries.kind, "
        "bible_entries.name, bible_entries.aliases, bible_entries.description "
        "FROM bible_entries LEFT JOIN series ON series.id = bible_entries.series_id "
        "WHERE " +
        notInTrash(ItemKind::Entry) +
        " AND (bible_entries.series_id IS NULL OR (series.id IS NOT NULL AND " +
        notInTrash(ItemKind::Series) + ")) ";
    return query;
}

// Each break or tab becomes one space and inner runs are kept: " Ann\r\nLee " gives "Ann  Lee"
// with two spaces. Text of nothing but blanks gives an empty string, which normalizedEntry relies
// on to refuse blank names.
std::string oneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text)
        line += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// Elements that are not strings are skipped without a word; text that does not parse, or is not an
// array, gives no aliases and a warning, so one bad row does not stop the whole list.
std::vector<std::string> aliasesOf(const std::string& stored, std::int64_t id)
{
    std::vector<std::string> aliases;
    const auto parsed = host::parseJsonText(stored);
    if (parsed && parsed->is_array()) {
        for (const auto& alias : *parsed)
            if (alias.is_string())
                aliases.push_back(alias.get<std::string>());
        return aliases;
    }
    host::moduleLogger("fenn_store::bible")
        ->warn("the aliases of bible entry {} cannot be read and count as none: {}", id, stored);
    return aliases;
}

// The indexes follow the column order of entriesQuery, so the two must change together.
BibleEntry entryOf(SqlRow& row)
{
    BibleEntry entry;
    entry.id = integerOf(row[0]);
    entry.seriesSlug = takeText(row[1]);
    entry.kind = takeText(row[2]);
    entry.name = takeText(row[3]);
    entry.aliases = aliasesOf(takeText(row[4]), entry.id);
    entry.description = takeText(row[5]);
    return entry;
}

std::string aliasesText(const std::vector<std::string>& aliases)
{
    // With the default handler, dump throws on bytes that are not UTF-8; replace writes U+FFFD for
    // them instead.
    return nlohmann::json(aliases).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

Result<std::vector<BibleEntry>> loadBibleEntries(Store& store)
{
    std::vector<BibleEntry> entries;
    auto read = storeQueryEach(
        store,
        entriesQuery() + "ORDER BY bible_entries.series_id IS NOT NULL, series.position, "
                         "bible_entries.name COLLATE NOCASE, bible_entries.id",
        {},
        [&](SqlRow& row) -> VoidResult {
            entries.push_back(entryOf(row));
            return {};
        },
        host::TextDecoding::Lossy);
    if (!read)
        return fail(std::move(read.error()));
    return entries;
}

// The filter on 'null' skips entries whose notes are the JSON null, and also a SQL NULL, since
// comparing it yields no true value. A value that is not text comes back as its JSON.
Result<std::unordered_map<std::int64_t, std::string>> loadBibleEntryNotes(Store& store)
{
    std::unordered_map<std::int64_t, std::string> notes;
    auto read = storeQueryEach(
        store,
        "SELECT bible_entries.id, bible_entries.notes FROM bible_entries "
        "LEFT JOIN series ON series.id = bible_entries.series_id WHERE " +
            notInTrash(ItemKind::Entry) +
            " AND bible_entries.notes != 'null' AND (bible_entries.series_id IS NULL OR "
            "(series.id IS NOT NULL AND " +
            notInTrash(ItemKind::Series) + "))",
        {},
        [&](SqlRow& row) -> VoidResult {
            notes.emplace(integerOf(row[0]), row[1].is_string() ? takeText(row[1]) : row[1].dump());
            return {};
        },
        host::TextDecoding::Lossy);
    if (!read)
        return fail(std::move(read.error()));
    return notes;
}

Result<BibleEntry> loadBibleEntry(Store& store, std::int64_t id)
{
    auto rows = storeQuery(store, entriesQuery() + "AND bible_entries.id = ?", {id},
                           host::TextDecoding::Lossy);
    if (!rows)
        return fail(std::move(rows.error()));
    if (rows->empty())
        return fail(ErrorKind::NotFound, fmt::format("bible entry {} not found", id));
    return entryOf(rows->front());
}

// The name is cleaned before the aliases because they are compared with it. For the name "Ann",
// the aliases " Annie", "Ann", "Annie" and "" leave just "Annie". Comparison is exact, so "annie"
// would be kept as well. An empty description is allowed.
Result<BibleEntry> normalizedEntry(BibleEntry entry)
{
    entry.kind = oneLine(entry.kind);
    entry.name = oneLine(entry.name);
    entry.description = oneLine(entry.description);
    if (entry.name.empty())
        return fail(ErrorKind::InvalidInput, "a bible entry needs a name");
    if (entry.kind.empty())
        return fail(ErrorKind::InvalidInput, "a bible entry needs a kind");
    std::vector<std::string> aliases;
    for (const std::string& alias : entry.aliases) {
        std::string kept = oneLine(alias);
        if (!kept.empty() && kept != entry.name &&
            std::ranges::find(aliases, kept) == aliases.end())
            aliases.push_back(std::move(kept));
    }
    entry.aliases = std::move(aliases);
    return entry;
}

Result<std::int64_t> addBibleEntry(Store& store, const BibleEntry& entry)
{
    auto clean = normalizedEntry(entry);
    if (!clean)
        return fail(std::move(clean.error()));
    // Stays null, and is stored as NULL, when no series is named: the entry then belongs to the
    // workspace's bible.
    SqlValue series = nullptr;
    if (!clean->seriesSlug.empty()) {
        auto id = seriesIdBySlug(store, clean->seriesSlug);
        if (!id)
            return fail(std::move(id.error()));
        series = *id;
    }
    if (auto done = storeRun(
            store,
            "INSERT INTO bible_entries (series_id, kind, name, aliases, "
            "description) VALUES (?, ?, ?, ?, ?)",
            {series, clean->kind, clean->name, aliasesText(clean->aliases), clean->description});
        !done)
        return fail(std::move(done.error()));
    // Must directly follow the insert, since another insert on this connection would change the
    // value.
    return storeLastInsertRowId(store);
}

VoidResult updateBibleEntry(Store& store, const BibleEntry& entry)
{
    auto clean = normalizedEntry(entry);
    if (!clean)
        return fail(std::move(clean.error()));
    // An UPDATE that matches no row still succeeds in SQLite, so the entry is looked up first to
    // get NotFound for an unknown or trashed id. The entry's seriesSlug and its notes are not
    // written.
    if (auto found = loadBibleEntry(store, entry.id); !found)
        return fail(std::move(found.error()));
    return storeRun(
        store,
        "UPDATE bible_entries SET kind = ?, name = ?, aliases = ?, description = ? "
        "WHERE id = ?",
        {clean->kind, clean->name, aliasesText(clean->aliases), clean->description, entry.id});
}

} // namespace fenn::store
