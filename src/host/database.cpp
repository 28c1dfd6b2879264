/*
 * Holds at most one SQLite connection and runs SQL on it, turning parameters and columns into
 * SqlValue and back. open() installs a connection, copyToMemory() swaps it for an in-memory copy
 * and close() drops it. Statements with parameters pass through boundStatement() and are then
 * stepped, by queryEach() row by row or by run() for statements that return nothing; runBatch()
 * sends plain SQL inside one transaction. With no connection, operations that need one fail with
 * "no database open". noteFailure() tells the damage observer at most once after each open().
 */
#include "database.h"

#include "logging.h"
#include "utf8.h"

#include <QByteArray>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <limits>
#include <new>
#include <sqlite3.h>
#include <unistd.h>

namespace fenn::host {

namespace {

VoidResult bindParams(SqliteConnection& connection, sqlite3_stmt* statement,
                      const SqlParams& params)
{
    for (std::size_t i = 0; i < params.size(); ++i) {
        const SqlValue& value = params[i];
        // SQLite numbers parameters from 1, so params[0] goes to position 1.
        const int position = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (value.is_null()) {
            rc = sqlite3_bind_null(statement, position);
        } else if (value.is_boolean()) {
            // This test must precede is_number_integer(), which also accepts unsigned values.
            // SQLite integers are signed 64-bit: 9223372036854775807 is bound exactly, while
            // 9223372036854775808 and above become doubles and may lose low digits.
            rc = sqlite3_bind_int64(statement, position, value.get<bool>() ? 1 : 0);
        } else if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            rc = number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                     ? sqlite3_bind_int64(statement, position, static_cast<std::int64_t>(number))
                     : sqlite3_bind_double(statement, position, static_cast<double>(number));
        } else if (value.is_number_integer()) {
            rc = sqlite3_bind_int64(statement, position, value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            rc = sqlite3_bind_double(statement, position, value.get<double>());
        } else if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            // SQLITE_TRANSIENT makes SQLite copy the text, so the bound statement doesn't depend
            // on `params` staying alive while it is stepped.
            rc = sqlite3_bind_text64(statement, position, text.data(), text.size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            // Arrays and objects end here. The index in the message counts from 0, unlike the bind
            // position.
            return fail(ErrorKind::InvalidInput,
                        fmt::format("unsupported param type at index {}", i));
        }
        // More values than the statement has parameters fails here too, since SQLite rejects a
        // position out of range.
        if (rc != SQLITE_OK)
            return fail(connection.lastError());
    }
    return {};
}

Result<SqlValue> columnValue(sqlite3_stmt* statement, int column, TextDecoding decoding)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return SqlValue(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(statement, column);
        // JSON has no infinity, so an infinite value reads as null and looks the same to the
        // caller as a stored NULL.
        return std::isinf(number) ? SqlValue(nullptr) : SqlValue(number);
    }
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its size. Taking the length from SQLite keeps text with embedded zero bytes
        // whole.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        std::string text(data, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        if (auto error = utf8Error(text)) {
            if (decoding == TextDecoding::Strict)
                return fail(std::move(*error));
            return SqlValue(validUtf8(text));
        }
        return SqlValue(std::move(text));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        // Blobs come back as base64 strings: the bytes 01 02 03 read as "AQID". fromRawData()
        // doesn't copy, which is fine because the encoding finishes before the next step can
        // invalidate SQLite's pointer.
        return SqlValue(
            QByteArray::fromRawData(data, static_cast<qsizetype>(size)).toBase64().toStdString());
    }
    default:
        return SqlValue(nullptr);
    }
}

// The cached statement for `sql` with `params` bound; it holds no statement when `sql` has none.
Result<CachedStatement> boundStatement(SqliteConnection& connection, const std::string& sql,
                                       const SqlParams& params)
{
    auto prepared = connection.prepareCached(sql);
    // Blank or comment-only SQL succeeds without a statement and skips binding, so callers must
    // test get() before stepping.
    if (!prepared || !prepared->get())
        return prepared;
    if (auto bound = bindParams(connection, prepared->get(), params); !bound)
        return fail(std::move(bound.error()));
    return prepared;
}

// `text` in double quotes, with quotes, backslashes and control characters escaped: the path as
// the record of an open shows it.
std::string debugQuoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(c));
            else
                out += c;
        }
    }
    return out + "\"";
}

