/*
 * Resolves a selection, held as slugs, against a workspace tree. Lookup runs from the top down:
 * the book slug is searched only among the books of the selected series, and the chapter slug only
 * among the chapters of that book, so a slug that names nothing leaves the lists below it empty.
 * No state is kept here, and the lists returned are views into the caller's tree.
 */
#include "navigation.h"

#include <algorithm>

namespace fenn::shell {

namespace {

template <typename Node>
const Node* bySlug(std::span<const Node> nodes, const std::string& slug)
{
    const auto found = std::ranges::find(nodes, slug, &Node::slug);
    // The pointer leads into the caller's tree and is good only while that tree stays unchanged.
    // Of duplicate slugs, the first wins.
    return found == nodes.end() ? nullptr : &*found;
}

const store::SeriesNode* selectedSeries(const store::WorkspaceTree& tree, const Selection& selection)
{
    // Naming the node type allows a conversion to the span parameter, which template deduction
    // would not consider.
    return bySlug<store::SeriesNode>(tree.series, selection.seriesSlug);
}

const store::BookNode* selectedBook(const store::WorkspaceTree& tree, const Selection& selection)
{
    return bySlug(bookList(tree, selection), selection.bookSlug);
}

template <typename Node>
std::string nameOf(const Node* node)
{
    return node ? node->name : std::string();
}

template <typename Container>
std::string firstSlug(const Container& nodes)
{
    return nodes.empty() ? std::string() : nodes.front().slug;
}

} // namespace

std::span<const store::BookNode> bookList(const store::WorkspaceTree& tree, const Selection& selection)
{
    const auto* series = selectedSeries(tree, selection);
    return series ? std::span<const store::BookNode>(series->books) : std::span<const store::BookNode>();
}

std::span<const store::ChapterRef> chapterList(const store::WorkspaceTree& tree,
                                               const Selection& selection)
{
    const auto* book = selectedBook(tree, selection);
    return book ? std::span<const store::ChapterRef>(book->chapters)
                : std::span<const store::ChapterRef>();
}

std::string seriesName(const store::WorkspaceTree& tree, const Selection& selection)
{
    return nameOf(selectedSeries(tree, selection));
}

std::string bookName(const store::WorkspaceTree& tree, const Selection& selection)
{
    return nameOf(selectedBook(tree, selection));
}

std::string chapterName(const store::WorkspaceTree& tree, const Selection& selection)
{
    return nameOf(bySlug(chapterList(tree, selection), selection.chapterSlug));
}

std::string breadcrumb(const store::WorkspaceTree& tree, const Selection& selection)
{
    static const std::string separator = " \u203A ";
    return seriesName(tree, selection) + separator + bookName(tree, selection) + separator +
           chapterName(tree, selection);
}

std::string chapterKey(const Selection& selection)
{
    return selection.seriesSlug + "/" + selection.bookSlug + "/" + selection.chapterSlug;
}

Selection selectSeries(const store::WorkspaceTree& tree, const std::string& seriesSlug)
{
    Selection selection{seriesSlug, {}, {}};
    // The order matters: the chapter lookup goes through the book slug set here. A series without
    // books ends up with both slugs empty.
    selection.bookSlug = firstSlug(bookList(tree, selection));
    selection.chapterSlug = firstSlug(chapterList(tree, selection));
    return selection;
}

Selection selectBook(const store::WorkspaceTree& tree, Selection selection, const std::string& bookSlug)
{
    // Set before the chapter list is read, or the first chapter would come from the previously
    // selected book.
    selection.bookSlug = bookSlug;
    selection.chapterSlug = firstSlug(chapterList(tree, selection));
    return selection;
}

Selection selectChapter(Selection selection, const std::string& chapterSlug)
{
    // The slug is taken as given, without a check that the book has such a chapter.
    selection.chapterSlug = chapterSlug;
    return selection;
}

Selection firstSelection(const store::WorkspaceTree& tree)
{
    return tree.series.empty() ? Selection{} : selectSeries(tree, tree.series.front().slug);
}

} // namespace fenn::shell
