#pragma once

#include "app_state.h"
#include "result.h"
#include "sql_value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fenn::host {

using Bytes = std::vector<std::uint8_t>;

// The six commands of the store bridge: the only way up the stack reaches the workspace
// database. Each takes the state's lock for its whole run; every failure is one text, SQLite's
// own message unless stated otherwise.

// Closes any open database first (it stays closed if this fails), opens or creates `path`,
// switches foreign keys on and the rollback journal to DELETE mode.
VoidResult db_open(AppState& state, const std::string& path);

// Closes the open database, if any: commands then fail with "no database open" until the next
// db_open. Not one of the window's commands; the store uses it to let go of a file it opened
// but did not adopt as the workspace.
VoidResult db_close(AppState& state);

// Runs one statement and returns all its rows, each value by column position.
Result<SqlRows> db_query(AppState& state, const std::string& sql, const SqlParams& params);

// Runs one statement and hands each row to `onRow` as it is read, so that rows need not all be
// held at once; the first failure, of the statement or of `onRow`, ends the query. `onRow` may
// take the row's values but must not use the database.
VoidResult db_query_each(AppState& state, const std::string& sql, const SqlParams& params,
                         const std::function<VoidResult(SqlRow&)>& onRow);

// Runs one statement that yields no rows.
VoidResult db_run(AppState& state, const std::string& sql, const SqlParams& params);

// Runs the entries in one deferred transaction; an entry may hold several statements. A failing
// entry rolls everything back and fails with the message, " in: " and the entry's text.
VoidResult db_run_batch(AppState& state, const std::vector<std::string>& statements);

// The row id of the connection's most recent successful INSERT, 0 when there was none.
Result<std::int64_t> db_last_insert_rowid(AppState& state);

// The bytes of the open database file as they stand on disk.
Result<Bytes> db_export(AppState& state);

} // namespace fenn::host
