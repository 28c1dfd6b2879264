#pragma once

#include "host/result.h"
#include "publishing/formats/export_metadata.h"
#include "store/file_utils.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"

#include <functional>
#include <string>
#include <vector>

namespace fenn::publishing {

class ExportMetadataStore;

// What an export reaches: the open workspace and the file utilities with their save dialog.
struct ExportServices
{
    store::Store& store;
    store::FileUtilities& files;
};

// Each export reads what it needs, builds the whole file in memory, then offers the save dialog
// with `exportFileStem` of the title and the extension as the suggested name, and returns the
// path it wrote. A cancelled dialog writes nothing, returns nothing and is not an error; a
// failing read or write is returned.
[[nodiscard]] Result<store::WrittenFile> exportBookAsDocx(ExportServices services,
                                                          const std::string& seriesSlug,
                                                          const std::string& bookSlug,
                                                          const ExportMetadata& metadata,
                                                          const std::string& bookName);
[[nodiscard]] Result<store::WrittenFile> exportBookAsEpub(ExportServices services,
                                                          const std::string& seriesSlug,
                                                          const std::string& bookSlug,
                                                          const ExportMetadata& metadata,
                                                          const std::string& bookName);
// The manuscript as a PDF (pdf_writer.h); needs a QGuiApplication.
[[nodiscard]] Result<store::WrittenFile>
exportBookAsPdf(ExportServices services, const std::string& seriesSlug, const std::string& bookSlug,
                const ExportMetadata& metadata, const std::string& bookName);
// A chapter a whole-workspace product was made without: its stored text cannot be read.
struct LeftOutChapter
{
    std::string seriesName;
    std::string bookName;
    std::string chapterName;
    std::string reason;
    bool operator==(const LeftOutChapter&) const = default;
};

struct ArchiveOutcome
{
    store::WrittenFile file;
    std::vector<LeftOutChapter> leftOut;
};

// The whole workspace as a ZIP of plain-text chapters with a manifest, named after the workspace.
// A chapter whose text cannot be read, or whose row the file cannot give, does not stop it: it is
// left out of the archive (its text file and its manifest entry) and named in the outcome.
[[nodiscard]] Result<ArchiveOutcome> exportWorkspaceArchive(ExportServices services);
// The same with the workspace's tree as just loaded by the caller.
[[nodiscard]] Result<ArchiveOutcome> exportWorkspaceArchive(ExportServices services,
                                                            const store::WorkspaceTree& tree);

// The display name of a book in the tree, or "book" when its series or book is not there.
std::string bookDisplayName(const store::WorkspaceTree& tree, const std::string& seriesSlug,
                            const std::string& bookSlug);

enum class BookExportFormat { Docx, Epub, Pdf };

// The format word of a book export: "docx", "epub" or "pdf".
std::string_view formatWord(BookExportFormat format);

// Exports the book in `format` (exportBookAsDocx, ...) under `bookName` with `metadata`.
[[nodiscard]] Result<store::WrittenFile>
exportBookAs(BookExportFormat format, ExportServices services, const std::string& seriesSlug,
             const std::string& bookSlug, const ExportMetadata& metadata,
             const std::string& bookName);

// The book export action ("Export Book as DOCX", "Export as EPUB", ...): runs `saveOpenChapter`
// first and goes on whatever its outcome, then exports the book under its display name with its
// resolved metadata. A failure is written to the console as "[workspace] export docx failed:"
// (or "epub", "pdf") with the error and returned, for the caller to show; nothing else changes.
[[nodiscard]] Result<store::WrittenFile>
runBookExport(BookExportFormat format, ExportServices services, ExportMetadataStore& metadata,
              const store::WorkspaceTree& tree, const std::string& seriesSlug,
              const std::string& bookSlug, const std::function<void()>& saveOpenChapter);

// The archive action ("Export Workspace as Zip"): `saveOpenChapter` first, then the export; a
// failure is written to the console as "[workspace] export failed:" with the error and returned.
[[nodiscard]] Result<ArchiveOutcome>
runWorkspaceArchiveExport(ExportServices services, const std::function<void()>& saveOpenChapter);

} // namespace fenn::publishing
