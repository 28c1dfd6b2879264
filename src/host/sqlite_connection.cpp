#include "sqlite_connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace fenn::host {

namespace {

// True when `rest` holds nothing but white space, comments and semicolons.
bool onlyTrivia(const char* rest)
{
    const char* p = rest;
    while (*p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            p += 2;
            while (*p && !(p[0] == '*' && p[1] == '/'))
                ++p;
            if (*p)
                p += 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

CachedStatement::CachedStatement(CachedStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{
}

CachedStatement::~CachedStatement()
{
    if (m_statement) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::openWithFlags(const std::string& name,
                                                                          int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return fail(std::move(message));
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::open(const std::string& path,
                                                                 DbAccess access)
{
    // SQLite reads a name starting with "file:" as a URI (this build interprets them even
    // without the open flag); "./" keeps it the relative path it is.
    const std::string name = path.starts_with("file:") ? "./" + path : path;
    const int flags = access == DbAccess::Exclusive ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                    : SQLITE_OPEN_READONLY;
    auto connection = openWithFlags(name, flags);
    // SQLite's own names for a database without a file (in memory, temporary) have none to lock.
    const bool hasFile = !name.empty() && name != ":memory:";
    if (!connection || access != DbAccess::Exclusive || !hasFile)
        return connection;
    // The file exists now (SQLite created it if it was missing).
    auto lock = ExclusiveFileLock::acquire(name);
    if (!lock)
        return fail(std::move(lock.error()));
    (*connection)->m_lock = std::move(*lock);
    return connection;
}

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::openInMemory()
{
    return openWithFlags(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

SqliteConnection::~SqliteConnection()
{
    for (auto& entry : m_cache)
        sqlite3_finalize(entry.statement);
    sqlite3_close_v2(m_db);
}

std::string SqliteConnection::lastErrorMessage() const
{
    if ((sqlite3_errcode(m_db) & 0xff) == SQLITE_CORRUPT)
        m_damageSeen = true;
    return sqlite3_errmsg(m_db);
}

std::string SqliteConnection::fileName() const
{
    const char* name = sqlite3_db_filename(m_db, "main");
    return name ? name : "";
}

Result<CachedStatement> SqliteConnection::prepareCached(const std::string& sql)
{
    const auto hit = std::ranges::find(m_cache, sql, &Entry::sql);
    if (hit != m_cache.end()) {
        m_cache.splice(m_cache.begin(), m_cache, hit);
        return CachedStatement(hit->statement);
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size() + 1), &statement,
                           &tail) != SQLITE_OK) {
        return fail(lastErrorMessage());
    }
    if (tail && !onlyTrivia(tail)) {
        sqlite3_finalize(statement);
        return fail("Multiple statements provided");
    }
    if (!statement)
        return CachedStatement(nullptr);
    m_cache.push_front(Entry{sql, statement});
    while (m_cache.size() > kCacheCapacity) {
        sqlite3_finalize(m_cache.back().statement);
        m_cache.pop_back();
    }
    return CachedStatement(statement);
}

VoidResult SqliteConnection::executeBatch(const std::string& sql)
{
    const char* next = sql.c_str();
    while (next && *next) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, next, -1, &statement, &tail) != SQLITE_OK)
            return fail(lastErrorMessage());
        next = tail;
        if (!statement)
            continue;
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            std::string message = lastErrorMessage();
            sqlite3_finalize(statement);
            return fail(std::move(message));
        }
        sqlite3_finalize(statement);
    }
    return {};
}

} // namespace fenn::host
