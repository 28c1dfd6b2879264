#pragma once

#include "file_lock.h"
#include "result.h"

#include <list>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace fenn::host {

class SqliteConnection;

// A prepared statement of the connection's cache, used for the length of one call (calls on a
// connection run one at a time, so a statement is never leased twice). On destruction it is
// reset and its bindings cleared. A text of only white space and comments prepares to no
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

// How a database is opened.
enum class DbAccess {
    // Read-write, creating the file when missing, holding the file's advisory lock for as long
    // as the connection is open: a second exclusive open of the same file, from this process or
    // another, is refused until then.
    Exclusive,
    // Read-only, no lock taken; the file must exist. Writers holding the lock are not disturbed.
    ReadOnly,
    // Read-write without a lock of its own, for long work of the process that holds the file's
    // lock through another of its connections (Exclusive), which keeps other processes away; the
    // file must exist. The two connections take turns by SQLite's own locking, so the holder
    // does not write while the work changes the file.
    Joined,
};

// One open SQLite database with the prepared-statement cache the store relies on: keyed by the
// exact SQL text, at most 16 statements, the least recently used evicted first. A statement
// that finds the database locked by another connection waits up to kBusyTimeoutMs for it.
class SqliteConnection
{
public:
    static constexpr std::size_t kCacheCapacity = 16;
    static constexpr int kBusyTimeoutMs = 2000;

    // Opens the file at `path`, always as a plain path: a name that looks like a "file:" URI
    // names the file of that name, as it does for every other program.
    [[nodiscard]] static Result<std::unique_ptr<SqliteConnection>> open(const std::string& path,
                                                                        DbAccess access);
    // A new, empty database in memory.
    [[nodiscard]] static Result<std::unique_ptr<SqliteConnection>> openInMemory();
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return m_db; }
    std::string lastErrorMessage() const;
    // The connection's most recent failure: SQLite's message, the kind its result code gives
    // (not a database, corrupt, busy or locked, full, read-only, an I/O error with the system's
    // reason, ...) and, for a failure about the file, the database's file.
    Error lastError() const;

    // Exactly one statement: anything but white space, comments and empty statements after the
    // first fails with "Multiple statements provided".
    [[nodiscard]] Result<CachedStatement> prepareCached(const std::string& sql);

    // Runs every statement of `sql` in order, stepping each once and ignoring its rows.
    [[nodiscard]] VoidResult executeBatch(const std::string& sql);

    std::size_t cachedStatementCount() const { return m_cache.size(); }

private:
    explicit SqliteConnection(sqlite3* db) : m_db(db) {}
    [[nodiscard]] static Result<std::unique_ptr<SqliteConnection>>
    openWithFlags(const std::string& name, int flags);

    struct Entry
    {
        std::string sql;
        sqlite3_stmt* statement;
    };
    sqlite3* m_db;
    // Released after the database is closed (the destructor's body closes it first).
    std::optional<ExclusiveFileLock> m_lock;
    std::list<Entry> m_cache; // most recently used first
};

} // namespace fenn::host
