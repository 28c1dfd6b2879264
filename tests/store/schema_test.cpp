#include "host/database.h"
#include "store/schema.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <regex>

namespace fenn::store {
namespace {

using nlohmann::json;

// Starts with no file open, so a test has to prepare or open one before it calls query or run.
class SchemaTest : public ::testing::Test
{
protected:
    SqlRows query(const std::string& sql, const SqlParams& params = {})
    {
        auto rows = storeQuery(store, sql, params);
        EXPECT_TRUE(rows.has_value()) << rows.error().message;
        // After a recorded failure the test goes on with no rows.
        return rows.value_or(SqlRows{});
    }
    void run(const std::string& sql, const SqlParams& params = {})
    {
        auto done = storeRun(store, sql, params);
        // ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(done.has_value()) << done.error().message;
    }
    SqlRows tableNames()
    {
        // Sorted by name because kAllTables is compared in order.
        return query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    }
    // A file left at `version` holding the tables of the first `migrations` migrations.
    void prepareFile(const std::string& path, std::size_t migrations, int version)
    {
        ASSERT_TRUE(store.database().open(path).has_value());
        // Element i takes a file from version i to i + 1, so running the first two gives the
        // tables of version 2.
        for (std::size_t i = 0; i < migrations; ++i)
            ASSERT_TRUE(storeRunBatch(store, workspaceMigrations()[i].statements).has_value());
        // Written apart from the tables, so that a test can pair a version with tables that do not
        // belong to it.
        ASSERT_TRUE(writeSchemaVersion(store, version).has_value());
    }

