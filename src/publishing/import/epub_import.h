#pragma once

#include "document/chapter_document.h"
#include "host/job_progress.h"
#include "host/result.h"
#include "host/sqlite_connection.h"
#include "store/chapter_records.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"

#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// The workspace an import built: its tree and the file it lives in, now the current workspace.
struct ImportedWorkspace
{
    store::WorkspaceTree tree;
    std::string path;
    // The book's documents that were not well-formed XML and were read as HTML (EpubContent).
    std::vector<std::string> readAsHtml;
};

// The import action's work once the writer has chosen the book (`epub`, the bytes read from
// `epubPath`) and the workspace file to build (`targetPath`): builds it and makes it the current
// workspace. On a failure the workspace open before stays the open one, and the error names the
// file concerned: "cannot read '<book>': ..." for a book that cannot be read,
// "cannot write '<workspace>': ..." for a workspace file that cannot be built.
[[nodiscard]] Result<ImportedWorkspace> importEpubWorkspace(store::Store& store,
                                                            const std::string& epubPath,
                                                            std::string_view epub,
                                                            const std::string& targetPath);

// Reads the EPUB completely, then opens (or creates) the target file and adds to it, in one
// transaction: the workspace named after the book's title ("Untitled" without one), the
// metadata rows, a series named after the creator ("Unknown Author" without one) holding one
// book named after the title, with one chapter per usable spine document, and the book's export
// metadata taken from the EPUB's (its creator as the author, its publisher, language,
// description, subject and rights). An existing workspace
// in the target keeps its content and gets the new series last; a target another window has open
// is refused. Does not adopt the target as the current workspace: a failure after it was opened
// leaves it unchanged (or, when the import created it, removes it) and reopens the workspace
// that was open before.
// The documents read as HTML are named in the result.
[[nodiscard]] Result<std::vector<std::string>>
importEpubIntoWorkspace(store::Store& store, std::string_view epub, const std::string& targetPath);

// The import's work off the window's thread, on `store`, a store of the work's own with nothing
// open: the book read, then the target built as importEpubIntoWorkspace builds it, and closed
// again; the target is not adopted (the window opens it). Failures name their file as
// importEpubWorkspace names them. With `access` Joined the target is the workspace this process
// holds open, changed in place beside the holder's connection (host::DbAccess::Joined). With
// `progress` the chapters added are reported, and a request to stop undoes everything: the
// transaction is rolled back and a target the import created is removed. The documents read as
// HTML are named in the result.
[[nodiscard]] Result<std::vector<std::string>>
buildEpubWorkspace(store::Store& store, const std::string& epubPath, std::string_view epub,
                   const std::string& targetPath, host::DbAccess access,
                   host::JobProgress* progress);

// The stored text of an imported chapter, written by the document library: a root of the
// direction the source states for the whole chapter (none: each block that states none takes
// its text's) holding the blocks, or one empty paragraph when there are none. Their texts must
// be valid UTF-8 (the EPUB reader makes them so).
std::string importedChapterText(std::vector<document::Block> blocks,
                                document::Direction direction = document::Direction::Auto);

} // namespace fenn::publishing
