/*
 * Carries out exports in two stages. The prepare functions save the open chapter, ask for a target
 * path and pack what the work needs into an ExportJob. startExportJob() then hands that job to the
 * JobRunner, where runExportJob() opens its own connection to the workspace, builds the product
 * and writes it out. The completion callback turns the result into notices.
 */
#include "export_actions.h"

#include "host/logging.h"
#include "notices.h"
#include "outcome_text.h"
#include "publishing/formats/export_metadata_store.h"
#include "shell/jobs/job_connection.h"
#include "shell/jobs/job_runner.h"
#include "store/file_utils.h"

#include <fmt/format.h>

namespace fenn::shell {
namespace {

QString quotedName(const std::string& name)
{
    return QStringLiteral("'%1'").arg(QString::fromStdString(name));
}

QString formatLabel(publishing::BookExportFormat format)
{
    return QString::fromLatin1(publishing::formatWord(format).data()).toUpper();
}

} // namespace

std::optional<ExportJob>
prepareBookExport(publishing::BookExportFormat format, ExportServices services,
                  publishing::ExportMetadataStore& metadata, const store::WorkspaceTree& tree,
                  const std::string& seriesSlug, const std::string& bookSlug,
                  const std::function<void()>& saveOpenChapter)
{
    // The job reads the workspace through a separate connection, so it sees only what has been
    // stored. This runs before the file dialog and therefore happens even if the user then
    // cancels.
    if (saveOpenChapter)
        saveOpenChapter();
    const std::string name = publishing::bookDisplayName(tree, seriesSlug, bookSlug);
    auto path = services.files.chooseSavePath(publishing::suggestedBookFileName(format, name));
    // No path chosen means no job, and nothing is reported.
    if (!path)
        return std::nullopt;
    // Resolved now and captured by value, so later edits to the metadata do not reach an export
    // already under way.
    const publishing::ExportMetadata resolved = metadata.bookExportMetadata(seriesSlug, bookSlug);
    const bool pages = format == publishing::BookExportFormat::Pdf;
    // The last field stays null because a book export has no left-out chapters to report. A
    // database without a file path yields an empty workspace path.
    return ExportJob{
        {QStringLiteral("Exporting %1 as %2").arg(quotedName(name), formatLabel(format)),
         pages ? JobUnit::Pages : JobUnit::None, pages},
        name,
        fmt::format("export {}", publishing::formatWord(format)),
        services.store.database().filePath().value_or(std::string()),
        std::move(*path),
        [=](store::Store& reader, host::JobProgress& progress) {
            return publishing::exportBookAs(format, reader, seriesSlug, bookSlug, resolved, name,
                                            &progress);
        },
        nullptr};
}

std::optional<ExportJob> prepareWorkspaceArchiveExport(ExportServices services,
                                                       const store::WorkspaceTree& tree,
                                                       const std::function<void()>& saveOpenChapter)
{
    if (saveOpenChapter)
        saveOpenChapter();
    auto path = services.files.chooseSavePath(publishing::suggestedArchiveFileName(tree.name));
    if (!path)
        return std::nullopt;
    // The build function fills this list and the completion callback reads it. It is shared
    // through a pointer because the job itself is const by the time it runs.
    auto leftOut = std::make_shared<std::vector<publishing::LeftOutChapter>>();
    return ExportJob{
        {QStringLiteral("Exporting %1 as a ZIP archive").arg(quotedName(tree.name)),
         JobUnit::Chapters},
        tree.name,
        "export",
        services.store.database().filePath().value_or(std::string()),
        std::move(*path),
        [tree, leftOut](store::Store& reader,
                        host::JobProgress& progress) -> Result<publishing::ExportProduct> {
            // Works on the copy of the tree captured when the job was prepared. If this fails, the
            // left-out list stays empty.
            auto archived = publishing::exportWorkspaceArchive(reader, tree, &progress);
            if (!archived)
                return fail(std::move(archived.error()));
            *leftOut = std::move(archived->leftOut);
            return std::move(archived->product);
        },
        leftOut};
}

Result<std::string> runExportJob(const ExportJob& job, host::JobProgress& progress)
{
    // Called on the spot, so `done` is a result and not a function. Every early return ends up
    // here, which lets one place below do the logging.
    auto done = [&]() -> Result<std::string> {
        auto connection = JobConnection::open(job.workspacePath, JobConnection::Access::Read);
        if (!connection)
            return fail(std::move(connection.error()));
        store::Store& reader = (*connection)->store();
        auto built = job.build(reader, progress);
        if (!built)
            return fail(std::move(built.error()));
        // The last point where cancelling has an effect. The product is complete in memory before
        // the target is written, so a cancelled or failed build leaves an existing file there
        // untouched.
        if (progress.cancelled())
            return fail(host::cancelledError());
        // The path was granted when the writer chose it.
        store::FileUtilities files(reader);
        const std::string target = files.grant(job.targetPath);
        if (auto written = files.writeFileBytes(target, built->data()); !written)
            return fail(std::move(written.error()));
        // Returns the path as the user chose it, not the granted form, since it goes into the
        // notices.
        return job.targetPath;
    }();
    // Cancelling is the user's choice and is not logged as a failure.
    if (!done && done.error().kind != ErrorKind::Cancelled)
        host::reportActionFailure("workspace", job.logAction, done.error());
    return done;
}

// Allows one export at a time: while another runs, the new job is dropped, the notice names the
// running one and the result is false. The completion callback holds `notices` by reference, so it
// must outlive the job.
bool startExportJob(JobRunner& jobs, Notices& notices, ExportJob job)
{
    if (const JobRunner::Job* running = jobs.find(JobKind::Export)) {
        notices.show(jobRefusedText(running->description));
        return false;
    }
    // Both callbacks need the job, so they share one const copy. `job` is moved from here on and
    // must not be read again.
    auto shared = std::make_shared<const ExportJob>(std::move(job));
    return jobs.start<std::string>(
        JobKind::Export, shared->description,
        [shared](host::JobProgress& progress) { return runExportJob(*shared, progress); },
        [&notices, shared](Result<std::string> done) {
            if (done) {
                notices.show(exportedText(*done));
                // Null for book exports. An archive with chapters left out still counts as
                // exported and gets this second notice after the one for success.
                if (shared->leftOut && !shared->leftOut->empty()) {
                    std::vector<std::string> names;
                    for (const publishing::LeftOutChapter& chapter : *shared->leftOut)
                        names.push_back(chapter.chapterName);
                    notices.showFailure(leftOutText(*done, names));
                }
            } else if (done.error().kind == ErrorKind::Cancelled)
                notices.show(jobStoppedText(shared->description));
            else
                notices.showFailure(failureText(
                    FileAction::Export, QString::fromStdString(shared->exported), done.error()));
        });
}

} // namespace fenn::shell
