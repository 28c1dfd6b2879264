#pragma once

#include "app_state.h"
#include "result.h"
#include "sql_value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fenn::host {

using Bytes = std::vector<std::uint8_t>;

// The six commands of the store bridge: the only way up the stack reaches the workspace
// database. Every failure is one text, SQLite's own message unless stated otherwise.

// Closes any open database first (it stays closed if this fails), opens `path` as `access` says
// (by default read-write, created when missing, and held for this process alone), switches
// foreign keys on and, for a file opened for writing, the rollback journal to DELETE mode.
VoidResult db_open(AppState& state, const std::string& path, DbAccess access = DbAccess::Exclusive);

// Replaces the open database with a copy of it in memory: later commands read and change the
// copy, and the file is left exactly as it was. Not one of the window's commands; the command
// line uses it to bring an older workspace up to date without writing to it.
VoidResult db_copy_to_memory(AppState& state);

// Closes the open database, if any: commands then fail with "no database open" until the next
// db_open. Not one of the window's commands; the store uses it to let go of a file it opened
// but did not adopt as the workspace.
VoidResult db_close(AppState& state);

// How a query hands over TEXT values that are not valid UTF-8.
enum class TextDecoding {
    Strict, // the query fails with the UTF-8 decoder's message
    Lossy,  // each malformed sequence becomes U+FFFD; for names shown, never written back
};

// Runs one statement and returns all its rows, each value by column position.
Result<SqlRows> db_query(AppState& state, const std::string& sql, const SqlParams& params,
                         TextDecoding decoding = TextDecoding::Strict);

// Runs one statement and hands each row to `onRow` as it is read, so that rows need not all be
// held at once; the first failure, of the statement or of `onRow`, ends the query. `onRow` may
// take the row's values but must not use the database.
VoidResult db_query_each(AppState& state, const std::string& sql, const SqlParams& params,
                         const std::function<VoidResult(SqlRow&)>& onRow,
                         TextDecoding decoding = TextDecoding::Strict);

// Runs one statement that yields no rows.
VoidResult db_run(AppState& state, const std::string& sql, const SqlParams& params);

// Runs the entries in one deferred transaction; an entry may hold several statements. A failing
// entry rolls everything back and fails with the message, " in: " and the entry's text.
VoidResult db_run_batch(AppState& state, const std::vector<std::string>& statements);

// The file of the open database, or nothing when none is open (or it has no file). Not one of
// the window's commands.
std::optional<std::string> db_file_path(AppState& state);

// The row id of the connection's most recent successful INSERT, 0 when there was none.
Result<std::int64_t> db_last_insert_rowid(AppState& state);

// The bytes of the open database file as they stand on disk.
Result<Bytes> db_export(AppState& state);

} // namespace fenn::host
