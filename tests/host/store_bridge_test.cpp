#include "host/store_bridge.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <limits>

namespace fenn::host {
namespace {

using nlohmann::json;

class StoreBridgeTest : public ::testing::Test
{
protected:
    void open(const std::string& name = "w.fenn")
    {
        ASSERT_TRUE(db_open(state, dir.path(name)).has_value());
    }
    SqlRows query(const std::string& sql, const SqlParams& params = {})
    {
        auto rows = db_query(state, sql, params);
        EXPECT_TRUE(rows.has_value()) << rows.error().message;
        return rows.value_or(SqlRows{});
    }
    void run(const std::string& sql, const SqlParams& params = {})
    {
        auto done = db_run(state, sql, params);
        ASSERT_TRUE(done.has_value()) << done.error().message;
    }

    test::TempDir dir;
    AppState state;
};

TEST_F(StoreBridgeTest, EveryCommandButOpenNeedsAnOpenDatabase)
{
    EXPECT_EQ(db_query(state, "PRAGMA user_version", {}).error().message, "no database open");
    EXPECT_EQ(db_run(state, "SELECT 1", {}).error().message, "no database open");
    EXPECT_EQ(db_run_batch(state, {}).error().message, "no database open");
    EXPECT_EQ(db_last_insert_rowid(state).error().message, "no database open");
    EXPECT_EQ(db_export(state).error().message, "no database open");
}

TEST_F(StoreBridgeTest, OpenCreatesTheFileAndAFailedOpenLeavesNothingOpen)
{
    open();
    EXPECT_TRUE(std::filesystem::exists(dir.path("w.fenn")));
    EXPECT_EQ(query("PRAGMA user_version"), (SqlRows{{json(0)}}));
    EXPECT_EQ(query("PRAGMA foreign_keys"), (SqlRows{{json(1)}}));
    EXPECT_EQ(query("PRAGMA journal_mode"), (SqlRows{{json("delete")}}));

    EXPECT_EQ(db_open(state, dir.path("missing/w.fenn")).error().message,
              "unable to open database file");
    EXPECT_EQ(db_query(state, "PRAGMA user_version", {}).error().message, "no database open");
}

TEST_F(StoreBridgeTest, CloseLeavesNothingOpenAndTheFileIntact)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    ASSERT_TRUE(db_close(state).has_value());
    EXPECT_EQ(db_query(state, "SELECT 1", {}).error().message, "no database open");
    ASSERT_TRUE(db_close(state).has_value()) << "closing with nothing open is harmless";
    open();
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(0)}}));
}

TEST_F(StoreBridgeTest, OpeningAFileThatIsNotADatabaseFailsAndLeavesItUnchanged)
{
    const std::string junk(4096, 'x');
    test::writeFile(dir.path("junk.fenn"), junk);
    EXPECT_EQ(db_open(state, dir.path("junk.fenn")).error().message, "file is not a database");
    EXPECT_EQ(db_query(state, "SELECT 1", {}).error().message, "no database open");
    EXPECT_EQ(test::readFile(dir.path("junk.fenn")), junk);
}

TEST_F(StoreBridgeTest, ResultColumnsMapToJson)
{
    open();
    EXPECT_EQ(query("SELECT 1, 'a', NULL, 2.5"), (SqlRows{{json(1), json("a"), json(nullptr), json(2.5)}}));
    EXPECT_EQ(query("SELECT x'00ff10', x'', 9e999, -9e999, x'fbffbf', x'66'"),
              (SqlRows{{json("AP8Q"), json(""), json(nullptr), json(nullptr), json("+/+/"),
                        json("Zg==")}}));
    EXPECT_EQ(query("SELECT 9223372036854775807"), (SqlRows{{json(std::numeric_limits<std::int64_t>::max())}}));
    EXPECT_TRUE(query("SELECT 1 WHERE 0").empty());
}

TEST_F(StoreBridgeTest, InvalidUtf8TextFailsTheWholeQueryWithTheDecoderMessage)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    run("INSERT INTO t VALUES ('fine'), (CAST(x'61ff62' AS TEXT))");
    EXPECT_EQ(db_query(state, "SELECT v FROM t", {}).error().message,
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
        SqlValue back;
    };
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
        EXPECT_EQ(query("SELECT typeof(?1), ?1", {c.param}), (SqlRows{{json(c.type), c.back}}));
    }
}

