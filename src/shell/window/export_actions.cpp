#include "export_actions.h"

#include "host/logging.h"
#include "publishing/formats/export_metadata_store.h"

#include <fmt/format.h>

namespace fenn::shell {
namespace {

Result<workspace::WrittenFile> offer(ExportServices services,
                                     const Result<publishing::ExportProduct>& built)
{
    if (!built)
        return fail(built.error());
    return services.files.saveProductFile(built->data(), built->suggestedName);
}

} // namespace

Result<workspace::WrittenFile>
runBookExport(publishing::BookExportFormat format, ExportServices services,
              publishing::ExportMetadataStore& metadata, const store::WorkspaceTree& tree,
              const std::string& seriesSlug, const std::string& bookSlug,
              const std::function<void()>& saveOpenChapter)
{
    if (saveOpenChapter)
        saveOpenChapter();
    const std::string name = publishing::bookDisplayName(tree, seriesSlug, bookSlug);
    const publishing::ExportMetadata resolved = metadata.bookExportMetadata(seriesSlug, bookSlug);
    auto done = offer(services, publishing::exportBookAs(format, services.store, seriesSlug,
                                                         bookSlug, resolved, name));
    if (!done)
        host::reportActionFailure(
            "workspace", fmt::format("export {}", publishing::formatWord(format)), done.error());
    return done;
}

Result<workspace::WrittenFile>
runWorkspaceArchiveExport(ExportServices services, const std::function<void()>& saveOpenChapter,
                          std::vector<publishing::LeftOutChapter>* leftOut)
{
    if (saveOpenChapter)
        saveOpenChapter();
    auto archived = publishing::exportWorkspaceArchive(services.store);
    if (archived && leftOut)
        *leftOut = archived->leftOut;
    auto done = offer(
        services, archived ? Result<publishing::ExportProduct>(std::move(archived->product))
                           : Result<publishing::ExportProduct>(fail(std::move(archived.error()))));
    if (!done)
        host::reportActionFailure("workspace", "export", done.error());
    return done;
}

} // namespace fenn::shell
