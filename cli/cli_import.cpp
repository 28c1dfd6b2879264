#include "cli/cli_import.h"

#include "cli/argument_dialogs.h"
#include "host/database.h"
#include "publishing/import/epub_import.h"
#include "store/file_utils.h"
#include "store/schema.h"
#include "store/slug.h"
#include "store/store_access.h"
#include "store/workspace_file.h"
#include "workspace/file_chooser.h"

#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

namespace fenn::cli {
namespace {

// A system call's failure to write the target, as the other writers of files say it.
std::unexpected<Error> cannotWrite(const std::string& targetPath, int code)
{
    return fail(
        Error{.kind = systemErrorKind(code, ErrorKind::CannotWrite),
              .path = targetPath,
              .message = fmt::format("cannot write '{}': {}", targetPath, std::strerror(code)),
              .reason = std::strerror(code)});
}

// The file the workspace is built in: created here (never an existing one) and removed again,
// with any journal SQLite left beside it, unless the build was kept under its final name. Paths
// are used as the bytes given, the same bytes SQLite opens.
class BuildFile
{
public:
    explicit BuildFile(const std::string& targetPath)
        : m_path(fmt::format("{}.{}.part", targetPath, ::getpid()))
    {
    }
    ~BuildFile()
    {
        if (!m_created || m_kept)
            return;
        std::error_code ignored;
        for (const char* suffix : {"", "-journal"})
            std::filesystem::remove(m_path + suffix, ignored);
    }
    BuildFile(const BuildFile&) = delete;
    BuildFile& operator=(const BuildFile&) = delete;

    const std::string& path() const { return m_path; }

    [[nodiscard]] VoidResult create(const std::string& targetPath)
    {
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return cannotWrite(targetPath, errno);
        ::close(fd);
        m_created = true;
        return {};
    }

    // Renames the finished file to `targetPath`, which must still not exist: linked under the new
    // name (which fails when the name is taken), then unlinked under the old one. Where the file
    // system has no links, a plain rename after checking the name is still free.
    [[nodiscard]] VoidResult keepAs(const std::string& targetPath)
    {
        if (::link(m_path.c_str(), targetPath.c_str()) == 0) {
            m_kept = true;
            ::unlink(m_path.c_str());
            return {};
        }
        const int code = errno;
        std::error_code ignored;
        const bool noLinks = code == EPERM || code == EOPNOTSUPP || code == EMLINK;
        if (!noLinks ||
            std::filesystem::exists(std::filesystem::symlink_status(targetPath, ignored)))
            return cannotWrite(targetPath, code);
        if (::rename(m_path.c_str(), targetPath.c_str()) != 0)
            return cannotWrite(targetPath, errno);
        m_kept = true;
        return {};
    }

private:
    std::string m_path;
    bool m_created = false;
    bool m_kept = false;
};

// Refuses a target that exists, as a file, a folder or a link.
VoidResult refuseExisting(const std::string& targetPath, std::string_view command)
{
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(targetPath, ignored)))
        return fail(ErrorKind::InvalidInput, targetPath,
                    fmt::format("'{}' already exists; {} only creates a new workspace file",
                                targetPath, command));
    return {};
}

} // namespace

VoidResult createEmptyWorkspace(store::Store& store, const std::string& targetPath,
                                const std::string& name)
{
    if (auto free = refuseExisting(targetPath, "new"); !free)
        return free;
    BuildFile build(targetPath);
    if (auto created = build.create(targetPath); !created)
        return created;
    auto built = [&]() -> VoidResult {
        if (auto opened = store::openWorkspaceDatabase(store, build.path()); !opened)
            return opened;
        return store::storeRun(store, "INSERT INTO workspace (id, name) VALUES (1, ?)",
                               {store::trimName(name)});
    }();
    // Closed before the rename, so the file is complete and its rollback journal gone.
    const VoidResult closed = store.database().close();
    if (!built)
        return fail(fileError(ErrorKind::CannotWrite, targetPath, std::move(built.error())));
    if (!closed)
        return closed;
    return build.keepAs(targetPath);
}

Result<ImportedManuscript> importManuscriptIntoWorkspace(store::Store& store,
                                                         publishing::ManuscriptFormat format,
                                                         const std::string& manuscriptPath,
                                                         const std::string& workspacePath,
                                                         const ManuscriptImportOptions& options)
{
    // Read and split completely before the workspace is touched: a damaged file changes nothing.
    ArgumentDialogs dialogs(std::nullopt, manuscriptPath);
    store::FileUtilities files(store);
    workspace::FileChooser chooser(dialogs, files);
    auto picked = chooser.pickFileToRead("docx, md, markdown, txt");
    if (!picked)
        return fail(std::move(picked.error()));
    const auto& bytes = (*picked)->bytes;
    const auto manuscript = publishing::readManuscript(
        format, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!manuscript)
        return fail(fileError(ErrorKind::CannotRead, manuscriptPath, manuscript.error()));
    const publishing::ManuscriptBook book = publishing::splitManuscript(
        *manuscript, options.rule.value_or(publishing::detectedChapterRule(*manuscript)));
    const std::string bookName =
        options.bookName.value_or(publishing::manuscriptBookName(book, manuscriptPath));

    const QFileInfo workspace(QString::fromStdString(workspacePath));
    if (!workspace.exists())
        return fail(ErrorKind::NotFound, workspacePath,
                    fmt::format("no workspace file at '{}'", workspacePath));
    if (!workspace.isFile())
        return fail(ErrorKind::Unsupported, workspacePath,
                    fmt::format("'{}' is not a file", workspacePath));
    if (auto opened = store::openWorkspace(store, workspacePath); !opened)
        return fail(std::move(opened.error()));
    auto added =
        publishing::addManuscriptBook(store, {options.seriesSlug, bookName}, bookName, book);
    if (!added)
        return fail(std::move(added.error()));
    return ImportedManuscript{std::move(*added), publishing::manuscriptNotes(*manuscript)};
}

Result<std::vector<std::string>> importEpubAsNewWorkspace(store::Store& store,
                                                          const std::string& epubPath,
                                                          const std::string& targetPath)
{
    if (auto free = refuseExisting(targetPath, "import epub"); !free)
        return fail(std::move(free.error()));
    BuildFile build(targetPath);
    if (auto created = build.create(targetPath); !created)
        return fail(std::move(created.error()));
    ArgumentDialogs dialogs(std::nullopt, epubPath);
    store::FileUtilities files(store);
    workspace::FileChooser chooser(dialogs, files);
    auto imported = [&]() -> Result<publishing::ImportedWorkspace> {
        auto epub = chooser.pickFileToRead("epub");
        if (!epub)
            return fail(std::move(epub.error()));
        if (!*epub)
            return fail("no EPUB file given");
        const auto& bytes = (*epub)->bytes;
        return publishing::importEpubWorkspace(
            store, (*epub)->path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
            build.path());
    }();
    // Closed before the rename, so the file is complete and its rollback journal gone.
    const VoidResult closed = store.database().close();
    if (!imported)
        return fail(std::move(imported.error()));
    if (!closed)
        return fail(std::move(closed.error()));
    if (auto kept = build.keepAs(targetPath); !kept)
        return fail(std::move(kept.error()));
    return std::move(imported->readAsHtml);
}

} // namespace fenn::cli
