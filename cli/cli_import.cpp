#include "cli/cli_import.h"

#include "cli/argument_dialogs.h"
#include "host/store_bridge.h"
#include "publishing/epub_import.h"
#include "store/file_utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <fmt/format.h>

namespace fenn::cli {
namespace {

// The file the workspace is built in: created here (never an existing one) and removed again
// unless the build was kept under its final name.
class BuildFile
{
public:
    explicit BuildFile(const std::string& targetPath)
        : m_path(fmt::format("{}.{}.part", targetPath, QCoreApplication::applicationPid()))
    {
    }
    ~BuildFile()
    {
        if (m_created && !m_kept)
            QFile::remove(QString::fromStdString(m_path));
    }
    BuildFile(const BuildFile&) = delete;
    BuildFile& operator=(const BuildFile&) = delete;

    const std::string& path() const { return m_path; }

    [[nodiscard]] VoidResult create(const std::string& targetPath)
    {
        QFile file(QString::fromStdString(m_path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(
                fmt::format("cannot write '{}': {}", targetPath, file.errorString().toStdString()));
        m_created = true;
        return {};
    }

    // Renames the finished file to `targetPath`, which must still not exist.
    [[nodiscard]] VoidResult keepAs(const std::string& targetPath)
    {
        QFile file(QString::fromStdString(m_path));
        if (!file.rename(QString::fromStdString(targetPath)))
            return fail(
                fmt::format("cannot write '{}': {}", targetPath, file.errorString().toStdString()));
        m_kept = true;
        return {};
    }

private:
    std::string m_path;
    bool m_created = false;
    bool m_kept = false;
};

} // namespace

VoidResult importEpubAsNewWorkspace(store::Store& store, const std::string& epubPath,
                                    const std::string& targetPath)
{
    if (QFileInfo::exists(QString::fromStdString(targetPath)))
        return fail(fmt::format(
            "'{}' already exists; import epub only creates a new workspace file", targetPath));
    BuildFile build(targetPath);
    if (auto created = build.create(targetPath); !created)
        return created;
    ArgumentDialogs dialogs(build.path(), epubPath);
    store::FileUtilities files(dialogs, store);
    auto imported = publishing::importEpubWorkspace(store, files);
    // Closed before the rename, so the file is complete and its rollback journal gone.
    const VoidResult closed = host::db_close(store.app());
    if (!imported)
        return fail(std::move(imported.error()));
    if (!*imported)
        return fail("no EPUB file given");
    if (!closed)
        return closed;
    return build.keepAs(targetPath);
}

} // namespace fenn::cli
