#include "epub_import_action.h"

#include "host/database.h"
#include "publishing/import/epub_import.h"
#include "store/file_identity.h"
#include "store/file_utils.h"
#include "workspace/file_dialogs.h"

namespace fenn::shell {

std::optional<EpubImportChoice> chooseEpubImport(workspace::FileChooser& files,
                                                 const std::string& openWorkspace)
{
    auto epub = files.chooseOpenPath({{"Files", {"epub"}}});
    if (!epub)
        return std::nullopt;
    auto target = files.chooseSavePath("Imported.fenn", workspace::workspaceFileFilters());
    if (!target)
        return std::nullopt;
    const bool intoOpen = !openWorkspace.empty() && store::isSameFile(*target, openWorkspace);
    return EpubImportChoice{std::move(*epub), std::move(*target), intoOpen};
}

Result<std::vector<std::string>> runEpubImport(const EpubImportChoice& choice,
                                               host::JobProgress& progress)
{
    // A store of the work's own with nothing open: the book is read through its file utilities
    // (the path was granted when the writer chose it), the target built on its database.
    host::Database database;
    store::Store store(database);
    store::FileUtilities files(store);
    const std::string epubPath = files.grant(choice.epubPath);
    auto bytes = files.readFileBytes(epubPath);
    if (!bytes)
        return fail(std::move(bytes.error()));
    if (progress.cancelled())
        return fail(host::cancelledError());
    return publishing::buildEpubWorkspace(
        store, choice.epubPath, {reinterpret_cast<const char*>(bytes->data()), bytes->size()},
        choice.targetPath,
        choice.intoOpenWorkspace ? host::DbAccess::Joined : host::DbAccess::Exclusive, &progress);
}

} // namespace fenn::shell
