// Bridge overhead: the store bridge against the same statements stepped directly through the
// SQLite C API, in the same run.

#include "host/store_bridge.h"
#include "timing.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace fenn;
// The heading printed at the end of main spells out this count and kRuns by hand, so a change here
// needs the same change there.
constexpr int kCalls = 100000;
constexpr int kRuns = 7;

std::string path(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(name).toStdString();
}

void prepareTable(sqlite3* db)
{
    sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr);
    // Rows 1 and 2 are what the point query alternates between, and the clean-up between insert
    // runs spares them.
    sqlite3_exec(db, "DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
                     "INSERT INTO t (id, v) VALUES (1, 'one'), (2, 'two');",
                 nullptr, nullptr, nullptr);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const std::string bridgePath = path(dir, "bridge.db");
    const std::string directPath = path(dir, "direct.db");

    host::AppState state;
    if (!host::db_open(state, bridgePath)) {
        std::fprintf(stderr, "cannot open %s\n", bridgePath.c_str());
        return 1;
    }
    // A second connection builds the table in the file the bridge already has open. It is closed
    // before timing starts, so it holds no lock against the bridge.
    sqlite3* bridgeSetup = nullptr;
    sqlite3_open(bridgePath.c_str(), &bridgeSetup);
    prepareTable(bridgeSetup);
    sqlite3_close(bridgeSetup);

    sqlite3* db = nullptr;
    sqlite3_open(directPath.c_str(), &db);
    prepareTable(db);

    const std::string pointQuery = "SELECT id, v FROM t WHERE id = ?";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, pointQuery.c_str(), -1, &statement, nullptr);
    const auto query = bench::interleavedMedians(
        kRuns, nullptr,
        [&] {
            // 1 + (i & 1) gives 1, 2, 1, 2, so each call asks for a different id from the one
            // before and finds exactly one row.
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(host::db_query(state, pointQuery, {1 + (i & 1)}));
        },
        nullptr,
        [&] {
            for (int i = 0; i < kCalls; ++i) {
                sqlite3_bind_int64(statement, 1, 1 + (i & 1));
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, 1));
                }
                // A statement that has been stepped must be reset before it takes new bindings;
                // without this the next bind fails with SQLITE_MISUSE.
                sqlite3_reset(statement);
            }
        });
    sqlite3_finalize(statement);

    const std::string insert = "INSERT INTO t (v) VALUES (?)";
    // New rows get ids from 3 up, so this removes exactly what the previous run inserted. As a
    // set-up step it runs outside the timed part, and each run starts from the same two rows.
    const auto clearBridge = [&] { static_cast<void>(host::db_run(state, "DELETE FROM t WHERE id > 2", {})); };
    sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr);
    const auto inserts = bench::interleavedMedians(
        kRuns, clearBridge,
        [&] {
            // With one transaction around the loop, the disk work of committing happens once per
            // run instead of 100,000 times and does not drown the cost of the calls.
            static_cast<void>(host::db_run(state, "BEGIN", {}));
            for (int i = 0; i < kCalls; ++i)
                static_cast<void>(host::db_run(state, insert, {"a line of chapter text"}));
            static_cast<void>(host::db_run(state, "COMMIT", {}));
        },
        [&] { sqlite3_exec(db, "DELETE FROM t WHERE id > 2", nullptr, nullptr, nullptr); },
        [&] {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < kCalls; ++i) {
                sqlite3_bind_text(statement, 1, "a line of chapter text", -1, SQLITE_TRANSIENT);
                sqlite3_step(statement);
                sqlite3_reset(statement);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        });
    sqlite3_finalize(statement);
    sqlite3_close(db);

    bench::printHeader("Store bridge overhead (100,000 calls, median of 7 alternating runs)");
    bench::printRatio("db_query, one cached point query", query.ours, query.floor, 1.5);
    bench::printRatio("db_run inserts in one transaction", inserts.ours, inserts.floor, 1.5);
    return 0;
}
