#pragma once

#include "host/job_progress.h"
#include "host/result.h"
#include "workspace/file_chooser.h"

#include <optional>
#include <string>

namespace fenn::shell {

// What "Import EPUB" was told: the book to read and the workspace file to build.
struct EpubImportChoice
{
    std::string epubPath;
    std::string targetPath;
    // The target is the workspace open in the window, which the import then adds to.
    bool intoOpenWorkspace = false;
};

// "Import EPUB"'s two dialogs: the .epub file, then the workspace file to build (suggesting
// "Imported.fenn", filter "Fenn Workspace"); both paths granted. Nothing when either is
// cancelled. `openWorkspace` is the file the window has open, to tell whether the import adds to
// it.
std::optional<EpubImportChoice> chooseEpubImport(workspace::FileChooser& files,
                                                 const std::string& openWorkspace);

// The import's work, on any thread and connections of its own: the book read from its file and
// the target built (publishing::buildEpubWorkspace) and closed, for the window to open. Fails as
// that does (the book or the target named), or with host::cancelledError() when asked to stop,
// having left nothing behind. The documents read as HTML are named in the result.
[[nodiscard]] Result<std::vector<std::string>> runEpubImport(const EpubImportChoice& choice,
                                                             host::JobProgress& progress);

} // namespace fenn::shell
