/*
 * Works out where the selection lands in two steps around a delete: the position is noted in the
 * tree that still holds the item, then looked up in the tree without it. Books and chapters are
 * found through the selection, so a position means something only for an item in the selected
 * series or book.
 */
#include "selection_after_delete.h"

#include <algorithm>

namespace fenn::shell {

namespace {

template <typename Nodes>
std::size_t indexOf(const Nodes& nodes, const std::string& slug)
{
    const auto found = std::ranges::find_if(nodes, [&](const auto& node) { return node.slug == slug; });
    // Without a match this is the size of the list.
    return std::size_t(found - nodes.begin());
}

// The slug at `index`, else the one before the end, else nothing.
template <typename Nodes>
std::string successor(const Nodes& nodes, std::size_t index)
{
    // Keeps the size minus one below from wrapping around.
    if (nodes.empty())
        return {};
    // After deleting the last of three, index 2 meets two entries: min(2, 1) = 1, the new last
    // one.
    return nodes[std::min(index, nodes.size() - 1)].slug;
}

} // namespace

std::size_t deletedItemIndex(const store::WorkspaceTree& tree, const Selection& selection,
                             const DeleteRequest& request)
{
    switch (request.type) {
    case ItemType::Series: return indexOf(tree.series, request.slug);
    case ItemType::Book: return indexOf(bookList(tree, selection), request.slug);
    case ItemType::Chapter: return indexOf(chapterList(tree, selection), request.slug);
    case ItemType::Workspace: break;
    }
    return 0;
}

Selection selectionAfterDelete(const store::WorkspaceTree& tree, const Selection& before,
                               const DeleteRequest& deleted, std::size_t index)
{
    switch (deleted.type) {
    case ItemType::Series: {
        if (deleted.slug != before.seriesSlug)
            return before;
        const std::string next = successor(tree.series, index);
        return next.empty() ? Selection{} : selectSeries(tree, next);
    }
    case ItemType::Book: {
        if (deleted.slug != before.bookSlug)
            return before;
        const std::string next = successor(bookList(tree, before), index);
        // With no book left the series stays selected, alone.
        return next.empty() ? Selection{before.seriesSlug, {}, {}} : selectBook(tree, before, next);
    }
    case ItemType::Chapter:
        if (deleted.slug != before.chapterSlug)
            return before;
        return selectChapter(before, successor(chapterList(tree, before), index));
    case ItemType::Workspace: break;
    }
    return before;
}

} // namespace fenn::shell
