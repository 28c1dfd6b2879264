/*
 * Runs the db_ commands against real SQLite databases and compares their results and error texts.
 * The commands share one AppState per test: db_open puts a connection in it, later calls work on
 * that connection, and a close or a failed open leaves it without one. The fixture's helpers
 * expect success, so tests of failures call the db_ functions directly and compare error(). The
 * final test goes below the commands to the statement cache of SqliteConnection.
 */
#include "host/store_bridge.h"
#include "support/file_damage.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace fenn::host {
namespace {

using nlohmann::json;

class StoreBridgeTest : public ::testing::Test
{
protected:
    // ASSERT_TRUE returns from this helper alone, so a test carries on after a failed open.
    void open(const std::string& name = "w.fenn")
    {
        ASSERT_TRUE(db_open(state, dir.path(name)).has_value());
    }
    SqlRows query(const std::string& sql, const SqlParams& params = {})
    {
        auto rows = db_query(state, sql, params);
        EXPECT_TRUE(rows.has_value()) << rows.error();
        // After a failure the caller gets an empty row list, so it can go on without reading a
        // missing value.
        return rows.value_or(SqlRows{});
    }
    void run(const std::string& sql, const SqlParams& params = {})
    {
        auto done = db_run(state, sql, params);
        ASSERT_TRUE(done.has_value()) << done.error();
    }

    // Members are destroyed in reverse order, so state goes first and the folder object outlives
    // it.
    test::TempDir dir;
    AppState state;
};

TEST_F(StoreBridgeTest, EveryCommandButOpenNeedsAnOpenDatabase)
{
    EXPECT_EQ(db_query(state, "PRAGMA user_version", {}).error(), "no database open");
    EXPECT_EQ(db_run(state, "SELECT 1", {}).error(), "no database open");
    // Even an empty batch, which succeeds on an open database, is refused here.
    EXPECT_EQ(db_run_batch(state, {}).error(), "no database open");
    EXPECT_EQ(db_last_insert_rowid(state).error(), "no database open");
    EXPECT_EQ(db_export(state).error(), "no database open");
}

TEST_F(StoreBridgeTest, OpenCreatesTheFileAndAFailedOpenLeavesNothingOpen)
{
    open();
    EXPECT_TRUE(std::filesystem::exists(dir.path("w.fenn")));
    // Rows are lists of JSON values, so the double braces mean one row with one column.
    EXPECT_EQ(query("PRAGMA user_version"), (SqlRows{{json(0)}}));
    EXPECT_EQ(query("PRAGMA foreign_keys"), (SqlRows{{json(1)}}));
    // In this mode a commit ends up in the main file, with no write-ahead log beside it.
    EXPECT_EQ(query("PRAGMA journal_mode"), (SqlRows{{json("delete")}}));

    // SQLite creates a missing file but not a missing folder. The connection to w.fenn that was
    // open before is given up too, as the next query shows.
    EXPECT_EQ(db_open(state, dir.path("missing/w.fenn")).error(), "unable to open database file");
    EXPECT_EQ(db_query(state, "PRAGMA user_version", {}).error(), "no database open");
}

TEST_F(StoreBridgeTest, CloseLeavesNothingOpenAndTheFileIntact)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    ASSERT_TRUE(db_close(state).has_value());
    EXPECT_EQ(db_query(state, "SELECT 1", {}).error(), "no database open");
    ASSERT_TRUE(db_close(state).has_value()) << "closing with nothing open is harmless";
    open();
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(0)}}));
}

TEST_F(StoreBridgeTest, OpeningAFileThatIsNotADatabaseFailsAndLeavesItUnchanged)
{
    // SQLite does not read a file's header until it first needs the content, so db_open has to
    // touch the content to report this itself.
    const std::string junk(4096, 'x');
    test::writeFile(dir.path("junk.fenn"), junk);
    EXPECT_EQ(db_open(state, dir.path("junk.fenn")).error(), "file is not a database");
    EXPECT_EQ(db_query(state, "SELECT 1", {}).error(), "no database open");
    EXPECT_EQ(test::readFile(dir.path("junk.fenn")), junk);
}

