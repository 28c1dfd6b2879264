/*
 * Checks the database layer over SQLite against real files in a temporary directory. Most tests
 * open a workspace file through the fixture, run SQL through its helpers and compare rows as JSON
 * values or errors by their exact message. Some go around the layer, damaging files directly or
 * locking them through a second raw SQLite connection, to see which error comes back. The message
 * texts are part of what is checked, so a change of wording fails these tests.
 */
#include "host/database.h"
#include "support/file_damage.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <limits>

namespace fenn::host {
namespace {

using nlohmann::json;

class DatabaseTest : public ::testing::Test
{
protected:
    void open(const std::string& name = "w.fenn")
    {
        // An assertion that fails here leaves only this helper, and the test itself runs on.
        ASSERT_TRUE(database.open(dir.path(name)).has_value());
    }
    SqlRows query(const std::string& sql, const SqlParams& params = {})
    {
        auto rows = database.query(sql, params);
        // This helper returns a value, so it cannot use a fatal assertion. A failed query is
        // reported and gives no rows.
        EXPECT_TRUE(rows.has_value()) << rows.error().message;
        return rows.value_or(SqlRows{});
    }
    void run(const std::string& sql, const SqlParams& params = {})
    {
        auto done = database.run(sql, params);
        ASSERT_TRUE(done.has_value()) << done.error().message;
    }

    // Declared before the database, so the database is destroyed first and its file is closed
    // before the directory goes.
    test::TempDir dir;
    Database database;
};

TEST_F(DatabaseTest, EveryOperationButOpenNeedsAnOpenDatabase)
{
    EXPECT_EQ(database.query("PRAGMA user_version", {}).error().message, "no database open");
    EXPECT_EQ(database.run("SELECT 1", {}).error().message, "no database open");
    EXPECT_EQ(database.runBatch({}).error().message, "no database open");
    EXPECT_EQ(database.lastInsertRowId().error().message, "no database open");
    EXPECT_EQ(database.exportBytes().error().message, "no database open");
    EXPECT_EQ(database.copyToMemory().error().message, "no database open");
    EXPECT_EQ(database.queryEach("SELECT 1", {}, [](SqlRow&) -> VoidResult { return {}; }).error().message,
              "no database open");
    // Asking for the path is no error without a database, it is simply empty.
    EXPECT_EQ(database.filePath(), std::nullopt);
}

TEST_F(DatabaseTest, OpenCreatesTheFileAndAFailedOpenLeavesNothingOpen)
{
    open();
    EXPECT_TRUE(std::filesystem::exists(dir.path("w.fenn")));
    EXPECT_EQ(query("PRAGMA user_version"), (SqlRows{{json(0)}}));
    EXPECT_EQ(query("PRAGMA foreign_keys"), (SqlRows{{json(1)}}));
    EXPECT_EQ(query("PRAGMA journal_mode"), (SqlRows{{json("delete")}}));

    // A missing folder is not created. The failed open also gives up the database opened before,
    // as the next line shows.
    EXPECT_EQ(database.open(dir.path("missing/w.fenn")).error().message, "unable to open database file");
    EXPECT_EQ(database.query("PRAGMA user_version", {}).error().message, "no database open");
}

TEST_F(DatabaseTest, CloseLeavesNothingOpenAndTheFileIntact)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    ASSERT_TRUE(database.close().has_value());
    EXPECT_EQ(database.query("SELECT 1", {}).error().message, "no database open");
    ASSERT_TRUE(database.close().has_value()) << "closing with nothing open is harmless";
    open();
    // A count of 0 instead of a "no such table" error shows that the table outlived the close.
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(0)}}));
}

TEST_F(DatabaseTest, OpeningAFileThatIsNotADatabaseFailsAndLeavesItUnchanged)
{
    // A file of this size could be a database page, but it lacks the header SQLite looks for.
    const std::string junk(4096, 'x');
    test::writeFile(dir.path("junk.fenn"), junk);
    EXPECT_EQ(database.open(dir.path("junk.fenn")).error().message, "file is not a database");
    EXPECT_EQ(database.query("SELECT 1", {}).error().message, "no database open");
    EXPECT_EQ(test::readFile(dir.path("junk.fenn")), junk);
}

