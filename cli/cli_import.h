#pragma once

#include "host/result.h"
#include "publishing/import/manuscript_chapters.h"
#include "publishing/import/manuscript_import.h"
#include "store/book_import.h"
#include "store/store_access.h"

#include <optional>
#include <string>
#include <vector>

namespace fenn::cli {

// Builds the new workspace file `targetPath` from the EPUB at `epubPath` with the import the
// app's "Import EPUB" runs once its two dialogs are answered. Never touches an existing
// file: when `targetPath` exists the import is refused, because the app's import would add to
// that workspace in place and a half-finished addition could not be taken back. The workspace
// is built in a file of its own beside the target and renamed to the target only once it is
// complete and closed; on any failure that file is removed and nothing is left behind. Gives the
// book's documents that were read as HTML, not being well-formed XML.
[[nodiscard]] Result<std::vector<std::string>>
importEpubAsNewWorkspace(store::Store& store, const std::string& epubPath,
                         const std::string& targetPath);

// Builds the new workspace file `targetPath` holding only a workspace named `name` (trimmed):
// no series, books or chapters, for imports to fill. Never touches an existing file; built
// beside the target and renamed to it once complete, as importEpubAsNewWorkspace builds its.
[[nodiscard]] VoidResult createEmptyWorkspace(store::Store& store, const std::string& targetPath,
                                              const std::string& name);

// How a manuscript is added: into the series `seriesSlug`, or, when that is empty, into a new
// series named after the book; named `bookName` or as the app would name it; split by `rule` or
// by the rule the manuscript calls for.
struct ManuscriptImportOptions
{
    std::string seriesSlug;
    std::optional<std::string> bookName;
    std::optional<publishing::ChapterRule> rule;
};

// Adds the manuscript at `manuscriptPath`, read as `format`, to the existing workspace file
// `workspacePath` as one new book, as the app's "Import Manuscript…" does: in one transaction,
// so the workspace holds the whole book or is left as it was. A workspace another window has
// open is refused; a missing one is not created. Gives the book added and what was left out or
// could not be read (publishing::manuscriptNotes).
struct ImportedManuscript
{
    store::AddedBook added;
    std::vector<std::string> notes;
};
[[nodiscard]] Result<ImportedManuscript>
importManuscriptIntoWorkspace(store::Store& store, publishing::ManuscriptFormat format,
                              const std::string& manuscriptPath, const std::string& workspacePath,
                              const ManuscriptImportOptions& options);

} // namespace fenn::cli
