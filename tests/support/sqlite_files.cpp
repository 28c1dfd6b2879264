/*
 * Makes and alters database files through SQLite itself, opening and closing a connection within
 * one call so that none outlives it.
 */
#include "support/sqlite_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace fenn::test {

namespace {

void execute(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // Not an ASSERT: a failed statement must still reach the free and the close below.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

} // namespace

void makeForeignDatabase(const std::string& path)
{
    // Closing the last connection folds the WAL into the file and removes the companions; the
    // header still says WAL.
    execute(path, "PRAGMA journal_mode = WAL;"
                  "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);"
                  "INSERT INTO moz_places (url) VALUES ('https://example.org/');");
}

void setUserVersion(const std::string& path, int version)
{
    execute(path, "PRAGMA user_version = " + std::to_string(version));
}

std::vector<std::string> companionFiles(const std::string& path)
{
    std::vector<std::string> found;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (std::filesystem::exists(path + suffix))
            found.push_back(path + suffix);
    return found;
}

} // namespace fenn::test