TEST_F(DatabaseTest, ResultColumnsMapToJson)
{
    open();
    EXPECT_EQ(query("SELECT 1, 'a', NULL, 2.5"), (SqlRows{{json(1), json("a"), json(nullptr), json(2.5)}}));
    // Blobs come back as base64: 00 ff 10 gives "AP8Q", and fb ff bf gives "+/+/", which shows the
    // standard alphabet and not the URL one. A single byte is padded, "Zg==". 9e999 overflows to
    // infinity, which JSON cannot hold, so both signs become null.
    EXPECT_EQ(query("SELECT x'00ff10', x'', 9e999, -9e999, x'fbffbf', x'66'"),
              (SqlRows{{json("AP8Q"), json(""), json(nullptr), json(nullptr), json("+/+/"),
                        json("Zg==")}}));
    // The largest 64-bit integer must come back exactly. A detour through a double would round it.
    EXPECT_EQ(query("SELECT 9223372036854775807"), (SqlRows{{json(std::numeric_limits<std::int64_t>::max())}}));
    EXPECT_TRUE(query("SELECT 1 WHERE 0").empty());
}

TEST_F(DatabaseTest, QueryEachHandsOverRowsInOrderAndStopsAtTheFirstFailure)
{
    open();
    run("CREATE TABLE t (v INTEGER)");
    run("INSERT INTO t VALUES (1), (2), (3)");
    SqlRows seen;
    auto stopped = database.queryEach("SELECT v FROM t ORDER BY v", {}, [&](SqlRow& row) -> VoidResult {
        // The row is handed over as a changeable reference, so the callback may move it out
        // instead of copying it.
        seen.push_back(std::move(row));
        // Failing on the second of three rows ends the query, so the third is never handed over
        // and the callback's own error is the one returned.
        if (seen.size() == 2)
            return fail("enough");
        return {};
    });
    EXPECT_EQ(stopped.error().message, "enough");
    EXPECT_EQ(seen, (SqlRows{{json(1)}, {json(2)}}));
    // The statement left half read is usable again at once.
    EXPECT_EQ(query("SELECT v FROM t ORDER BY v"), (SqlRows{{json(1)}, {json(2)}, {json(3)}}));
}

TEST_F(DatabaseTest, CopyToMemoryTakesTheRowsAndLeavesTheFileAsItWas)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    run("INSERT INTO t VALUES ('on disk')");
    EXPECT_EQ(database.filePath(), dir.path("w.fenn"));
    const std::string before = test::readFile(dir.path("w.fenn"));

    ASSERT_TRUE(database.copyToMemory().has_value());
    EXPECT_EQ(database.filePath(), std::nullopt);
    // SQLite keeps this setting per connection, so it has to be on for the copy in memory as well.
    EXPECT_EQ(query("PRAGMA foreign_keys"), (SqlRows{{json(1)}}));
    run("INSERT INTO t VALUES ('in memory')");
    // One row copied from the file and one added in memory make two.
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(2)}}));
    EXPECT_EQ(test::readFile(dir.path("w.fenn")), before);
}

TEST_F(DatabaseTest, InvalidUtf8TextFailsTheWholeQueryWithTheDecoderMessage)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    // The second value is "a", the byte ff, then "b". That byte can never occur in UTF-8 and
    // stands at index 1, as the message says. The first row is valid but is not returned.
    run("INSERT INTO t VALUES ('fine'), (CAST(x'61ff62' AS TEXT))");
    EXPECT_EQ(database.query("SELECT v FROM t", {}).error().message,
              "invalid utf-8 sequence of 1 bytes from index 1");
}

TEST_F(DatabaseTest, ParametersBindByTheirJsonType)
{
    open();
    struct Case
    {
        const char* name;
        SqlValue param;
        const char* type;
        SqlValue back;
    };
    // Booleans are stored as the integers 1 and 0. The largest unsigned value,
    // 18446744073709551615, does not fit SQLite's signed integers, so it is bound as a real and
    // comes back rounded to 2 to the power 64. The parsed 1e3 is a floating-point number in JSON
    // and stays real although it is whole.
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
        // Both uses of ?1 refer to the same parameter, so one bound value gives both its SQLite
        // type and itself.
        EXPECT_EQ(query("SELECT typeof(?1), ?1", {c.param}), (SqlRows{{json(c.type), c.back}}));
    }
}

