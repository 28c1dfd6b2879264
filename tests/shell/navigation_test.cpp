#include "shell/navigation.h"

#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

using store::BookNode;
using store::ChapterRef;
using store::SeriesNode;
using store::WorkspaceTree;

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
    EXPECT_EQ(breadcrumb(kTree, bare), "Bare Series \u203A  \u203A ");
    EXPECT_EQ(chapterKey(bare), "bare//");
    EXPECT_TRUE(bookList(kTree, bare).empty());
    EXPECT_TRUE(chapterList(kTree, bare).empty());

    const Selection stale{"gone", "opening", "one"};
    EXPECT_EQ(breadcrumb(kTree, stale), " \u203A  \u203A ");
    EXPECT_EQ(chapterKey(Selection{}), "//");
}

} // namespace
} // namespace fenn::shell
