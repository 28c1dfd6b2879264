#include "database_probe.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fenn::host {

namespace {

// "file:/abs/path?immutable=1", the path's bytes percent-encoded so that none of them reads as
// part of the URI.
std::string immutableUri(const std::string& path)
{
    const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    return "file:" + QByteArray(absolute.toUtf8()).toPercentEncoding("/").toStdString() +
           "?immutable=1";
}

struct CloseDatabase
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// Every row of a one-column query.
Result<std::vector<std::string>> columnOf(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    std::vector<std::string> values;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        values.emplace_back(text ? text : "");
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return fail(sqlite3_errmsg(db));
    return values;
}

Result<std::int64_t> numberOf(sqlite3* db, const char* sql)
{
    auto values = columnOf(db, sql);
    if (!values)
        return fail(std::move(values.error()));
    return values->empty() ? 0 : std::stoll(values->front());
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
        return fail(fmt::format("cannot open '{}': it is not a regular file", path));
    if (info.st_size == 0)
        return emptyProbe();
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(immutableUri(path).c_str(), &opened,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(opened);
    if (rc != SQLITE_OK)
        return fail(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
    DatabaseProbe probe;
    auto tables = columnOf(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables)
        return fail(std::move(tables.error()));
    probe.tables = std::move(*tables);
    probe.empty = probe.tables.empty();
    auto applicationId = numberOf(db.get(), "PRAGMA application_id");
    auto userVersion = numberOf(db.get(), "PRAGMA user_version");
    if (!applicationId || !userVersion)
        return fail(!applicationId ? applicationId.error() : userVersion.error());
    probe.applicationId = *applicationId;
    probe.userVersion = *userVersion;
    return probe;
}

std::optional<std::uint32_t> fileChangeCounter(const std::string& path)
{
    // The first 28 bytes of the header: the format's 16-byte magic text, then at offset 24 the
    // counter, big-endian.
    static constexpr char kMagic[] = "SQLite format 3";
    std::array<unsigned char, 28> header{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    const ssize_t count = ::pread(fd, header.data(), header.size(), 0);
    ::close(fd);
    if (count != static_cast<ssize_t>(header.size()) ||
        std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    return (std::uint32_t{header[24]} << 24) | (std::uint32_t{header[25]} << 16) |
           (std::uint32_t{header[26]} << 8) | std::uint32_t{header[27]};
}

} // namespace fenn::host