TEST_F(DatabaseTest, ParameterErrors)
{
    open();
    // The index in the message counts from 0, so the array in third place is index 2.
    EXPECT_EQ(database.run("SELECT ?, ?, ?", {1, 2, json::array()}).error().message, "unsupported param type at index 2");
    EXPECT_EQ(database.query("SELECT ?", {json::object()}).error().message, "unsupported param type at index 0");
    // One parameter more than there are placeholders is an error, while too few is accepted below.
    EXPECT_EQ(database.query("SELECT ?", {1, 2}).error().message, "column index out of range");
    // Placeholders without a parameter stay NULL.
    EXPECT_EQ(query("SELECT ?, ?", {1}), (SqlRows{{json(1), json(nullptr)}}));
}

TEST_F(DatabaseTest, StatementRules)
{
    open();
    // run() is for statements without result rows, and refuses one that returns any.
    EXPECT_EQ(database.run("SELECT 1", {}).error().message, "Execute returned results - did you mean to call query?");
    EXPECT_EQ(database.run("CREATE TABLE a (x); CREATE TABLE b (x)", {}).error().message, "Multiple statements provided");
    EXPECT_EQ(database.query("SELECT 1; SELECT 2", {}).error().message, "Multiple statements provided");
    // Comments and empty statements after the first statement do not count as a second one.
    EXPECT_EQ(query("SELECT 1; -- trailing comment\n /* and another */ ;"), (SqlRows{{json(1)}}));
    EXPECT_EQ(database.query("SELECT * FROM missing_table", {}).error().message, "no such table: missing_table");
    EXPECT_EQ(database.query("SELEC 1", {}).error().message, "near \"SELEC\": syntax error");

    // A batch entry may hold several statements, unlike run() and query(). Had the refused run()
    // above created table a, this would fail because the table exists.
    ASSERT_TRUE(database.runBatch({"CREATE TABLE a (x); CREATE TABLE b (x)"}).has_value());
    EXPECT_EQ(query("SELECT count(*) FROM sqlite_master"), (SqlRows{{json(2)}}));
}

TEST_F(DatabaseTest, ConstraintFailuresCarrySqliteMessages)
{
    open();
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT NOT NULL UNIQUE)");
    run("INSERT INTO t (v) VALUES (?)", {"a"});
    EXPECT_EQ(database.run("INSERT INTO t (v) VALUES (?)", {"a"}).error().message, "UNIQUE constraint failed: t.v");
    EXPECT_EQ(database.run("INSERT INTO t (v) VALUES (?)", {nullptr}).error().message, "NOT NULL constraint failed: t.v");
    // A failed statement leaves its cached statement usable.
    run("INSERT INTO t (v) VALUES (?)", {"b"});
    // Only "a" and "b" are stored, as the two refused inserts left no row.
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(2)}}));
}

TEST_F(DatabaseTest, BatchIsOneTransaction)
{
    open();
    run("CREATE TABLE t (v TEXT UNIQUE)");
    // Repeats the value of the first entry, so it breaks the UNIQUE rule halfway through the
    // batch.
    const std::string bad = "INSERT INTO t VALUES ('x')";
    // The error names the failing entry after " in: ". The two rows inserted before it are rolled
    // back and the entry after it leaves nothing behind, so the count below is 0.
    EXPECT_EQ(database.runBatch({"INSERT INTO t VALUES ('x'); INSERT INTO t VALUES ('y')", bad, "INSERT INTO t VALUES ('z')"})
                  .error().message,
              "UNIQUE constraint failed: t.v in: " + bad);
    EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(0)}}));

    EXPECT_TRUE(database.runBatch({}).has_value());
    // A batch also accepts statements that return rows, where run() refuses them.
    EXPECT_TRUE(database.runBatch({"SELECT 1", "INSERT INTO t VALUES ('w')"}).has_value());
    EXPECT_EQ(query("SELECT v FROM t"), (SqlRows{{json("w")}}));
}