TEST_F(StoreBridgeTest, ResultColumnsMapToJson)
{
    open();
    EXPECT_EQ(query("SELECT 1, 'a', NULL, 2.5"), (SqlRows{{json(1), json("a"), json(nullptr), json(2.5)}}));
    // Blobs come back as Base64: the bytes 00 ff 10 split into the six-bit values 0, 15, 60 and
    // 16, which are A, P, 8 and Q. The single byte 66 needs the == padding. 9e999 overflows to
    // infinity, which JSON cannot express, so it becomes null.
    EXPECT_EQ(query("SELECT x'00ff10', x'', 9e999, -9e999, x'fbffbf', x'66'"),
              (SqlRows{{json("AP8Q"), json(""), json(nullptr), json(nullptr), json("+/+/"),
                        json("Zg==")}}));
    // This value needs 63 bits and a double holds 53, so a detour through a double would change
    // it.
    EXPECT_EQ(query("SELECT 9223372036854775807"), (SqlRows{{json(std::numeric_limits<std::int64_t>::max())}}));
    EXPECT_TRUE(query("SELECT 1 WHERE 0").empty());
}

TEST_F(StoreBridgeTest, InvalidUtf8TextFailsTheWholeQueryWithTheDecoderMessage)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    // The second text is the bytes 61 ff 62. Since ff never occurs in UTF-8, the error points at
    // index 1, and the valid row before it is not returned either.
    run("INSERT INTO t VALUES ('fine'), (CAST(x'61ff62' AS TEXT))");
    EXPECT_EQ(db_query(state, "SELECT v FROM t", {}).error(),
              "invalid utf-8 sequence of 1 bytes from index 1");
}

TEST_F(StoreBridgeTest, ParametersBindByTheirJsonType)
{
    open();
    struct Case
    {
        const char* name;
        SqlValue param;
        const char* type;
        // What the parameter reads back as, which can differ from what went in: true comes back as
        // 1.
        SqlValue back;
    };
    // SQLite integers end at 2^63-1. The unsigned 2^64-1 is therefore bound as a real, and the
    // nearest double is 2^64, the 18446744073709551616.0 expected here.
    const Case cases[] = {
        {"null", nullptr, "null", nullptr},
        {"true", true, "integer", 1},
        {"false", false, "integer", 0},
        {"negative", -42, "integer", -42},
        {"largest signed", std::numeric_limits<std::int64_t>::max(), "integer",
         std::numeric_limits<std::int64_t>::max()},
        {"above signed range", std::numeric_limits<std::uint64_t>::max(), "real", 18446744073709551616.0},
        {"fraction", 2.5, "real", 2.5},
        {"exponent", json::parse("1e3"), "real", 1000.0},
        {"text", "Größe ✓", "text", "Größe ✓"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both uses of ?1 take the same parameter, so one query shows the type SQLite stored and
        // the value.
        EXPECT_EQ(query("SELECT typeof(?1), ?1", {c.param}), (SqlRows{{json(c.type), c.back}}));
    }
}

TEST_F(StoreBridgeTest, ParameterErrors)
{
    open();
    // The index counts from 0: the values 1 and 2 are at 0 and 1, the array at 2.
    EXPECT_EQ(db_run(state, "SELECT ?, ?, ?", {1, 2, json::array()}).error(), "unsupported param type at index 2");
    EXPECT_EQ(db_query(state, "SELECT ?", {json::object()}).error(), "unsupported param type at index 0");
    EXPECT_EQ(db_query(state, "SELECT ?", {1, 2}).error(), "column index out of range");
    // Placeholders without a parameter stay NULL.
    EXPECT_EQ(query("SELECT ?, ?", {1}), (SqlRows{{json(1), json(nullptr)}}));
}

TEST_F(StoreBridgeTest, StatementRules)
{
    open();
    EXPECT_EQ(db_run(state, "SELECT 1", {}).error(), "Execute returned results - did you mean to call query?");
    EXPECT_EQ(db_run(state, "CREATE TABLE a (x); CREATE TABLE b (x)", {}).error(), "Multiple statements provided");
    EXPECT_EQ(db_query(state, "SELECT 1; SELECT 2", {}).error(), "Multiple statements provided");
    // What follows the first statement is comments, blanks and a bare semicolon, which do not
    // count as a second statement.
    EXPECT_EQ(query("SELECT 1; -- trailing comment\n /* and another */ ;"), (SqlRows{{json(1)}}));
    EXPECT_EQ(db_query(state, "SELECT * FROM missing_table", {}).error(), "no such table: missing_table");
    EXPECT_EQ(db_query(state, "SELEC 1", {}).error(), "near \"SELEC\": syntax error");

    // One batch entry may hold several statements, unlike the SQL given to db_run. Success here
    // also shows that the refused db_run above created neither table, or a would already exist.
    ASSERT_TRUE(db_run_batch(state, {"CREATE TABLE a (x); CREATE TABLE b (x)"}).has_value());
    EXPECT_EQ(query("SELECT count(*) FROM sqlite_master"), (SqlRows{{json(2)}}));
}

TEST_F(StoreBridgeTest, ConstraintFailuresCarrySqliteMessages)
{
    open();
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT NOT NULL UNIQUE)");
    run("INSERT INTO t (v) VALUES (?)", {"a"});
    EXPECT_EQ(db_run(state, "INSERT INTO t (v) VALUES (?)", {"a"}).error(), "UNIQUE constraint failed: t.v");
    EXPECT_EQ(db_run(state, "INSERT INTO t (v) VALUES (?)", {nullptr}).error(), "NOT NULL constraint failed: t.v");
    // A failed command leaves its cached statement usable.
    run("INSERT INTO t (v) VALUES (?)", {"b"});
    // The rows are a and b; the two refused inserts added nothing.
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(2)}}));
}

