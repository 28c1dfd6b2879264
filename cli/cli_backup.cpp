/*
 * Gives a workspace file its id when it has none, and turns a gathered list of backups into text
 * or JSON. The id is looked for through a read-only open first, so the file is opened for writing
 * only when none is found. The listing keeps the order it is given, and in both forms a negative
 * word count stands for a backup that cannot be read.
 */
#include "cli/cli_backup.h"

#include "host/database.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"

#include <QLocale>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fenn::cli {

VoidResult identifyWorkspace(store::Store& store, const std::string& path)
{
    if (auto read = store::openWorkspaceReadOnly(store, path); !read)
        return fail(std::move(read.error()));
    auto id = store::workspaceId(store);
    // Closed before the result is looked at, so the error return and the early return both let go
    // of the file. Nothing was written, so the outcome of closing is dropped.
    static_cast<void>(store.database().close());
    if (!id)
        return fail(std::move(id.error()));
    if (*id && !(*id)->empty())
        return {};
    if (auto opened = store::openWorkspace(store, path); !opened)
        return fail(std::move(opened.error()));
    return store.database().close();
}

std::string backupsOutput(const std::vector<ListedBackup>& backups, bool json)
{
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const ListedBackup& backup : backups)
            list.push_back({{"path", backup.file.path},
                            {"madeAt", backup.file.madeAt.toString(Qt::ISODate).toStdString()},
                            {"bytes", backup.file.size},
                            {"words", backup.words >= 0 ? nlohmann::ordered_json(backup.words)
                                                        : nlohmann::ordered_json(nullptr)}});
        // The `replace` handler writes U+FFFD for bytes that are not valid UTF-8, as a path may
        // hold; the default handler would throw.
        return list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    }
    // The C locale gives sizes a decimal point on any system: 1,200,000 bytes become "1.2 MB".
    const QLocale c = QLocale::c();
    std::string text;
    for (const ListedBackup& backup : backups) {
        const std::string words =
            backup.words >= 0
                ? QLocale(QLocale::English).toString(qlonglong(backup.words)).toStdString() +
                      " words"
                : std::string("cannot be read");
        text += fmt::format(
            "{}  {}  {}  {}\n",
            backup.file.madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
            c.formattedDataSize(backup.file.size, 1, QLocale::DataSizeSIFormat).toStdString(),
            words, backup.file.path);
    }
    return text;
}

} // namespace fenn::cli