TEST_F(DatabaseTest, LastInsertRowIdBelongsToTheConnection)
{
    open();
    // A new connection has inserted nothing yet, which SQLite reports as 0.
    EXPECT_EQ(database.lastInsertRowId().value(), 0);
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
    run("INSERT INTO t (id, v) VALUES (41, 'a')");
    run("INSERT INTO t (v) VALUES ('b')");
    // The second insert gives no id, so SQLite takes one more than the largest in the table, 41 +
    // 1.
    EXPECT_EQ(database.lastInsertRowId().value(), 42);
}

TEST_F(DatabaseTest, ExportReturnsTheCommittedFile)
{
    open();
    run("CREATE TABLE t (v TEXT)");
    run("INSERT INTO t VALUES (?)", {"kept"});
    auto bytes = database.exportBytes();
    ASSERT_TRUE(bytes.has_value()) << bytes.error().message;
    // The bytes are written out as a file and opened by a second Database, which shows that they
    // form a complete database.
    test::writeFile(dir.path("copy.fenn"), std::string(bytes->begin(), bytes->end()));

    Database other;
    ASSERT_TRUE(other.open(dir.path("copy.fenn")).has_value());
    EXPECT_EQ(other.query("SELECT v FROM t", {}).value(), (SqlRows{{json("kept")}}));
}

TEST_F(DatabaseTest, ExportErrors)
{
    // A database in memory has no file to read the bytes from.
    ASSERT_TRUE(database.open(":memory:").has_value());
    EXPECT_EQ(database.exportBytes().error().message, "no database path");

    open("gone.fenn");
    // The database stays open while its file is removed. The export still fails, because it needs
    // the file at its path.
    std::filesystem::remove(dir.path("gone.fenn"));
    EXPECT_EQ(database.exportBytes().error().message, "No such file or directory (os error 2)");
}

// An operation that finds the file damaged tells the observer once per database opened, with the
// file, and still fails with SQLite's own message.
TEST_F(DatabaseTest, DamageFoundByAnOperationIsToldOncePerOpen)
{
    open();
    // A text long enough for pages of its own; one of them, not the last, is zeroed.
    run("CREATE TABLE t (x TEXT)");
    // The value is over 15000 bytes, too long for one page, so SQLite spreads it over a chain of
    // overflow pages. Each begins with the number of the next, and zeroing one in the middle cuts
    // the chain. The last page has a zero there anyway, so damage to it could pass for ordinary
    // content.
    run("INSERT INTO t VALUES (? || 'Damaged-here' || ?)",
        {std::string(6000, 'a'), std::string(9000, 'b')});
    // Closed before the damage is done, so that the next open reads the pages from disk again.
    ASSERT_TRUE(database.close().has_value());
    test::zeroPageAt(dir.path("w.fenn"), test::offsetOf(dir.path("w.fenn"), "Damaged-here"));
    std::vector<std::string> told;
    // Set once, before the loop: the observer stays in place when the database is opened again.
    database.setDamageObserver([&](const std::string& path) { told.push_back(path); });

    for (int connection = 1; connection <= 2; ++connection) {
        SCOPED_TRACE(connection);
        open();
        // Counting rows does not need the overflow pages, so this succeeds on the damaged file and
        // tells the observer nothing.
        EXPECT_EQ(query("SELECT count(*) FROM t"), (SqlRows{{json(1)}}));
        // Both attempts fail alike, but only the first under each open may reach the observer.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto failed = database.query("SELECT x FROM t", {});
            ASSERT_FALSE(failed.has_value());
            EXPECT_EQ(failed.error().message, "database disk image is malformed");
            EXPECT_EQ(failed.error().kind, ErrorKind::Damaged);
        }
        // The list grows by one path for each open: one entry in the first round, two in the
        // second.
        EXPECT_EQ(told, std::vector<std::string>(connection, dir.path("w.fenn")));
    }
}

