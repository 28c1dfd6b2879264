#include "schema.h"

#include "host/database.h"
#include "host/database_probe.h"
#include "workspace_identity.h"

#include <algorithm>
#include <fmt/format.h>

namespace fenn::store {

namespace {

// The tables of the first schema version: a file that holds them all is a workspace, also when
// an earlier program left it without the application id.
bool holdsWorkspaceTables(const std::vector<std::string>& tables)
{
    return std::ranges::all_of(
        std::initializer_list<std::string_view>{"workspace", "metadata", "series", "books",
                                                "chapters"},
        [&](std::string_view table) { return std::ranges::find(tables, table) != tables.end(); });
}

} // namespace

std::string notAWorkspaceMessage(const std::string& path)
{
    return fmt::format("'{}' is not a Fenn Orra workspace", path);
}

std::string newerVersionMessage(const std::string& path)
{
    return fmt::format("'{}' was made by a newer version of Fenn Orra", path);
}

VoidResult refuseWhatIsNotOurs(const std::string& path, FileUse use)
{
    auto probe = host::probeDatabase(path);
    if (!probe)
        return fail(std::move(probe.error()));
    const bool claimed = probe->applicationId == kWorkspaceApplicationId;
    const auto notOurs = [&] {
        return fail(ErrorKind::NotAWorkspace, path, notAWorkspaceMessage(path));
    };
    if (probe->applicationId != 0 && !claimed)
        return notOurs();
    // Workspaces are never in WAL mode: every open for writing sets the rollback journal, also
    // in the programs from before the application id.
    if (!claimed && probe->walMode)
        return notOurs();
    if (!claimed && !probe->empty && !holdsWorkspaceTables(probe->tables))
        return notOurs();
    if (use == FileUse::Write && probe->userVersion > currentSchemaVersion())
        return fail(Error{.kind = ErrorKind::NewerSchema,
                          .path = path,
                          .message = newerVersionMessage(path),
                          .format = FileFormat::Workspace});
    return {};
}

const std::vector<Migration>& workspaceMigrations()
{
    static const std::vector<Migration> migrations{
        {1,
         "Initial schema: workspace, metadata, series, books, chapters",
         {
             "CREATE TABLE IF NOT EXISTS workspace ("
             "id INTEGER PRIMARY KEY CHECK (id = 1), "
             "name TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS metadata ("
             "key TEXT PRIMARY KEY, "
             "value TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS series ("
             "id INTEGER PRIMARY KEY, "
             "name TEXT NOT NULL, "
             "slug TEXT NOT NULL UNIQUE, "
             "position INTEGER NOT NULL)",
             "CREATE TABLE IF NOT EXISTS books ("
             "id INTEGER PRIMARY KEY, "
             "series_id INTEGER NOT NULL REFERENCES series(id), "
             "name TEXT NOT NULL, "
             "slug TEXT NOT NULL, "
             "position INTEGER NOT NULL, "
             "UNIQUE (series_id, slug))",
             "CREATE TABLE IF NOT EXISTS chapters ("
             "id INTEGER PRIMARY KEY, "
             "book_id INTEGER NOT NULL REFERENCES books(id), "
             "name TEXT NOT NULL, "
             "slug TEXT NOT NULL, "
             "position INTEGER NOT NULL, "
             "content TEXT NOT NULL DEFAULT 'null', "
             "UNIQUE (book_id, slug))",
         }},
        {2,
         "Chapter save history for restore",
         {
             "CREATE TABLE IF NOT EXISTS chapter_history ("
             "id INTEGER PRIMARY KEY, "
             "chapter_id INTEGER NOT NULL REFERENCES chapters(id) ON DELETE CASCADE, "
             "content TEXT NOT NULL, "
             "saved_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')))",
         }},
        {3,
         "Snapshots say why they were taken when not by a save, and are found by chapter",
         {
             "ALTER TABLE chapter_history ADD COLUMN label TEXT NOT NULL DEFAULT ''",
             // Keeping a snapshot prunes the chapter's older ones: without the index each prune
             // reads every snapshot of the workspace, which a change of many chapters repeats.
             "CREATE INDEX IF NOT EXISTS chapter_history_chapter ON chapter_history (chapter_id)",
         }},
        {4,
         "The Trash: deleted series, books and chapters kept until it is emptied",
         {
             // One row per item moved to the Trash; its own rows (and everything inside it) stay
             // in their tables, so a move and a restore are a row here and a few positions, and
             // the texts, snapshots and records keyed by the item's slugs are never copied. Ids
             // are never reused, so an id once listed names that item only.
             "CREATE TABLE IF NOT EXISTS trash ("
             "id INTEGER PRIMARY KEY AUTOINCREMENT, "
             "kind TEXT NOT NULL CHECK (kind IN ('series', 'book', 'chapter')), "
             "item_id INTEGER NOT NULL, "
             "position INTEGER NOT NULL, "
             "deleted_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')), "
             "UNIQUE (kind, item_id))",
         }},
    };
    return migrations;
}

int currentSchemaVersion() { return workspaceMigrations().back().version; }

Result<std::int64_t> readSchemaVersion(Store& store)
{
    auto rows = storeQuery(store, "PRAGMA user_version");
    if (!rows)
        return fail(std::move(rows.error()));
    // 0 is below the first migration, so a file without a version gets all of them.
    if (rows->empty() || rows->front().empty() || !rows->front().front().is_number_integer())
        return 0;
    return rows->front().front().get<std::int64_t>();
}

VoidResult writeSchemaVersion(Store& store, int version)
{
    return storeRun(store, "PRAGMA user_version = " + std::to_string(version));
}

VoidResult migrateWorkspace(Store& store)
{
    auto version = readSchemaVersion(store);
    if (!version)
        return fail(std::move(version.error()));
    for (const auto& migration : workspaceMigrations()) {
        if (migration.version <= *version)
            continue;
        // The version is written in the migration's own transaction, so that a migration that
        // committed is never run again.
        std::vector<std::string> statements = migration.statements;
        statements.push_back("PRAGMA user_version = " + std::to_string(migration.version));
        if (auto done = storeRunBatch(store, statements); !done)
            return done;
    }
    auto claimed = storeQuery(store, "PRAGMA application_id");
    if (!claimed)
        return fail(std::move(claimed.error()));
    if (claimed->size() == 1 && claimed->front().front() == kWorkspaceApplicationId)
        return {};
    return storeRun(store, "PRAGMA application_id = " + std::to_string(kWorkspaceApplicationId));
}

VoidResult openWorkspaceDatabase(Store& store, const std::string& path)
{
    if (auto ours = refuseWhatIsNotOurs(path, FileUse::Write); !ours)
        return ours;
    if (auto opened = store.database().open(path); !opened)
        return opened;
    if (auto migrated = migrateWorkspace(store); !migrated)
        return migrated;
    // A workspace whose writes are refused (found damaged) is opened again as it is.
    if (store.writesRefused())
        return {};
    if (auto id = ensureWorkspaceId(store); !id)
        return fail(std::move(id.error()));
    return {};
}

VoidResult openWorkspaceForReading(Store& store, const std::string& path)
{
    if (auto ours = refuseWhatIsNotOurs(path, FileUse::Read); !ours)
        return ours;
    if (auto opened = store.database().open(path, host::DbAccess::ReadOnly); !opened)
        return opened;
    auto version = readSchemaVersion(store);
    if (!version)
        return fail(std::move(version.error()));
    if (*version >= currentSchemaVersion())
        return {};
    if (auto copied = store.database().copyToMemory(); !copied)
        return copied;
    return migrateWorkspace(store);
}

} // namespace fenn::store