TEST_F(StoreBridgeTest, ParameterErrors)
{
    open();
    EXPECT_EQ(db_run(state, "SELECT ?, ?, ?", {1, 2, json::array()}).error().message,
              "unsupported param type at index 2");
    EXPECT_EQ(db_query(state, "SELECT ?", {json::object()}).error().message,
              "unsupported param type at index 0");
    EXPECT_EQ(db_query(state, "SELECT ?", {1, 2}).error().message, "column index out of range");
    // Placeholders without a parameter stay NULL.
    EXPECT_EQ(query("SELECT ?, ?", {1}), (SqlRows{{json(1), json(nullptr)}}));
}

TEST_F(StoreBridgeTest, StatementRules)
{
    open();
    EXPECT_EQ(db_run(state, "SELECT 1", {}).error().message,
              "Execute returned results - did you mean to call query?");
    EXPECT_EQ(db_run(state, "CREATE TABLE a (x); CREATE TABLE b (x)", {}).error().message,
              "Multiple statements provided");
    EXPECT_EQ(db_query(state, "SELECT 1; SELECT 2", {}).error().message,
              "Multiple statements provided");
    EXPECT_EQ(query("SELECT 1; -- trailing comment\n /* and another */ ;"), (SqlRows{{json(1)}}));
    EXPECT_EQ(db_query(state, "SELECT * FROM missing_table", {}).error().message,
              "no such table: missing_table");
    EXPECT_EQ(db_query(state, "SELEC 1", {}).error().message, "near \"SELEC\": syntax error");

    ASSERT_TRUE(db_run_batch(state, {"CREATE TABLE a (x); CREATE TABLE b (x)"}).has_value());
    EXPECT_EQ(query("SELECT count(*) FROM sqlite_master"), (SqlRows{{json(2)}}));
}

TEST_F(StoreBridgeTest, ConstraintFailuresCarrySqliteMessages)
{
    open();
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT NOT NULL UNIQUE)");
    run("INSERT INTO t (v) VALUES (?)", {"a"});
    EXPECT_EQ(db_run(state, "INSERT INTO t (v) VALUES (?)", {"a"}).error().message,
              "UNIQUE constraint failed: t.v");
    EXPECT_EQ(db_run(state, "INSERT INTO t (v) VALUES (?)", {nullptr}).error().message,
              "NOT NULL constraint failed: t.v");
    // A failed command leaves its cached statement usable.
    run("INSERT INTO t (v) VALUES (?)", {"b"});
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(2)}}));
}

TEST_F(StoreBridgeTest, BatchIsOneTransaction)
{
    open();
    run("CREATE TABLE t (v TEXT UNIQUE)");
    const std::string bad = "INSERT INTO t VALUES ('x')";
    EXPECT_EQ(db_run_batch(state, {"INSERT INTO t VALUES ('x'); INSERT INTO t VALUES ('y')", bad,
                                   "INSERT INTO t VALUES ('z')"})
                  .error()
                  .message,
              "UNIQUE constraint failed: t.v in: " + bad);
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(0)}}));

    EXPECT_TRUE(db_run_batch(state, {}).has_value());
    EXPECT_TRUE(db_run_batch(state, {"SELECT 1", "INSERT INTO t VALUES ('w')"}).has_value());
    EXPECT_EQ(query("SELECT v FROM t"), (SqlRows{{json("w")}}));
}

TEST_F(StoreBridgeTest, LastInsertRowIdBelongsToTheConnection)
{
    open();
    EXPECT_EQ(db_last_insert_rowid(state).value(), 0);
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
    run("INSERT INTO t (id, v) VALUES (41, 'a')");
    run("INSERT INTO t (v) VALUES ('b')");
    EXPECT_EQ(db_last_insert_rowid(state).value(), 42);
}

TEST_F(StoreBridgeTest, ExportReturnsTheCommittedFile)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    run("INSERT INTO t VALUES (?)", {"kept"});
    auto bytes = db_export(state);
    ASSERT_TRUE(bytes.has_value()) << bytes.error().message;
    test::writeFile(dir.path("copy.fenn"), std::string(bytes->begin(), bytes->end()));

    AppState other;
    ASSERT_TRUE(db_open(other, dir.path("copy.fenn")).has_value());
    EXPECT_EQ(db_query(other, "SELECT v FROM t", {}).value(), (SqlRows{{json("kept")}}));
}

