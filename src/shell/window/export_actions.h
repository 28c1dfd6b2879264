#pragma once

#include "host/job_progress.h"
#include "host/result.h"
#include "publishing/export/book_export.h"
#include "shell/jobs/job_text.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"
#include "workspace/file_chooser.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fenn::publishing {
class ExportMetadataStore;
}

namespace fenn::shell {

class JobRunner;
class Notices;

// What an export action reaches: the open workspace, and the save dialog that asks where its
// file goes.
struct ExportServices
{
    store::Store& store;
    workspace::FileChooser& files;
};

// An export the writer asked for, with everything the window's thread decides for it, ready to
// run off that thread (runExportJob): what the window calls it while it runs, the book's or the
// workspace's name for a failure, the workspace file to read, where the file goes (chosen and
// granted), and what builds the product from a connection of the work's own.
struct ExportJob
{
    JobDescription description;
    std::string exported;  // the name in a failure: "Could not export 'Book 1': ..."
    std::string logAction; // "export docx", ..., or "export" for the archive
    std::string workspacePath;
    std::string targetPath;
    std::function<Result<publishing::ExportProduct>(store::Store&, host::JobProgress&)> build;
    // The chapters the product was made without (their text cannot be read), filled by `build`
    // for the archive; read once the job is done. Null for a book, which fails instead.
    std::shared_ptr<std::vector<publishing::LeftOutChapter>> leftOut;
};

// The book export action ("Export Book as DOCX", "Export as EPUB", ...): runs `saveOpenChapter`
// first and goes on whatever its outcome, resolves the book's display name and its metadata,
// then asks where the file goes with the product's suggested name. The path is asked before
// anything is built, so nothing is built for a cancelled dialog: that gives nothing, and is not
// an error.
[[nodiscard]] std::optional<ExportJob>
prepareBookExport(publishing::BookExportFormat format, ExportServices services,
                  publishing::ExportMetadataStore& metadata, const store::WorkspaceTree& tree,
                  const std::string& seriesSlug, const std::string& bookSlug,
                  const std::function<void()>& saveOpenChapter);

// The archive action ("Export Workspace as Zip"): the same for the whole workspace; the chapters
// the archive is made without go to the job's `leftOut`.
[[nodiscard]] std::optional<ExportJob>
prepareWorkspaceArchiveExport(ExportServices services, const store::WorkspaceTree& tree,
                              const std::function<void()>& saveOpenChapter);

// An export's work, on any thread: opens the workspace file for reading on a connection of its
// own (the window's stays with the window, and the writer goes on writing meanwhile), builds the
// product and writes it to the chosen path atomically, never over the workspace file; returns
// that path. Asked to stop before the write, it writes nothing and fails with
// host::cancelledError(). Any other failure is written to the console as "[workspace] export
// docx failed:" (the job's logAction) with the error and returned, for the caller to show.
[[nodiscard]] Result<std::string> runExportJob(const ExportJob& job, host::JobProgress& progress);

// Runs `job` off the window's thread as the one export of `jobs` and shows how it ended in
// `notices`: the file written and the chapters left out of it (leftOutText), why it failed
// (failureText), or that it was stopped. False, with
// a notice, when another export still runs.
bool startExportJob(JobRunner& jobs, Notices& notices, ExportJob job);

} // namespace fenn::shell