TEST_F(StoreBridgeTest, BatchIsOneTransaction)
{
    open();
    run("CREATE TABLE t (v TEXT UNIQUE)");
    const std::string bad = "INSERT INTO t VALUES ('x')";
    // The first entry succeeds and the second repeats its 'x'. The error names the failing entry
    // after "in: ", and the count of 0 below shows that the first entry's two rows were rolled
    // back.
    EXPECT_EQ(db_run_batch(state, {"INSERT INTO t VALUES ('x'); INSERT INTO t VALUES ('y')", bad, "INSERT INTO t VALUES ('z')"})
                  .error(),
              "UNIQUE constraint failed: t.v in: " + bad);
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(0)}}));

    EXPECT_TRUE(db_run_batch(state, {}).has_value());
    // A batch accepts a statement that returns rows, where db_run reports an error.
    EXPECT_TRUE(db_run_batch(state, {"SELECT 1", "INSERT INTO t VALUES ('w')"}).has_value());
    EXPECT_EQ(query("SELECT v FROM t"), (SqlRows{{json("w")}}));
}

TEST_F(StoreBridgeTest, LastInsertRowIdBelongsToTheConnection)
{
    open();
    EXPECT_EQ(db_last_insert_rowid(state).value(), 0);
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
    run("INSERT INTO t (id, v) VALUES (41, 'a')");
    // Without an id SQLite takes one more than the largest in the table, so 41 is followed by 42.
    run("INSERT INTO t (v) VALUES ('b')");
    EXPECT_EQ(db_last_insert_rowid(state).value(), 42);
}

TEST_F(StoreBridgeTest, ExportReturnsTheCommittedFile)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    run("INSERT INTO t VALUES (?)", {"kept"});
    auto bytes = db_export(state);
    ASSERT_TRUE(bytes.has_value()) << bytes.error();
    test::writeFile(dir.path("copy.fenn"), std::string(bytes->begin(), bytes->end()));

    // A second AppState reads the copy, so the row must come from the exported bytes and not from
    // the first connection.
    AppState other;
    ASSERT_TRUE(db_open(other, dir.path("copy.fenn")).has_value());
    EXPECT_EQ(db_query(other, "SELECT v FROM t", {}).value(), (SqlRows{{json("kept")}}));
}