Result<Bytes> readWholeFile(const char* path)
{
    const auto osError = [path] {
        // errno is saved first, since the calls below may overwrite it.
        const int code = errno;
        return fail(Error{.kind = systemErrorKind(code, ErrorKind::CannotRead),
                          .path = path,
                          .message = fmt::format("{} (os error {})", std::strerror(code), code),
                          .reason = std::strerror(code)});
    };
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return osError();
    Bytes bytes;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR)
                continue;
            // The error is built before close(), which could change errno.
            auto error = osError();
            ::close(fd);
            return error;
        }
        if (count == 0)
            break;
        // A file larger than the memory left is an error of this call, not the program's end.
        try {
            bytes.insert(bytes.end(), buffer, buffer + count);
        } catch (const std::bad_alloc& error) {
            ::close(fd);
            return fail(error.what());
        }
    }
    ::close(fd);
    return bytes;
}

// The failure of every operation that needs an open database while none is.
auto noDatabaseOpen()
{
    return fail("no database open");
}

} // namespace

VoidResult Database::open(const std::string& path, DbAccess access)
{
    // Cleared before the attempt, so damage found while opening the new file is reported as well.
    m_damageTold = false;
    return noted([&]() -> VoidResult {
        m_connection.reset();
        auto opened = SqliteConnection::open(path, access);
        if (!opened)
            return fail(std::move(opened.error()));
        auto& connection = **opened;
        // Foreign key enforcement is a setting of the connection, not of the file, so each new
        // connection has to switch it on again; copyToMemory() does the same.
        if (auto done = connection.executeBatch("PRAGMA foreign_keys = ON;"); !done)
            return fail(std::move(done.error()));
        if (access == DbAccess::Exclusive) {
            // Setting the journal mode can write to the file, so it is left to exclusive access.
            // With a rollback journal, committed pages are in the main file, not in a separate
            // write-ahead log.
            if (auto done = connection.executeBatch("PRAGMA journal_mode = DELETE;"); !done)
                return fail(std::move(done.error()));
        }
        // Log readers look for this module and these words; they stay as they are.
        moduleLogger("fenn_host::store_bridge")->info("db_open path={}", debugQuoted(path));
        m_connection = std::move(*opened);
        return {};
    }());
}

VoidResult Database::copyToMemory()
{
    return noted([&]() -> VoidResult {
        if (!m_connection)
            return noDatabaseOpen();
        auto copy = SqliteConnection::openInMemory();
        if (!copy)
            return fail(std::move(copy.error()));
        // The destination comes first in this call. Errors of the backup are recorded on that
        // connection, which is why the failures below ask the copy for its last error.
        sqlite3_backup* backup =
            sqlite3_backup_init((*copy)->handle(), "main", m_connection->handle(), "main");
        if (!backup)
            return fail((*copy)->lastError());
        // -1 copies all remaining pages in a single step.
        const int stepped = sqlite3_backup_step(backup, -1);
        // Finishing frees the backup object, so it runs whatever the step returned, and both
        // results are checked afterwards.
        const int finished = sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE || finished != SQLITE_OK)
            return fail((*copy)->lastError());
        if (auto done = (*copy)->executeBatch("PRAGMA foreign_keys = ON;"); !done)
            return done;
        // The file's connection is replaced only after the copy is complete; a failure above
        // leaves it in use. From here on filePath() returns nothing and exportBytes() fails,
        // because an in-memory database has no file name.
        m_connection = std::move(*copy);
        return {};
    }());
}

VoidResult Database::close()
{
    m_connection.reset();
    return {};
}

VoidResult Database::queryEach(const std::string& sql, const SqlParams& params,
                               const std::function<VoidResult(SqlRow&)>& onRow,
                               TextDecoding decoding)
{
    return noted([&]() -> VoidResult {
        if (!m_connection)
            return noDatabaseOpen();
        auto prepared = boundStatement(*m_connection, sql, params);
        if (!prepared)
            return fail(std::move(prepared.error()));
        sqlite3_stmt* statement = prepared->get();
        if (!statement)
            return {};
        const int columns = sqlite3_column_count(statement);
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE)
                return {};
            if (rc != SQLITE_ROW)
                return fail(m_connection->lastError());
            SqlRow row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int column = 0; column < columns; ++column) {
                auto value = columnValue(statement, column, decoding);
                // Rows before the bad one have already been handed to `onRow`; a caller that needs
                // all or nothing must discard them, as query() does.
                if (!value)
                    return fail(std::move(value.error()));
                row.push_back(std::move(*value));
            }
            // `onRow` may move the row's contents away, since each turn builds a new row. Its
            // failure stops the query and becomes the result.
            if (auto taken = onRow(row); !taken)
                return taken;
        }
    }());
}

