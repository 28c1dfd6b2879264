#include "database_probe.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <array>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

namespace fenn::host {

namespace {

// Every read goes through SQLite's own file handle: a file this process also has open in another
// connection keeps its locks (POSIX drops a process's locks on a file when any descriptor of it
// closes, which SQLite's own closing takes care to avoid).
struct CloseDatabase
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using ProbeHandle = std::unique_ptr<sqlite3, CloseDatabase>;

using Header = std::array<unsigned char, 100>;

// `immutable`: no lock taken and no journal looked at. SQLite then closes the file as any other
// program would, so it is only used where no connection of this process holds the file's locks.
Result<ProbeHandle> openReadOnly(const std::string& path, bool immutable = false)
{
    sqlite3* opened = nullptr;
    // "./" keeps a name starting with "file:" the relative path it is, as the bridge does.
    const std::string name =
        immutable
            ? "file:" +
                  QByteArray(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toUtf8())
                      .toPercentEncoding("/")
                      .toStdString() +
                  "?immutable=1"
            : (path.starts_with("file:") ? "./" + path : path);
    const int rc = sqlite3_open_v2(
        name.c_str(), &opened, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
    ProbeHandle db(opened);
    if (rc != SQLITE_OK)
        return fail(Error{.kind = ErrorKind::CannotRead,
                          .path = path,
                          .message = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)});
    return db;
}

// The file's first 100 bytes read through the connection's handle, before any statement: a
// statement on a file in WAL mode would create its "-wal" and "-shm" beside it. Nothing for a
// file shorter than a header or without the format's magic text.
std::optional<Header> headerOf(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return std::nullopt;
    Header header{};
    if (file->pMethods->xRead(file, header.data(), int(header.size()), 0) != SQLITE_OK)
        return std::nullopt;
    static constexpr char kMagic[] = "SQLite format 3";
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    return header;
}

std::uint32_t bigEndian(const Header& header, std::size_t offset)
{
    return (std::uint32_t{header[offset]} << 24) | (std::uint32_t{header[offset + 1]} << 16) |
           (std::uint32_t{header[offset + 2]} << 8) | std::uint32_t{header[offset + 3]};
}

Result<std::vector<std::string>> tableNames(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1,
                           &statement, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    std::vector<std::string> tables;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        tables.emplace_back(text ? text : "");
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return fail(sqlite3_errmsg(db));
    return tables;
}

DatabaseProbe emptyProbe()
{
    DatabaseProbe probe;
    probe.empty = true;
    return probe;
}

} // namespace

Result<DatabaseProbe> probeDatabase(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return emptyProbe();
    if (!S_ISREG(info.st_mode))
        return fail(
            Error{.kind = ErrorKind::CannotRead,
                  .path = path,
                  .message = fmt::format("cannot open '{}': it is not a regular file", path),
                  .reason = "it is not a regular file"});
    if (info.st_size == 0)
        return emptyProbe();
    auto db = openReadOnly(path);
    if (!db)
        return fail(std::move(db.error()));
    const auto header = headerOf(db->get());
    if (!header)
        return fail(Error{.kind = ErrorKind::NotAWorkspace,
                          .path = path,
                          .message = sqlite3_errstr(SQLITE_NOTADB),
                          .format = FileFormat::Workspace});
    DatabaseProbe probe;
    probe.userVersion = static_cast<std::int32_t>(bigEndian(*header, 60));
    probe.applicationId = static_cast<std::int32_t>(bigEndian(*header, 68));
    probe.walMode = (*header)[18] == 2 || (*header)[19] == 2;
    // The tables tell only about a file that no program has claimed, and are read only from one
    // in rollback-journal mode, where a reader creates nothing.
    if (probe.applicationId != 0 || probe.walMode)
        return probe;
    auto tables = tableNames(db->get());
    // A journal left by a writer that stopped half way cannot be rolled back by a reader: the
    // names are read from the file as it stands, without it.
    if (!tables && (sqlite3_errcode(db->get()) & 0xff) == SQLITE_READONLY) {
        db->reset();
        auto unjournaled = openReadOnly(path, true);
        if (!unjournaled)
            return fail(std::move(unjournaled.error()));
        tables = tableNames(unjournaled->get());
    }
    if (!tables)
        return fail(std::move(tables.error()));
    probe.tables = std::move(*tables);
    probe.empty = probe.tables.empty();
    return probe;
}

std::optional<std::uint32_t> fileChangeCounter(const std::string& path)
{
    auto db = openReadOnly(path);
    if (!db)
        return std::nullopt;
    const auto header = headerOf(db->get());
    if (!header)
        return std::nullopt;
    return bigEndian(*header, 24);
}

} // namespace fenn::host