TEST_F(StoreBridgeTest, ExportErrors)
{
    ASSERT_TRUE(db_open(state, ":memory:").has_value());
    EXPECT_EQ(db_export(state).error().message, "no database path");

    open("gone.fenn");
    std::filesystem::remove(dir.path("gone.fenn"));
    EXPECT_EQ(db_export(state).error().message, "No such file or directory (os error 2)");
}

// Page 2 of a one-table database (the table's own page) overwritten: the header and the schema
// still read, the table does not.
void corruptTablePage(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('a'), ('b');", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = test::readFile(path);
    ASSERT_EQ(bytes.size(), 8192u);
    std::fill(bytes.begin() + 4096, bytes.end(), '\xff');
    test::writeFile(path, bytes);
}

// What SQLite's result code (and the system's errno) says travels with the message: the window
// words a failure from its kind, and a failure about the file names the file.
TEST_F(StoreBridgeTest, FailuresCarryTheKindTheirCodeGivesAndTheFileTheyConcern)
{
    struct Expected
    {
        ErrorKind kind;
        std::string message;
        std::string path;
        std::string reason = {};
    };
    const auto expect = [](const auto& result, const Expected& expected) {
        ASSERT_FALSE(result.has_value());
        const Error& error = result.error();
        EXPECT_EQ(error.kind, expected.kind) << error.message;
        EXPECT_EQ(error.message, expected.message);
        EXPECT_EQ(error.path, expected.path);
        EXPECT_EQ(error.reason, expected.reason);
    };

    test::writeFile(dir.path("junk.fenn"), std::string(4096, 'x'));
    {
        SCOPED_TRACE("not a database");
        expect(db_open(state, dir.path("junk.fenn")),
               {ErrorKind::NotAWorkspace, "file is not a database", dir.path("junk.fenn")});
    }
    {
        SCOPED_TRACE("its folder missing");
        expect(db_open(state, dir.path("missing/w.fenn")),
               {ErrorKind::CannotWrite, "unable to open database file", dir.path("missing/w.fenn"),
                "No such file or directory"});
    }
    corruptTablePage(dir.path("corrupt.fenn"));
    {
        SCOPED_TRACE("corrupt");
        open("corrupt.fenn");
        expect(db_query(state, "SELECT v FROM t", {}),
               {ErrorKind::Damaged, "database disk image is malformed", dir.path("corrupt.fenn")});
    }
    open();
    run("CREATE TABLE t (v TEXT)");
    {
        SCOPED_TRACE("locked by another program");
        sqlite3* other = nullptr;
        sqlite3_open(dir.path("w.fenn").c_str(), &other);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // A transaction that has read cannot wait for the other writer (that could deadlock), so
        // SQLite refuses the write at once.
        expect(db_run_batch(state, {"SELECT count(*) FROM t", "INSERT INTO t VALUES ('x')"}),
               {ErrorKind::Busy, "database is locked in: INSERT INTO t VALUES ('x')",
                dir.path("w.fenn")});
        sqlite3_close(other);
    }
    {
        SCOPED_TRACE("full");
        query("PRAGMA max_page_count = 3");
        expect(db_run(state, "INSERT INTO t VALUES (?)", {std::string(20000, 'x')}),
               {ErrorKind::NoSpace, "database or disk is full", dir.path("w.fenn")});
    }
    {
        SCOPED_TRACE("the statement's own failure");
        expect(db_run(state, "INSERT INTO nowhere VALUES (1)", {}),
               {ErrorKind::Other, "no such table: nowhere", ""});
    }
    {
        SCOPED_TRACE("exported file gone");
        open("gone.fenn");
        std::filesystem::remove(dir.path("gone.fenn"));
        expect(db_export(state), {ErrorKind::NotFound, "No such file or directory (os error 2)",
                                  dir.path("gone.fenn"), "No such file or directory"});
    }
}

TEST_F(StoreBridgeTest, AnInternalFaultPoisonsTheLockForGood)
{
    open();
    auto failed = state.exclusive<void>(AppState::Needs::OpenDatabase, [](auto&) -> VoidResult {
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(failed.error().message, "boom");
    const std::string poisoned = "poisoned lock: another task failed inside";
    EXPECT_EQ(db_query(state, "SELECT 1", {}).error().message, poisoned);
    EXPECT_EQ(db_open(state, dir.path("other.fenn")).error().message, poisoned);
}

TEST(SqliteConnectionTest, StatementCacheKeepsTheSixteenMostRecent)
{
    test::TempDir dir;
    auto connection = SqliteConnection::open(dir.path("c.db"), DbAccess::Exclusive);
    ASSERT_TRUE(connection.has_value());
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