TEST(SqliteConnectionTest, StatementCacheKeepsTheSixteenMostRecent)
{
    test::TempDir dir;
    auto connection = SqliteConnection::open(dir.path("c.db"), DbAccess::Exclusive);
    ASSERT_TRUE(connection.has_value());
    // Twenty different texts, each prepared once, are four more than the cache holds.
    for (int i = 0; i < 20; ++i) {
        auto statement = (*connection)->prepareCached("SELECT " + std::to_string(i));
        ASSERT_TRUE(statement.has_value());
    }
    EXPECT_EQ((*connection)->cachedStatementCount(), 16u);
    // Taking a statement out of the cache and giving it back does not grow it.
    { auto again = (*connection)->prepareCached("SELECT 19"); }
    EXPECT_EQ((*connection)->cachedStatementCount(), 16u);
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
    // Two pages of 4096 bytes. The check guards the offset below, which would miss the table's
    // page if the page size or the layout differed.
    ASSERT_EQ(bytes.size(), 8192u);
    std::fill(bytes.begin() + 4096, bytes.end(), '\xff');
    test::writeFile(path, bytes);
}

// What SQLite's result code (and the system's errno) says travels with the message: the window
// words a failure from its kind, and a failure about the file names the file.
TEST_F(DatabaseTest, FailuresCarryTheKindTheirCodeGivesAndTheFileTheyConcern)
{
    struct Expected
    {
        ErrorKind kind;
        std::string message;
        std::string path;
        // Empty unless a case gives one, so the cases without a reason also check that none is
        // reported.
        std::string reason = {};
    };
    const auto expect = [](const auto& result, const Expected& expected) {
        // A failure here ends only the lambda, and the remaining cases still run.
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
        expect(database.open(dir.path("junk.fenn")),
               {ErrorKind::NotAWorkspace, "file is not a database", dir.path("junk.fenn")});
    }
    {
        SCOPED_TRACE("its folder missing");
        // The reason holds the system's own words for the missing folder, beside SQLite's more
        // general message.
        expect(database.open(dir.path("missing/w.fenn")),
               {ErrorKind::CannotWrite, "unable to open database file", dir.path("missing/w.fenn"),
                "No such file or directory"});
    }
    corruptTablePage(dir.path("corrupt.fenn"));
    {
        SCOPED_TRACE("corrupt");
        // Opening succeeds because the first page is intact. The damage shows only when the table
        // is read.
        open("corrupt.fenn");
        expect(database.query("SELECT v FROM t", {}),
               {ErrorKind::Damaged, "database disk image is malformed", dir.path("corrupt.fenn")});
    }
    open();
    run("CREATE TABLE t (v TEXT)");
    {
        SCOPED_TRACE("locked by another program");
        sqlite3* other = nullptr;
        sqlite3_open(dir.path("w.fenn").c_str(), &other);
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // A transaction that has read cannot wait for the other writer (that could deadlock), so
        // SQLite refuses the write at once.
        expect(database.runBatch({"SELECT count(*) FROM t", "INSERT INTO t VALUES ('x')"}),
               {ErrorKind::Busy, "database is locked in: INSERT INTO t VALUES ('x')",
                dir.path("w.fenn")});
        // Closing this connection ends its transaction and frees the lock, which the write cases
        // below depend on.
        sqlite3_close(other);
    }
    {
        SCOPED_TRACE("full");
        query("PRAGMA max_page_count = 3");
        expect(database.run("INSERT INTO t VALUES (?)", {std::string(20000, 'x')}),
               {ErrorKind::NoSpace, "database or disk is full", dir.path("w.fenn")});
    }
    {
        SCOPED_TRACE("read-only");
        // This makes SQLite refuse writes on this connection without touching the file's
        // permissions. It is switched off again afterwards.
        query("PRAGMA query_only = ON");
        expect(database.run("INSERT INTO t VALUES ('x')", {}),
               {ErrorKind::CannotWrite, "attempt to write a readonly database", dir.path("w.fenn"),
                "the file is read-only"});
        query("PRAGMA query_only = OFF");
    }
    {
        SCOPED_TRACE("the statement's own failure");
        // The fault lies in the SQL and not in the file, so the kind is Other and no path is
        // given.
        expect(database.run("INSERT INTO nowhere VALUES (1)", {}),
               {ErrorKind::Other, "no such table: nowhere", ""});
    }
    {
        SCOPED_TRACE("exported file gone");
        open("gone.fenn");
        std::filesystem::remove(dir.path("gone.fenn"));
        // The message carries the error number, while the reason holds the system's text alone.
        expect(database.exportBytes(), {ErrorKind::NotFound, "No such file or directory (os error 2)",
                                  dir.path("gone.fenn"), "No such file or directory"});
    }
}

} // namespace
} // namespace fenn::host
