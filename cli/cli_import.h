#pragma once

#include "host/result.h"
#include "store/store_access.h"

#include <string>

namespace fenn::cli {

// Builds the new workspace file `targetPath` from the EPUB at `epubPath` with the app's own
// "Import EPUB" (the two paths take the place of its two dialogs). Never touches an existing
// file: when `targetPath` exists the import is refused, because the app's import would add to
// that workspace in place and a half-finished addition could not be taken back. The workspace
// is built in a file of its own beside the target and renamed to the target only once it is
// complete and closed; on any failure that file is removed and nothing is left behind.
[[nodiscard]] VoidResult importEpubAsNewWorkspace(store::Store& store, const std::string& epubPath,
                                                  const std::string& targetPath);

} // namespace fenn::cli
