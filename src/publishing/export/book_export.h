#pragma once

#include "host/job_progress.h"
#include "host/result.h"
#include "publishing/formats/export_metadata.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// A file built for the user and not written yet: its bytes, and the name to suggest for it
// (`exportFileStem` of the title with the format's extension). Where it goes is the caller's
// question to the user; nothing here writes a file.
struct ExportProduct
{
    std::string bytes;
    std::string suggestedName;

    std::span<const std::uint8_t> data() const
    {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    }
};

// Each export reads what it needs and builds the whole file in memory; a failing read or build
// is returned. With `progress` an export stops when asked (host::cancelledError()), checked
// while its chapters are read and once the file is built; the PDF and the archive report their
// steps as well (pages laid out, chapters read).
[[nodiscard]] Result<ExportProduct>
exportBookAsDocx(store::Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                 const ExportMetadata& metadata, const std::string& bookName,
                 host::JobProgress* progress = nullptr);
[[nodiscard]] Result<ExportProduct>
exportBookAsEpub(store::Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                 const ExportMetadata& metadata, const std::string& bookName,
                 host::JobProgress* progress = nullptr);
// The manuscript as a PDF (pdf_writer.h); needs a QGuiApplication.
[[nodiscard]] Result<ExportProduct>
exportBookAsPdf(store::Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                const ExportMetadata& metadata, const std::string& bookName,
                host::JobProgress* progress = nullptr);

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
    ExportProduct product;
    std::vector<LeftOutChapter> leftOut;
};

// The whole workspace as a ZIP of plain-text chapters with a manifest, named after the workspace.
// A chapter whose text cannot be read, or whose row the file cannot give, does not stop it: it is
// left out of the archive (its text file and its manifest entry) and named in the outcome.
[[nodiscard]] Result<ArchiveOutcome> exportWorkspaceArchive(store::Store& store);
// The same with the workspace's tree as just loaded by the caller.
[[nodiscard]] Result<ArchiveOutcome> exportWorkspaceArchive(store::Store& store,
                                                            const store::WorkspaceTree& tree,
                                                            host::JobProgress* progress = nullptr);

// The display name of a book in the tree, or "book" when its series or book is not there.
std::string bookDisplayName(const store::WorkspaceTree& tree, const std::string& seriesSlug,
                            const std::string& bookSlug);

enum class BookExportFormat { Docx, Epub, Pdf };

// The format word of a book export: "docx", "epub" or "pdf".
std::string_view formatWord(BookExportFormat format);

// The name suggested for the book's file in `format`: exportFileStem of `bookName` with the
// format's extension, as the product of exportBookAs names it, known before it is built.
std::string suggestedBookFileName(BookExportFormat format, const std::string& bookName);
// The same for the workspace archive of the workspace named `workspaceName`.
std::string suggestedArchiveFileName(const std::string& workspaceName);

// Builds the book in `format` (exportBookAsDocx, ...) under `bookName` with `metadata`.
[[nodiscard]] Result<ExportProduct>
exportBookAs(BookExportFormat format, store::Store& store, const std::string& seriesSlug,
             const std::string& bookSlug, const ExportMetadata& metadata,
             const std::string& bookName, host::JobProgress* progress = nullptr);

} // namespace fenn::publishing
