#pragma once

#include "result.h"

#include <list>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace fenn::host {

class SqliteConnection;

// A prepared statement of the connection's cache, used for the length of one command (the
// bridge runs one command at a time, so a statement is never leased twice). On destruction it
// is reset and its bindings cleared. A text of only white space and comments prepares to no
// statement: `get()` is then null.
class CachedStatement
{
public:
    explicit CachedStatement(sqlite3_stmt* statement) : m_statement(statement) {}
    CachedStatement(CachedStatement&& other) noexcept;
    CachedStatement& operator=(CachedStatement&&) = delete;
    CachedStatement(const CachedStatement&) = delete;
    ~CachedStatement();

    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement;
};

// One open SQLite database with the prepared-statement cache of the store bridge: keyed by the
// exact SQL text, at most 16 statements, the least recently used evicted first.
class SqliteConnection
{
public:
    static constexpr std::size_t kCacheCapacity = 16;

    // Opens read-write, creating the file when missing, with URI file names accepted.
    static Result<std::unique_ptr<SqliteConnection>> open(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return m_db; }
    std::string lastErrorMessage() const;

    // Exactly one statement: anything but white space, comments and empty statements after the
    // first fails with "Multiple statements provided".
    Result<CachedStatement> prepareCached(const std::string& sql);

    // Runs every statement of `sql` in order, stepping each once and ignoring its rows.
    VoidResult executeBatch(const std::string& sql);

    std::size_t cachedStatementCount() const { return m_cache.size(); }

private:
    explicit SqliteConnection(sqlite3* db) : m_db(db) {}

    struct Entry
    {
        std::string sql;
        sqlite3_stmt* statement;
    };
    sqlite3* m_db;
    std::list<Entry> m_cache; // most recently used first
};

} // namespace fenn::host
