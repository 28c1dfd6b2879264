#pragma once

#include "host/result.h"
#include "publishing/export/book_export.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"
#include "workspace/file_chooser.h"

#include <functional>
#include <string>
#include <vector>

namespace fenn::publishing {
class ExportMetadataStore;
}

namespace fenn::shell {

// What an export action reaches: the open workspace, and the save dialog that asks where its
// file goes.
struct ExportServices
{
    store::Store& store;
    workspace::FileChooser& files;
};

// The book export action ("Export Book as DOCX", "Export as EPUB", ...): runs `saveOpenChapter`
// first and goes on whatever its outcome, then builds the book under its display name with its
// resolved metadata, then offers the save dialog with the product's suggested name and returns
// the path it wrote. The file is built before the dialog, so a build that fails asks nothing. A
// cancelled dialog writes nothing, returns nothing and is not an error. A failure is written to
// the console as "[workspace] export docx failed:" (or "epub", "pdf") with the error and
// returned, for the caller to show; nothing else changes.
[[nodiscard]] Result<workspace::WrittenFile>
runBookExport(publishing::BookExportFormat format, ExportServices services,
              publishing::ExportMetadataStore& metadata, const store::WorkspaceTree& tree,
              const std::string& seriesSlug, const std::string& bookSlug,
              const std::function<void()>& saveOpenChapter);

// The archive action ("Export Workspace as Zip"): `saveOpenChapter` first, then the archive
// built and offered as above; a failure is written to the console as "[workspace] export failed:"
// with the error and returned. The chapters the archive was made without (their text cannot be
// read) go to `leftOut` when it is given, whatever the dialog's answer.
[[nodiscard]] Result<workspace::WrittenFile>
runWorkspaceArchiveExport(ExportServices services, const std::function<void()>& saveOpenChapter,
                          std::vector<publishing::LeftOutChapter>* leftOut = nullptr);

} // namespace fenn::shell
