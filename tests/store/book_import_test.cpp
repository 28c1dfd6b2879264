/*
 * Checks that a whole book with its chapters goes into the store as one step, into an existing
 * series or a new one. The tests compare text outlines of the workspace tree, which show names,
 * slugs and order together. A failure at any tested point must leave that outline as it was.
 */
#include "store/book_import.h"
#include "store/chapter_content.h"
#include "store/workspace_tree_ops.h"
#include "store_fixture.h"

namespace fenn::store {
namespace {

class BookImportTest : public StoreFixture
{
protected:
    std::string tree() { return outline(ok(loadWorkspaceTree(store))); }

    // The first two names are equal once trimmed, so the second chapter must get the slug storm-2.
    // The contents differ to show that each stays with its own chapter.
    const std::vector<FilledChapter> chapters{
        {" Storm ", R"({"root":1})"}, {"Storm", R"({"root":2})"}, {"Calm", "null"}};
};

TEST_F(BookImportTest, AddsTheWholeBookToASeriesOrANewOne)
{
    const AddedBook added = ok(addFilledBook(store, {"series-1", {}}, " Book 1 ", chapters));
    EXPECT_EQ(outline(added.tree),
              "New Workspace: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)], "
              "Book 1 (book-1-2) [Storm (storm), Storm (storm-2), Calm (calm)]]");
    EXPECT_EQ(added.seriesSlug, "series-1");
    EXPECT_EQ(added.bookSlug, "book-1-2");
    EXPECT_EQ(ok(loadChapter(store, "series-1", "book-1-2", "storm-2")).content, R"({"root":2})");

    // The new series takes a name already in use, so its slug gets a suffix: series-1-2.
    const AddedBook inNew = ok(addFilledBook(store, {{}, "Series 1"}, "Draft", {{"One", "null"}}));
    EXPECT_EQ(inNew.seriesSlug, "series-1-2");
    EXPECT_EQ(inNew.bookSlug, "draft");
    // The new series is appended at the end, so cutting off the earlier outline's length leaves
    // just what this import added.
    EXPECT_EQ(outline(inNew.tree).substr(outline(added.tree).size()),
              ", Series 1 (series-1-2) [Draft (draft) [One (one)]]")
        << "a new series holds the imported book only";
}

TEST_F(BookImportTest, AFailurePartWayWritesNothing)
{
    const std::string before = tree();
    const auto missing = addFilledBook(store, {"nowhere", {}}, "Book", chapters);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "series 'nowhere' not found");

    // The third chapter's insert fails after the series, the book and two chapters went in.
    run("CREATE TRIGGER refuse BEFORE INSERT ON chapters WHEN NEW.name = 'Calm' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const auto failed = addFilledBook(store, {{}, "New"}, "Book", chapters);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "disk full");
    EXPECT_EQ(tree(), before);
    // Just the chapter from the start remains: the two inserted before the failure were rolled
    // back.
    EXPECT_EQ(count("chapters"), 1);
}

} // namespace
} // namespace fenn::store
