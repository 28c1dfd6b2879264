#pragma once

#include "host/result.h"
#include "publishing/import/epub_import.h"
#include "store/store_access.h"
#include "workspace/file_chooser.h"

#include <optional>

namespace fenn::shell {

// "Import EPUB" below the window: asks for an .epub file, then for the workspace file to build
// (suggesting "Imported.fenn", filter "Fenn Workspace"), then builds it and makes it the current
// workspace (publishing::importEpubWorkspace, whose failures it returns, as it does a book that
// cannot be read at all). Nothing when either dialog is cancelled; then nothing has changed.
[[nodiscard]] Result<std::optional<publishing::ImportedWorkspace>>
importEpubWorkspace(store::Store& store, workspace::FileChooser& files);

} // namespace fenn::shell