Result<SqlRows> Database::query(const std::string& sql, const SqlParams& params,
                                TextDecoding decoding)
{
    SqlRows rows;
    auto done = queryEach(
        sql, params,
        [&](SqlRow& row) -> VoidResult {
            rows.push_back(std::move(row));
            return {};
        },
        decoding);
    if (!done)
        return fail(std::move(done.error()));
    return rows;
}

VoidResult Database::run(const std::string& sql, const SqlParams& params)
{
    return noted([&]() -> VoidResult {
        if (!m_connection)
            return noDatabaseOpen();
        auto prepared = boundStatement(*m_connection, sql, params);
        if (!prepared)
            return fail(std::move(prepared.error()));
        sqlite3_stmt* statement = prepared->get();
        if (!statement)
            return {};
        const int rc = sqlite3_step(statement);
        // A statement that yields a row, such as a SELECT, is an error here even though it ran
        // correctly.
        if (rc == SQLITE_ROW)
            return fail("Execute returned results - did you mean to call query?");
        if (rc != SQLITE_DONE)
            return fail(m_connection->lastError());
        if (sqlite3_reset(statement) != SQLITE_OK)
            return fail(m_connection->lastError());
        return {};
    }());
}

VoidResult Database::runBatch(const std::vector<std::string>& statements)
{
    return noted([&]() -> VoidResult {
        if (!m_connection)
            return noDatabaseOpen();
        auto& connection = *m_connection;
        // SQLite doesn't nest transactions, so this fails if one is already open. Returning
        // without a rollback leaves that outer transaction as it was.
        if (auto begun = connection.executeBatch("BEGIN DEFERRED"); !begun)
            return begun;
        for (const auto& entry : statements) {
            if (auto done = connection.executeBatch(entry); !done) {
                // The rollback's own result is ignored: SQLite may already have rolled back by
                // itself, and the caller needs the first error.
                static_cast<void>(connection.executeBatch("ROLLBACK"));
                // The failing statement is named, so a message M becomes "M in: DELETE FROM t".
                done.error().message += " in: " + entry;
                return done;
            }
        }
        if (auto committed = connection.executeBatch("COMMIT"); !committed) {
            // A failed COMMIT, for example on a busy database, can leave the transaction open,
            // which would make the next BEGIN fail.
            static_cast<void>(connection.executeBatch("ROLLBACK"));
            return committed;
        }
        return {};
    }());
}

void Database::noteFailure(const Error& error)
{
    if (error.kind != ErrorKind::Damaged || m_damageTold || !m_onDamage)
        return;
    // Set before the call, so a further failure during the observer's work is not reported again.
    m_damageTold = true;
    // After a failed open there is no connection to ask, and the path carried by the error is
    // used.
    m_onDamage(filePath().value_or(error.path));
}

std::optional<std::string> Database::filePath() const
{
    if (!m_connection)
        return std::nullopt;
    const char* name = sqlite3_db_filename(m_connection->handle(), "main");
    // SQLite gives a null or empty name for in-memory and temporary databases.
    if (!name || !*name)
        return std::nullopt;
    return std::string(name);
}

bool Database::inTransaction() const
{
    // SQLite turns autocommit off from BEGIN until COMMIT or ROLLBACK.
    return m_connection && sqlite3_get_autocommit(m_connection->handle()) == 0;
}

Result<std::int64_t> Database::lastInsertRowId() const
{
    if (!m_connection)
        return noDatabaseOpen();
    // This is 0 when the connection has not inserted a row yet.
    return sqlite3_last_insert_rowid(m_connection->handle());
}

Result<Bytes> Database::exportBytes() const
{
    if (!m_connection)
        return noDatabaseOpen();
    const char* path = sqlite3_db_filename(m_connection->handle(), "main");
    if (!path || !*path || utf8Error(path))
        return fail("no database path");
    // The bytes are read from disk, not through the connection, so changes SQLite has not yet
    // written to the file are not included.
    return readWholeFile(path);
}

} // namespace fenn::host
