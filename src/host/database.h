#pragma once

#include "result.h"
#include "sql_value.h"
#include "sqlite_connection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fenn::host {

using Bytes = std::vector<std::uint8_t>;

// How a query hands over TEXT values that are not valid UTF-8.
enum class TextDecoding {
    Strict, // the query fails with the UTF-8 decoder's message
    Lossy,  // each malformed sequence becomes U+FFFD; for names shown, never written back
};

// The connection to the open workspace database, or to none: the only way the store reaches the
// file. Every operation but open and close fails with "no database open" while none is open;
// every failure is one text, SQLite's own message unless stated otherwise. Only the thread that
// owns it uses it (long work opens a Database of its own), so it takes no lock.
class Database
{
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Closes any open database first (it stays closed if this fails), opens `path` as `access`
    // says (by default read-write, created when missing, and held for this process alone),
    // switches foreign keys on and, for a file opened for writing, the rollback journal to
    // DELETE mode.
    [[nodiscard]] VoidResult open(const std::string& path, DbAccess access = DbAccess::Exclusive);

    // Replaces the open database with a copy of it in memory: later calls read and change the
    // copy, and the file is left exactly as it was. The command line uses it to bring an older
    // workspace up to date without writing to it.
    [[nodiscard]] VoidResult copyToMemory();

    // Closes the open database, if any; nothing is open until the next open(). The store uses it
    // to let go of a file it opened but did not adopt as the workspace.
    [[nodiscard]] VoidResult close();

    // Runs one statement and returns all its rows, each value by column position.
    [[nodiscard]] Result<SqlRows> query(const std::string& sql, const SqlParams& params,
                                        TextDecoding decoding = TextDecoding::Strict);

    // Runs one statement and hands each row to `onRow` as it is read, so that rows need not all
    // be held at once; the first failure, of the statement or of `onRow`, ends the query.
    // `onRow` may take the row's values but must not use the database: the statement it reads
    // from is one of the cache's.
    [[nodiscard]] VoidResult queryEach(const std::string& sql, const SqlParams& params,
                                       const std::function<VoidResult(SqlRow&)>& onRow,
                                       TextDecoding decoding = TextDecoding::Strict);

    // Runs one statement that yields no rows.
    [[nodiscard]] VoidResult run(const std::string& sql, const SqlParams& params);

    // Runs the entries in one deferred transaction; an entry may hold several statements. A
    // failing entry rolls everything back and fails with the message, " in: " and the entry's
    // text.
    [[nodiscard]] VoidResult runBatch(const std::vector<std::string>& statements);

    // The file of the open database, or nothing when none is open (or it has no file).
    [[nodiscard]] std::optional<std::string> filePath() const;

    // Whether a transaction is open on the connection (one begun and not yet ended); false when
    // no database is open.
    [[nodiscard]] bool inTransaction() const;

    // The row id of the connection's most recent successful INSERT, 0 when there was none.
    [[nodiscard]] Result<std::int64_t> lastInsertRowId() const;

    // The bytes of the open database file as they stand on disk.
    [[nodiscard]] Result<Bytes> exportBytes() const;

    // Told, with the database's file, the first time an operation on the open database fails
    // because SQLite found the file damaged (its corruption result); each database opened later
    // is watched anew. It runs inside the failing operation: it may note or post, never use this
    // Database.
    using DamageObserver = std::function<void(const std::string& path)>;
    void setDamageObserver(DamageObserver observer) { m_onDamage = std::move(observer); }

private:
    // `result` as it is, after telling the damage observer when it is the first damage found.
    template <typename T> T noted(T result)
    {
        if (!result)
            noteFailure(result.error());
        return result;
    }
    void noteFailure(const Error& error);

    std::unique_ptr<SqliteConnection> m_connection;
    DamageObserver m_onDamage;
    bool m_damageTold = false;
};

} // namespace fenn::host