    // Members are destroyed in reverse order, so the folder goes last, after the store and the
    // database that had files in it.
    test::TempDir dir;
    host::Database database;
    Store store{database};
};

// sqlite_sequence keeps the Trash's ids from being reused.
const SqlRows kAllTables{{json("books")},    {json("chapter_history")}, {json("chapters")},
                         {json("metadata")}, {json("series")},          {json("sqlite_sequence")},
                         {json("trash")},    {json("workspace")}};

TEST_F(SchemaTest, ANewFileGetsEveryTableAtTheCurrentVersion)
{
    ASSERT_TRUE(openWorkspaceDatabase(store, dir.path("new.fenn")).has_value());
    // A literal on purpose of the check: a new migration has to change this number here and in the
    // test below.
    EXPECT_EQ(readSchemaVersion(store).value(), 4);
    EXPECT_EQ(tableNames(), kAllTables);
    for (const char* table :
         {"workspace", "series", "books", "chapters", "chapter_history", "trash"})
        EXPECT_EQ(query(std::string("SELECT count(*) FROM ") + table), (SqlRows{{json(0)}})) << table;
    // Only its id, given at its first open.
    EXPECT_EQ(query("SELECT key, length(value) FROM metadata"),
              (SqlRows{{json("workspace-id"), json(36)}}));
}

TEST_F(SchemaTest, OlderFilesAreMigratedAndKeepTheirRows)
{
    struct Case
    {
        // The first nine characters also name the file, so they must differ between cases:
        // "version 1" and "version 0" give two files.
        const char* name;
        std::size_t migrationsApplied;
        int version;
    };
    // In the version 0 case the first migration meets tables that already exist and must not fail
    // on them.
    const Case cases[] = {
        {"version 1", 1, 1},
        {"version 0 holding the version 1 tables (an interrupted open)", 1, 0},
        {"version 2", 2, 2},
        {"version 3", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path(std::string(c.name).substr(0, 9) + ".fenn");
        prepareFile(path, c.migrationsApplied, c.version);
        // Inserted before the migration, so finding the row afterwards shows that the tables were
        // kept and not made anew.
        run("INSERT INTO workspace (id, name) VALUES (1, 'Mine')");
        ASSERT_TRUE(openWorkspaceDatabase(store, path).has_value());
        EXPECT_EQ(readSchemaVersion(store).value(), 4);
        EXPECT_EQ(tableNames(), kAllTables);
        EXPECT_EQ(query("SELECT name FROM workspace"), (SqlRows{{json("Mine")}}));
        EXPECT_EQ(query("SELECT count(*) FROM trash"), (SqlRows{{json(0)}})) << "an empty Trash";
        // The table list cannot show a missing column, so the one that version 3 adds is looked up
        // by itself.
        EXPECT_EQ(query("SELECT count(*) FROM pragma_table_info('chapter_history') "
                        "WHERE name = 'label'"),
                  (SqlRows{{json(1)}}));
    }
}

TEST_F(SchemaTest, ACurrentFileRunsNoMigrationAndIsClaimedOnce)
{
    const std::string path = dir.path("v3.fenn");
    // Only the first migration's tables: any migration run would add chapter_history.
    prepareFile(path, 1, currentSchemaVersion());
    // A plain open leaves the id at SQLite's default of 0. It is set further down although no
    // migration runs.
    EXPECT_EQ(query("PRAGMA application_id"), (SqlRows{{json(0)}}));
    ASSERT_TRUE(openWorkspaceDatabase(store, path).has_value());
    EXPECT_EQ(readSchemaVersion(store).value(), currentSchemaVersion());
    EXPECT_EQ(query("SELECT count(*) FROM sqlite_master WHERE name = 'chapter_history'"),
              (SqlRows{{json(0)}}));
    EXPECT_EQ(query("PRAGMA application_id"), (SqlRows{{json(kWorkspaceApplicationId)}}));
}

// A workspace of a later schema is never written by this program: refused before it is opened
// for writing, read as it is.
TEST_F(SchemaTest, ANewerFileIsRefusedForWritingAndReadAsItIs)
{
    const std::string path = dir.path("v99.fenn");
    prepareFile(path, 1, 99);
    // Closed first so that the bytes read next are the finished file, with no connection still
    // holding it.
    ASSERT_TRUE(database.close().has_value());
    const std::string before = test::readFile(path);
    const auto refused = openWorkspaceDatabase(store, path);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, newerVersionMessage(path));
    EXPECT_EQ(refused.error().kind, ErrorKind::NewerSchema);
    EXPECT_EQ(refused.error().path, path);
    // The refusal leaves no connection behind, not even one for reading.
    EXPECT_EQ(storeQuery(store, "PRAGMA user_version").error().message, "no database open");
    // Comparing bytes also catches a write to the header that no query would show.
    EXPECT_EQ(test::readFile(path), before);
    ASSERT_TRUE(openWorkspaceForReading(store, path).has_value());
    EXPECT_EQ(readSchemaVersion(store).value(), 99);
    EXPECT_EQ(test::readFile(path), before);
}

TEST_F(SchemaTest, AFailedOpenOrMigrationReportsTheDatabaseText)
{
    // SQLite creates a missing file but not the missing folder around it.
    EXPECT_EQ(openWorkspaceDatabase(store, dir.path("nowhere/w.fenn")).error().message,
              "unable to open database file");

    // A workspace at version 2 whose snapshots already have the column version 3 adds: the
    // batch fails, is rolled back, and the file stays open at version 2.
    prepareFile(dir.path("clash.fenn"), 2, 2);
    run("ALTER TABLE chapter_history ADD COLUMN label TEXT");
    auto opened = openWorkspaceDatabase(store, dir.path("clash.fenn"));
    ASSERT_FALSE(opened.has_value());
    // The message is SQLite's text followed by the statement that failed. Index 2 is the migration
    // from version 2 to 3, and its first statement is the one that adds label.
    EXPECT_EQ(opened.error().message,
              "duplicate column name: label in: " + workspaceMigrations()[2].statements[0]);
    EXPECT_EQ(readSchemaVersion(store).value(), 2);
    EXPECT_EQ(query("SELECT count(*) FROM sqlite_master WHERE name = 'chapter_history_chapter'"),
              (SqlRows{{json(0)}}));
}

TEST_F(SchemaTest, ForeignKeysAndHistoryDefaults)
{
    ASSERT_TRUE(openWorkspaceDatabase(store, dir.path("w.fenn")).has_value());
    run("INSERT INTO series (id, name, slug, position) VALUES (1, 'S', 's', 0)");
    run("INSERT INTO books (id, series_id, name, slug, position) VALUES (1, 1, 'B', 'b', 0)");
    run("INSERT INTO chapters (id, book_id, name, slug, position) VALUES (1, 1, 'C', 'c', 0)");
    EXPECT_EQ(query("SELECT content FROM chapters"), (SqlRows{{json("null")}}));
    run("INSERT INTO chapter_history (chapter_id, content) VALUES (1, 'null')");

    // The insert named no time, so this is the column's default: fixed width, with milliseconds
    // and a closing Z.
    const auto savedAt = query("SELECT saved_at FROM chapter_history").at(0).at(0).get<std::string>();
    EXPECT_TRUE(std::regex_match(savedAt, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << savedAt;

    // A book that still has chapters cannot be deleted, whereas deleting a chapter takes its
    // history along. SQLite by default enforces neither until a connection turns foreign keys on,
    // so this also covers the open.
    EXPECT_EQ(storeRun(store, "DELETE FROM books WHERE id = 1").error().message,
              "FOREIGN KEY constraint failed");
    run("DELETE FROM chapters WHERE id = 1");
    EXPECT_EQ(query("SELECT count(*) FROM chapter_history"), (SqlRows{{json(0)}}));
}

} // namespace
} // namespace fenn::store
