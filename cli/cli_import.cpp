#include "cli/cli_import.h"

#include "cli/argument_dialogs.h"
#include "host/database.h"
#include "publishing/import/epub_import.h"
#include "store/file_utils.h"
#include "store/workspace_file.h"
#include "workspace/file_chooser.h"
#include "workspace/staged_file.h"

#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>

namespace fenn::cli {

Result<store::AddedBook> importManuscriptIntoWorkspace(store::Store& store,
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
    return publishing::addManuscriptBook(store, {options.seriesSlug, bookName}, bookName, book);
}

VoidResult importEpubAsNewWorkspace(store::Store& store, const std::string& epubPath,
                                    const std::string& targetPath)
{
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(targetPath, ignored)))
        return fail(ErrorKind::InvalidInput, targetPath,
                    fmt::format("'{}' already exists; import epub only creates a new workspace "
                                "file",
                                targetPath));
    workspace::StagedFile build(targetPath);
    if (auto created = build.create(); !created)
        return created;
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
        return closed;
    auto kept = build.keepIfFree(targetPath);
    if (!kept)
        return fail(std::move(kept.error()));
    if (!*kept)
        return fail(Error{
            .kind = ErrorKind::CannotWrite,
            .path = targetPath,
            .message = fmt::format("cannot write '{}': {}", targetPath, std::strerror(EEXIST)),
            .reason = std::strerror(EEXIST)});
    return {};
}

} // namespace fenn::cli
