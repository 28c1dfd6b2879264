#pragma once

#include "document/chapter_nodes.h"
#include "host/result.h"
#include "publishing/formats/export_time.h"
#include "store/workspace_tree.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fenn::publishing {

// The plain text of one chapter (see chapterPlainText) by series, book and chapter slug, or
// nothing when none is held (the chapter then counts as never saved). Each chapter is asked for
// once; the archive takes the text over.
using ChapterTextLookup = std::function<std::optional<std::string>(
    std::string_view seriesSlug, std::string_view bookSlug, std::string_view chapterSlug)>;

// A chapter's plain text: every string "text" of the tree in document order, each paragraph and
// heading starting a new line and each line break a line feed inside it, lines joined by line
// feeds with none after the last. Content
// that is not an object or has no "root" gives the empty text.
std::string chapterPlainText(const document::ChapterNodes& content);

// The workspace as a ZIP of plain text: "series/book/chapter.txt" per chapter in tree order,
// each preceded by the folder entries not yet written, then "manifest.json" with the whole tree.
// Every entry is stored and carries `exportTime`.
[[nodiscard]] Result<std::string> buildWorkspaceArchive(const store::WorkspaceTree& tree,
                                                        const ChapterTextLookup& textOf,
                                                        ExportTime exportTime);

// The manifest: names and slugs of every series, book and chapter, two-space indented JSON.
std::string workspaceManifestJson(const store::WorkspaceTree& tree);

} // namespace fenn::publishing
