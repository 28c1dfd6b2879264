#include "sqlite_connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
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
            // An unclosed comment ends at the terminator, which must not be stepped over.
            if (*p)
                p += 2;
        } else {
            return false;
        }
    }
    return true;
}

// The failure SQLite reported with `code` (extended or primary) and `message` on `db` (which may
// be null when an open failed before SQLite had a connection). `access` is what a failed open or
// I/O was doing, where the code does not say; `path` is the database's file.
Error sqliteError(sqlite3* db, int code, std::string message, ErrorKind access,
                  const std::string& path)
{
    Error error{.message = std::move(message)};
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        error.kind = ErrorKind::NotAWorkspace;
        error.format = FileFormat::Workspace;
        break;
    case SQLITE_CORRUPT:
        error.kind = ErrorKind::Damaged;
        error.format = FileFormat::Workspace;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        error.kind = ErrorKind::Busy;
        break;
    case SQLITE_FULL:
        error.kind = ErrorKind::NoSpace;
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        error.kind = ErrorKind::CannotWrite;
        error.reason = "the file is read-only";
        break;
    case SQLITE_IOERR:
        if (code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ)
            access = ErrorKind::CannotRead;
        [[fallthrough]];
    case SQLITE_CANTOPEN: {
        // SQLite keeps the system's errno of exactly these two failures.
        const int systemCode = db ? sqlite3_system_errno(db) : 0;
        error.kind = systemCode != 0 ? systemErrorKind(systemCode, access) : access;
        if (systemCode != 0)
            error.reason = std::strerror(systemCode);
        break;
    }
    case SQLITE_TOOBIG:
        error.kind = ErrorKind::TooLarge;
        return error;
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
        error.kind = ErrorKind::InvalidInput;
        return error;
    case SQLITE_INTERRUPT:
        error.kind = ErrorKind::Cancelled;
        return error;
    default:
        return error; // the statement's own failure ("no such table"), not the file's
    }
    error.path = path;
    return error;
}

// The file of the connection's main database; empty for one in memory.
std::string databaseFile(sqlite3* db)
{
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name ? name : "";
}

} // namespace

// The source is left null, so its destructor does not reset a statement the new lease is using.
CachedStatement::CachedStatement(CachedStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{
}

CachedStatement::~CachedStatement()
{
    if (m_statement) {
        // The cache still owns the statement, so it is not finalized here. A reset keeps the
        // bindings, hence the separate clear: otherwise a later use with fewer parameters would
        // see old values.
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
        const ErrorKind access =
            (flags & SQLITE_OPEN_READONLY) ? ErrorKind::CannotRead : ErrorKind::CannotWrite;
        const bool inMemory = name.empty() || name == ":memory:";
        Error error = sqliteError(db, db ? sqlite3_extended_errcode(db) : rc,
                                  db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), access,
                                  inMemory ? std::string() : name);
        sqlite3_close_v2(db);
        return fail(std::move(error));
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
                      : access == DbAccess::Joined  ? SQLITE_OPEN_READWRITE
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
    // Statements go first: sqlite3_close_v2 keeps a database alive while unfinalized statements
    // remain.
    for (auto& entry : m_cache)
        sqlite3_finalize(entry.statement);
    sqlite3_close_v2(m_db);
}

std::string SqliteConnection::lastErrorMessage() const { return sqlite3_errmsg(m_db); }

Error SqliteConnection::lastError() const
{
    return sqliteError(m_db, sqlite3_extended_errcode(m_db), lastErrorMessage(),
                       ErrorKind::CannotWrite, databaseFile(m_db));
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
        return fail(lastError());
    }
    if (tail && !onlyTrivia(tail)) {
        sqlite3_finalize(statement);
        return fail(ErrorKind::InvalidInput, "Multiple statements provided");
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
            return fail(lastError());
        next = tail;
        if (!statement)
            continue;
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            Error error = lastError();
            sqlite3_finalize(statement);
            return fail(std::move(error));
        }
        sqlite3_finalize(statement);
    }
    return {};
}

} // namespace fenn::host
