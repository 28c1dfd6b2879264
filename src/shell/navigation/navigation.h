#pragma once

#include "store/workspace_tree.h"

#include <span>
#include <string>

namespace fenn::shell {

// The selected series, book and chapter, by slug; empty text means none.
struct Selection
{
    std::string seriesSlug;
    std::string bookSlug;
    std::string chapterSlug;
    bool operator==(const Selection&) const = default;
};

// Lists shown by the sidebar: the books of the selected series and the chapters of the selected
// book within it; empty when the slug names nothing.
std::span<const store::BookNode> bookList(const store::WorkspaceTree& tree, const Selection& selection);
std::span<const store::ChapterRef> chapterList(const store::WorkspaceTree& tree,
                                               const Selection& selection);

// Names of the selected items, empty text when not found.
std::string seriesName(const store::WorkspaceTree& tree, const Selection& selection);
std::string bookName(const store::WorkspaceTree& tree, const Selection& selection);
std::string chapterName(const store::WorkspaceTree& tree, const Selection& selection);

// "Series › Book › Chapter"; empty names leave empty places, the separators stay.
std::string breadcrumb(const store::WorkspaceTree& tree, const Selection& selection);

// "series/book/chapter", always with both slashes: the key the editor opens.
std::string chapterKey(const Selection& selection);

// Selecting a series selects its first book and that book's first chapter; selecting a book
// selects its first chapter. Also used when the entry is already selected.
Selection selectSeries(const store::WorkspaceTree& tree, const std::string& seriesSlug);
Selection selectBook(const store::WorkspaceTree& tree, Selection selection, const std::string& bookSlug);
Selection selectChapter(Selection selection, const std::string& chapterSlug);

// The selection after a workspace was opened: its first series, or nothing.
Selection firstSelection(const store::WorkspaceTree& tree);

} // namespace fenn::shell
