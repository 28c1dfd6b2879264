#include "host/database.h"
#include "store/schema.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <regex>

namespace fenn::store {
namespace {

using nlohmann::json;

class SchemaTest : public ::testing::Test
{
protected:
    SqlRows query(const std::string& sql, const SqlParams& params = {})
    {
        auto rows = storeQuery(store, sql, params);
        EXPECT_TRUE(rows.has_value()) << rows.error().message;
        return rows.value_or(SqlRows{});
    }
    void run(const std::string& sql, const SqlParams& params = {})
    {
        auto done = storeRun(store, sql, params);
        ASSERT_TRUE(done.has_value()) << done.error().message;
    }
    SqlRows tableNames()
    {
        return query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    }
    // A file left at `version` holding the tables of the first `migrations` migrations.
    void prepareFile(const std::string& path, std::size_t migrations, int version)
    {
        ASSERT_TRUE(store.database().open(path).has_value());
        for (std::size_t i = 0; i < migrations; ++i)
            ASSERT_TRUE(storeRunBatch(store, workspaceMigrations()[i].statements).has_value());
        ASSERT_TRUE(writeSchemaVersion(store, version).has_value());
    }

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
    EXPECT_EQ(readSchemaVersion(store).value(), 4);
    EXPECT_EQ(tableNames(), kAllTables);
    for (const char* table :
         {"workspace", "metadata", "series", "books", "chapters", "chapter_history", "trash"})
        EXPECT_EQ(query(std::string("SELECT count(*) FROM ") + table), (SqlRows{{json(0)}})) << table;
}

TEST_F(SchemaTest, OlderFilesAreMigratedAndKeepTheirRows)
{
    struct Case
    {
        const char* name;
        std::size_t migrationsApplied;
        int version;
    };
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
        run("INSERT INTO workspace (id, name) VALUES (1, 'Mine')");
        ASSERT_TRUE(openWorkspaceDatabase(store, path).has_value());
        EXPECT_EQ(readSchemaVersion(store).value(), 4);
        EXPECT_EQ(tableNames(), kAllTables);
        EXPECT_EQ(query("SELECT name FROM workspace"), (SqlRows{{json("Mine")}}));
        EXPECT_EQ(query("SELECT count(*) FROM trash"), (SqlRows{{json(0)}})) << "an empty Trash";
        EXPECT_EQ(query("SELECT count(*) FROM pragma_table_info('chapter_history') "
                        "WHERE name = 'label'"),
                  (SqlRows{{json(1)}}));
    }
}

TEST_F(SchemaTest, CurrentAndNewerFilesOpenUnchanged)
{
    for (const int version : {4, 5}) {
        SCOPED_TRACE(version);
        // fmt rather than "v" + std::to_string(...): GCC 12 at -O3 warns falsely (-Wrestrict)
        // on prepending to a temporary string.
        const std::string path = dir.path(fmt::format("v{}.fenn", version));
        // Only the first migration's tables: any migration run would add chapter_history.
        prepareFile(path, 1, version);
        ASSERT_TRUE(openWorkspaceDatabase(store, path).has_value());
        EXPECT_EQ(readSchemaVersion(store).value(), version);
        EXPECT_EQ(query("SELECT count(*) FROM sqlite_master WHERE name = 'chapter_history'"),
                  (SqlRows{{json(0)}}));
    }
}

TEST_F(SchemaTest, AFailedOpenOrMigrationReportsTheDatabaseText)
{
    EXPECT_EQ(openWorkspaceDatabase(store, dir.path("nowhere/w.fenn")).error().message,
              "unable to open database file");

    // A file at version 0 whose first migration cannot run (an index holds the name of the
    // first table): the batch fails, is rolled back, and the file stays open at version 0.
    prepareFile(dir.path("clash.fenn"), 0, 0);
    ASSERT_TRUE(storeRunBatch(store, {"CREATE TABLE t (a); CREATE INDEX workspace ON t (a)"}));
    auto opened = openWorkspaceDatabase(store, dir.path("clash.fenn"));
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().message, "there is already an index named workspace in: " +
                                          workspaceMigrations()[0].statements[0]);
    EXPECT_EQ(readSchemaVersion(store).value(), 0);
    EXPECT_EQ(tableNames(), SqlRows{{json("t")}});
}

TEST_F(SchemaTest, ForeignKeysAndHistoryDefaults)
{
    ASSERT_TRUE(openWorkspaceDatabase(store, dir.path("w.fenn")).has_value());
    run("INSERT INTO series (id, name, slug, position) VALUES (1, 'S', 's', 0)");
    run("INSERT INTO books (id, series_id, name, slug, position) VALUES (1, 1, 'B', 'b', 0)");
    run("INSERT INTO chapters (id, book_id, name, slug, position) VALUES (1, 1, 'C', 'c', 0)");
    EXPECT_EQ(query("SELECT content FROM chapters"), (SqlRows{{json("null")}}));
    run("INSERT INTO chapter_history (chapter_id, content) VALUES (1, 'null')");

    const auto savedAt = query("SELECT saved_at FROM chapter_history").at(0).at(0).get<std::string>();
    EXPECT_TRUE(std::regex_match(savedAt, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << savedAt;

    EXPECT_EQ(storeRun(store, "DELETE FROM books WHERE id = 1").error().message,
              "FOREIGN KEY constraint failed");
    run("DELETE FROM chapters WHERE id = 1");
    EXPECT_EQ(query("SELECT count(*) FROM chapter_history"), (SqlRows{{json(0)}}));
}

} // namespace
} // namespace fenn::store