TEST_F(StoreBridgeTest, ExportErrors)
{
    ASSERT_TRUE(db_open(state, ":memory:").has_value());
    EXPECT_EQ(db_export(state).error(), "no database path");

    open("gone.fenn");
    // The connection is still open, but the file's name is gone, and the export fails with the
    // system's message for a missing path.
    std::filesystem::remove(dir.path("gone.fenn"));
    EXPECT_EQ(db_export(state).error(), "No such file or directory (os error 2)");
}

TEST_F(StoreBridgeTest, AnInternalFaultPoisonsTheLockForGood)
{
    open();
    // The exception comes back as an ordinary error, but it also marks the state for good: even
    // db_open is refused afterwards. Errors that commands return, such as a syntax error, do not
    // have this effect.
    auto failed = state.exclusive<void>(AppState::Needs::OpenDatabase, [](auto&) -> VoidResult {
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(failed.error(), "boom");
    const std::string poisoned = "poisoned lock: another task failed inside";
    EXPECT_EQ(db_query(state, "SELECT 1", {}).error(), poisoned);
    EXPECT_EQ(db_open(state, dir.path("other.fenn")).error(), poisoned);
}

// A command that finds the file damaged tells the observer once per connection, with the file,
// and still fails with SQLite's own message.
TEST_F(StoreBridgeTest, DamageFoundByACommandIsToldOncePerConnection)
{
    open();
    // A text long enough for pages of its own; one of them, not the last, is zeroed.
    run("CREATE TABLE t (x TEXT)");
    run("INSERT INTO t VALUES (? || 'Damaged-here' || ?)",
        {std::string(6000, 'a'), std::string(9000, 'b')});
    // Closing first means the damage is done to a file no connection has open, and the next one
    // has to read the page from disk.
    ASSERT_TRUE(db_close(state).has_value());
    test::zeroPageAt(dir.path("w.fenn"), test::offsetOf(dir.path("w.fenn"), "Damaged-here"));
    std::vector<std::string> told;
    // The observer is set once on the state and stays through the reopening in the loop.
    state.setDamageObserver([&](const std::string& path) { told.push_back(path); });

    for (int connection = 1; connection <= 2; ++connection) {
        SCOPED_TRACE(connection);
        open();
        // Counting rows does not need the long text, so this succeeds and the damage is first met
        // by the SELECT of x.
        EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(1)}}));
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(db_query(state, "SELECT x FROM t", {}).error(),
                      "database disk image is malformed");
        // One entry after the first connection and two after the second, although each connection
        // ran the failing query twice.
        EXPECT_EQ(told, std::vector<std::string>(connection, dir.path("w.fenn")));
    }
}

TEST(SqliteConnectionTest, StatementCacheKeepsTheSixteenMostRecent)
{
    test::TempDir dir;
    auto connection = SqliteConnection::open(dir.path("c.db"), DbAccess::Exclusive);
    ASSERT_TRUE(connection.has_value());
    // Each statement goes back to the cache at the end of its pass. Of the 20 different texts the
    // 16 latest, 4 to 19, should remain, so "SELECT 19" below is one of those kept.
    for (int i = 0; i < 20; ++i) {
        auto statement = (*connection)->prepareCached("SELECT " + std::to_string(i));
        ASSERT_TRUE(statement.has_value());
    }
    EXPECT_EQ((*connection)->cachedStatementCount(), 16u);
    // Taking a statement out of the cache and giving it back does not grow it.
    { auto again = (*connection)->prepareCached("SELECT 19"); }
    EXPECT_EQ((*connection)->cachedStatementCount(), 16u);
}

} // namespace
} // namespace fenn::host
