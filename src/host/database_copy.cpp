#include "database_copy.h"

#include "sqlite_connection.h"

#include <sqlite3.h>

namespace fenn::host {

namespace {

// 4 MiB of 4 KiB pages a step: long enough to copy at the disk's pace, short enough that a save
// waiting for the step is not held up noticeably.
constexpr int kPagesPerStep = 1024;
constexpr int kRestartsBeforeOneStep = 3;
// While a writer holds the file the step waits and tries again, for 30 s at most.
constexpr int kBusyWaitMs = 10;
constexpr int kBusyTries = 3000;

} // namespace

VoidResult copyDatabase(const std::string& sourcePath, const std::string& targetPath)
{
    auto source = SqliteConnection::open(sourcePath, DbAccess::ReadOnly);
    if (!source)
        return fail(std::move(source.error()));
    auto target = SqliteConnection::open(targetPath, DbAccess::Exclusive);
    if (!target)
        return fail(std::move(target.error()));
    if (auto quick = (*target)->executeBatch("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
        !quick)
        return quick;
    sqlite3_backup* backup =
        sqlite3_backup_init((*target)->handle(), "main", (*source)->handle(), "main");
    if (!backup)
        return fail((*target)->lastError());
    int restarts = 0;
    int remaining = -1;
    int busy = 0;
    int rc = SQLITE_OK;
    for (;;) {
        const int pages = restarts < kRestartsBeforeOneStep ? kPagesPerStep : -1;
        rc = sqlite3_backup_step(backup, pages);
        if (rc == SQLITE_DONE)
            break;
        const bool held = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        if ((rc != SQLITE_OK && !held) || (held && ++busy > kBusyTries))
            break;
        // More left than before: another connection wrote, and the copy began again.
        const int left = sqlite3_backup_remaining(backup);
        if (remaining >= 0 && left > remaining)
            ++restarts;
        remaining = left;
        if (held)
            sqlite3_sleep(kBusyWaitMs);
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE && finished == SQLITE_OK)
        return {};
    Error error = (*target)->lastError();
    if (error.message != "not an error")
        return fail(std::move(error));
    // The target reports nothing: the step's own code says what went wrong.
    const int code = rc != SQLITE_DONE ? rc : finished;
    error = Error{.message = sqlite3_errstr(code)};
    if ((code & 0xff) == SQLITE_FULL) {
        error.kind = ErrorKind::NoSpace;
        error.path = targetPath;
    } else if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) {
        error.kind =
            (code & 0xff) == SQLITE_CORRUPT ? ErrorKind::Damaged : ErrorKind::NotAWorkspace;
        error.path = sourcePath;
        error.format = FileFormat::Workspace;
    }
    return fail(std::move(error));
}

} // namespace fenn::host
