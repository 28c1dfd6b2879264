/*
 * Creates workspace files and fills them from an EPUB or a manuscript. Both functions that make a
 * new file follow one path: refuse a taken target, build in a staged file, close the database,
 * then rename through keepAsNew. The manuscript import differs, as it adds to a workspace that
 * already exists and so does all its reading and splitting before opening it. All three work
 * through the caller's store, and failures come back as results whose first error wins.
 */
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
#include "workspace/staged_file.h"

#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>

namespace fenn::cli {
namespace {

// Refuses a target that exists, as a file, a folder or a link.
VoidResult refuseExisting(const std::string& targetPath, std::string_view command)
{
    std::error_code ignored;
    // symlink_status looks at the link itself, so a link pointing nowhere still counts as taken.
    // The error_code overload keeps a failed lookup from throwing.
    if (std::filesystem::exists(std::filesystem::symlink_status(targetPath, ignored)))
        return fail(ErrorKind::InvalidInput, targetPath,
                    fmt::format("'{}' already exists; {} only creates a new workspace file",
                                targetPath, command));
    return {};
}

// Gives the finished build its name, which must still be free: a file that appeared there
// meanwhile is never replaced.
VoidResult keepAsNew(workspace::StagedFile& build, const std::string& targetPath)
{
    // Two outcomes are folded into one here: keepIfFree can fail by itself, or succeed with false
    // when the name was taken since refuseExisting looked. The second is reported with the
    // system's own text for EEXIST.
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

} // namespace

VoidResult createEmptyWorkspace(store::Store& store, const std::string& targetPath,
                                const std::string& name)
{
    if (auto free = refuseExisting(targetPath, "new"); !free)
        return free;
    workspace::StagedFile build(targetPath);
    if (auto created = build.create(); !created)
        return created;
    // The steps sit in a lambda so that a failure in either one still reaches the close below
    // instead of returning past it.
    auto built = [&]() -> VoidResult {
        if (auto opened = store::openWorkspaceDatabase(store, build.path()); !opened)
            return opened;
        return store::storeRun(store, "INSERT INTO workspace (id, name) VALUES (1, ?)",
                               {store::trimName(name)});
    }();
    // Closed before the rename, so the file is complete and its rollback journal gone.
    const VoidResult closed = store.database().close();
    // The build's error is looked at before the close's, since it came first. It is reported
    // against the target path, the one the user typed, and not against the staged file.
    if (!built)
        return fail(fileError(ErrorKind::CannotWrite, targetPath, std::move(built.error())));
    if (!closed)
        return closed;
    return keepAsNew(build, targetPath);
}

Result<ImportedManuscript> importManuscriptIntoWorkspace(store::Store& store,
                                                         publishing::ManuscriptFormat format,
                                                         const std::string& manuscriptPath,
                                                         const std::string& workspacePath,
                                                         const ManuscriptImportOptions& options)
{
    // Read and split completely before the workspace is touched: a damaged file changes nothing.
    ArgumentDialogs dialogs(std::nullopt, manuscriptPath);
    // The file is read through the same chooser the EPUB import uses, with dialogs constructed
    // from the command line's path.
    store::FileUtilities files(store);
    workspace::FileChooser chooser(dialogs, files);
    auto picked = chooser.pickFileToRead("docx, md, markdown, txt");
    if (!picked)
        return fail(std::move(picked.error()));
    const auto& bytes = (*picked)->bytes;
    // The parser gets a pointer and a length into the bytes that picked owns, so picked has to
    // outlive this call.
    const auto manuscript = publishing::readManuscript(
        format, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!manuscript)
        return fail(fileError(ErrorKind::CannotRead, manuscriptPath, manuscript.error()));
    // A rule from the options wins over the detected one. value_or evaluates its argument either
    // way, so detection runs even when its answer is not used.
    const publishing::ManuscriptBook book = publishing::splitManuscript(
        *manuscript, options.rule.value_or(publishing::detectedChapterRule(*manuscript)));
    const std::string bookName =
        options.bookName.value_or(publishing::manuscriptBookName(book, manuscriptPath));

    const QFileInfo workspace(QString::fromStdString(workspacePath));
    // Checked before openWorkspace so that a mistyped path is reported as missing. QFileInfo
    // follows links, so a link to nothing counts as missing too.
    if (!workspace.exists())
        return fail(ErrorKind::NotFound, workspacePath,
                    fmt::format("no workspace file at '{}'", workspacePath));
    // A folder passes the check above and is turned away here, before the store tries to open it.
    if (!workspace.isFile())
        return fail(ErrorKind::Unsupported, workspacePath,
                    fmt::format("'{}' is not a file", workspacePath));
    if (auto opened = store::openWorkspace(store, workspacePath); !opened)
        return fail(std::move(opened.error()));
    // The name goes in twice: beside the series slug, for the new series that an empty slug asks
    // for, and again as the name of the book.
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
    // Refused before the EPUB is read, to save the work. keepAsNew checks again at the end,
    // because the name can be taken while the import runs.
    if (auto free = refuseExisting(targetPath, "import epub"); !free)
        return fail(std::move(free.error()));
    workspace::StagedFile build(targetPath);
    if (auto created = build.create(); !created)
        return fail(std::move(created.error()));
    ArgumentDialogs dialogs(std::nullopt, epubPath);
    store::FileUtilities files(store);
    workspace::FileChooser chooser(dialogs, files);
    // As in createEmptyWorkspace, the lambda gathers every failure so that the database is closed
    // whichever step failed.
    auto imported = [&]() -> Result<publishing::ImportedWorkspace> {
        auto epub = chooser.pickFileToRead("epub");
        if (!epub)
            return fail(std::move(epub.error()));
        // The chooser can succeed without giving a file, so an empty pick is told apart from a
        // failed read before its bytes are used.
        if (!*epub)
            return fail("no EPUB file given");
        const auto& bytes = (*epub)->bytes;
        // The import writes to the staged path. The target's name does not exist until keepAsNew
        // gives it.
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
    if (auto kept = keepAsNew(build, targetPath); !kept)
        return fail(std::move(kept.error()));
    // The move is needed: a member of a local is not moved implicitly on return, so the list would
    // be copied without it.
    return std::move(imported->readAsHtml);
}

} // namespace fenn::cli
