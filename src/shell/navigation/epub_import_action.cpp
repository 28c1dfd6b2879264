#include "epub_import_action.h"

#include "workspace/file_dialogs.h"

namespace fenn::shell {

Result<std::optional<publishing::ImportedWorkspace>>
importEpubWorkspace(store::Store& store, workspace::FileChooser& files)
{
    auto epub = files.pickFileToRead("epub");
    if (!epub)
        return fail(std::move(epub.error()));
    if (!*epub)
        return std::nullopt;
    const auto path = files.chooseSavePath("Imported.fenn", workspace::workspaceFileFilters());
    if (!path)
        return std::nullopt;
    const auto& bytes = (*epub)->bytes;
    return publishing::importEpubWorkspace(
        store, (*epub)->path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, *path);
}

} // namespace fenn::shell
