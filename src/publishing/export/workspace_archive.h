#pragma once

#include "document/chapter_nodes.h"
#include "host/result.h"
#include "publishing/formats/export_time.h"
#include "store/workspace_tree.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The plans the archive holds beside the chapters, each as the text of one file.
struct ArchivePlanTexts
{
    // By item path ("series", "series/book", "series/book/chapter"): the item's plan.
    std::map<std::string, std::string> items;
    struct Entry
    {
        std::string kind;
        std::string name;
        std::string text;
    };
    // By series slug, "" for the workspace's: the bible's entries in the order written.
    std::map<std::string, std::vector<Entry>> bibles;
};

// The workspace as a ZIP of plain text: "series/book/chapter.txt" per chapter in tree order,
// each preceded by the folder entries not yet written, then "manifest.json" with the whole tree.
// With `plans`, a chapter's plan follows its text as "chapter.notes.txt", a book's follows its
// chapters as "series/book/notes.txt" and a series' its books as "series/notes.txt"; then the
// series' bible as "series/bible/kind/name.txt", and after every series the workspace's as
// "bible/kind/name.txt". Names from the file are made safe and unique within their folder
// (ArchiveEntryNames). Every entry is stored and carries `exportTime`.
[[nodiscard]] Result<std::string> buildWorkspaceArchive(const store::WorkspaceTree& tree,
                                                        const ChapterTextLookup& textOf,
                                                        ExportTime exportTime,
                                                        const ArchivePlanTexts& plans = {});

// The manifest: names and slugs of every series, book and chapter, two-space indented JSON.
std::string workspaceManifestJson(const store::WorkspaceTree& tree);

} // namespace fenn::publishing
