/*
 * Checks how a selection of series, book and chapter slugs moves through a workspace tree, and
 * which texts and lists are derived from it, with plain function calls and no window. The cases
 * for selecting and deleting sit in tables whose rows hold the inputs and the wanted selection,
 * and a loop compares them. An empty slug stands for a level where nothing is selected. Following
 * a delete takes two calls in a fixed order: the item's place is read from the tree before the
 * delete, then used to choose a selection in the tree after it.
 */
#include "shell/navigation/navigation.h"
#include "shell/navigation/selection_after_delete.h"

#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

using store::BookNode;
using store::ChapterRef;
using store::SeriesNode;
using store::WorkspaceTree;

// Holds a full path, a book without chapters and a series without books, so the descent to first
// children can stop at either level. The delete cases reuse series[0], series[1] and books[1] by
// position, so reordering this tree changes what they test.
const WorkspaceTree kTree{
    "Saga",
    {
        SeriesNode{"First Series", "first", {BookNode{"Opening", "opening", {ChapterRef{"One", "one"}, ChapterRef{"Two", "two"}}},
                                             BookNode{"Empty Book", "empty-book", {}}}},
        SeriesNode{"Bare Series", "bare", {}},
    }};

TEST(NavigationTest, SelectingFollowsFirstChildren)
{
    struct Case
    {
        const char* name;
        Selection got;
        Selection want;
    };
    // Starts on the second chapter, so that a reset to the first chapter 'one' can be told from a
    // selection that was merely left alone.
    const Selection start{"first", "opening", "two"};
    const Case cases[] = {
        {"series selects first book and chapter", selectSeries(kTree, "first"), {"first", "opening", "one"}},
        {"the selected series again resets to its first chapter", selectSeries(kTree, start.seriesSlug),
         {"first", "opening", "one"}},
        {"series without books", selectSeries(kTree, "bare"), {"bare", "", ""}},
        {"book without chapters", selectBook(kTree, start, "empty-book"), {"first", "empty-book", ""}},
        {"the selected book again", selectBook(kTree, start, "opening"), {"first", "opening", "one"}},
        {"chapter", selectChapter(start, "one"), {"first", "opening", "one"}},
        {"first selection of a workspace", firstSelection(kTree), {"first", "opening", "one"}},
        {"first selection of an empty workspace", firstSelection(WorkspaceTree{}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(NavigationTest, DerivedTextsKeepTheirPlacesWhenNamesAreMissing)
{
    const Selection full{"first", "opening", "two"};
    EXPECT_EQ(breadcrumb(kTree, full), "First Series \u203A Opening \u203A Two");
    EXPECT_EQ(chapterKey(full), "first/opening/two");
    EXPECT_EQ(chapterName(kTree, full), "Two");
    EXPECT_EQ(bookList(kTree, full).size(), 2u);
    EXPECT_EQ(chapterList(kTree, full).size(), 2u);

    const Selection bare{"bare", "", ""};
    // Both separators stay when the book and chapter names are empty, hence the two adjacent
    // spaces between them.
    EXPECT_EQ(breadcrumb(kTree, bare), "Bare Series \u203A  \u203A ");
    EXPECT_EQ(chapterKey(bare), "bare//");
    EXPECT_TRUE(bookList(kTree, bare).empty());
    EXPECT_TRUE(chapterList(kTree, bare).empty());

    // The series slug is not in the tree, so the book and chapter names come out empty too,
    // although 'opening' and 'one' exist under another series.
    const Selection stale{"gone", "opening", "one"};
    EXPECT_EQ(breadcrumb(kTree, stale), " \u203A  \u203A ");
    EXPECT_EQ(chapterKey(Selection{}), "//");
}

TEST(NavigationTest, SelectionFollowsADelete)
{
    const auto chapters = [](std::initializer_list<const char*> slugs) {
        std::vector<ChapterRef> refs;
        for (const char* slug : slugs)
            refs.push_back({slug, slug});
        return WorkspaceTree{"W", {SeriesNode{"S", "s", {BookNode{"B", "b", refs}}}}};
    };
    struct Case
    {
        const char* name;
        WorkspaceTree before;
        WorkspaceTree after;
        Selection selected;
        DeleteRequest deleted;
        Selection want;
    };
    const auto chapter = [](const char* slug) { return DeleteRequest{ItemType::Chapter, slug, "s", "b", slug}; };
    // In the first row c2 holds the second place before the delete and c3 holds it afterwards, so
    // c3 is selected. In the second row nothing follows c3, so the choice falls back to c2.
    const Case cases[] = {
        {"selected middle chapter: the next one moves up", chapters({"c1", "c2", "c3"}), chapters({"c1", "c3"}),
         {"s", "b", "c2"}, chapter("c2"), {"s", "b", "c3"}},
        {"selected last chapter: the one before", chapters({"c1", "c2", "c3"}), chapters({"c1", "c2"}),
         {"s", "b", "c3"}, chapter("c3"), {"s", "b", "c2"}},
        {"only chapter: none left", chapters({"c1"}), chapters({}), {"s", "b", "c1"}, chapter("c1"), {"s", "b", ""}},
        {"unselected chapter: selection stays", chapters({"c1", "c2"}), chapters({"c2"}), {"s", "b", "c2"},
         chapter("c1"), {"s", "b", "c2"}},
        {"unselected series: selection stays", kTree, WorkspaceTree{"Saga", {kTree.series[0]}}, {"first", "opening", "two"},
         DeleteRequest{ItemType::Series, "bare", "", "", "Bare Series"}, {"first", "opening", "two"}},
        {"selected series: the next one with its first book and chapter", kTree,
         WorkspaceTree{"Saga", {kTree.series[1]}}, {"first", "opening", "two"},
         DeleteRequest{ItemType::Series, "first", "", "", "First Series"}, {"bare", "", ""}},
        {"last series: nothing selected", WorkspaceTree{"Saga", {kTree.series[1]}}, WorkspaceTree{"Saga", {}},
         {"bare", "", ""}, DeleteRequest{ItemType::Series, "bare", "", "", "Bare Series"}, {}},
        {"selected book: its successor and first chapter", kTree,
         WorkspaceTree{"Saga", {SeriesNode{"First Series", "first", {kTree.series[0].books[1]}}}},
         {"first", "opening", "two"}, DeleteRequest{ItemType::Book, "opening", "first", "", "Opening"},
         {"first", "empty-book", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The place has to come from the tree before the delete, since the deleted item is no
        // longer in the other one.
        const auto index = deletedItemIndex(c.before, c.selected, c.deleted);
        EXPECT_EQ(selectionAfterDelete(c.after, c.selected, c.deleted, index), c.want);
    }
}

} // namespace
} // namespace fenn::shell
