/*
 * Tests the operations that add, rename, move and delete series, books and chapters, mostly by
 * comparing the whole tree as one line of text. Every test starts from the seeded workspace with
 * one series, one book and one chapter. Operations return the new tree, and tests also read the
 * database again or query positions directly, since the tree shows the order but not the numbers
 * behind it. Deleted rows stay in their tables until the Trash is emptied, which matters wherever
 * rows are counted.
 */
#include "store/schema.h"
#include "store/structure_ops.h"
#include "store/trash.h"
#include "store/workspace_tree_ops.h"
#include "store_fixture.h"

#include <functional>

namespace fenn::store {
namespace {

using nlohmann::json;

// In the form outline() writes, with slugs in round brackets and children in square ones.
constexpr const char* kSeeded =
    "New Workspace: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]]";

class StructureOpsTest : public StoreFixture
{
protected:
    // Reads the tree from the database again, so it shows what was stored and not what an
    // operation returned.
    std::string tree() { return outline(ok(loadWorkspaceTree(store))); }

    // Three chapters "One", "Two", "Three" in series-1/book-1 (the seeded chapter removed for
    // good, so that the book's rows are those three).
    void threeChapters()
    {
        for (const char* name : {"One", "Two", "Three"})
            ok(addChapter(store, "series-1", "book-1", name));
        // The new chapters stand at 1, 2 and 3 behind the seeded one, and removing that one closes
        // the gap to 0, 1 and 2.
        ok(deleteChapter(store, "series-1", "book-1", "chapter-1"));
        // Without this the seeded chapter's row would stay in the table and turn up in queries
        // that do not filter out the Trash.
        ok(emptyTrash(store));
    }
};

TEST_F(StructureOpsTest, InitSeedsANewFileAndNeverReseeds)
{
    EXPECT_EQ(tree(), kSeeded);
    EXPECT_EQ(query("SELECT content FROM chapters"), (SqlRows{{json("null")}}));

    EXPECT_EQ(outline(ok(initWorkspace(store, path))), kSeeded) << "opening again adds nothing";
    ok(deleteSeries(store, "series-1"));
    // An empty tree is not taken for a new file.
    EXPECT_EQ(outline(ok(initWorkspace(store, path))), "New Workspace: ");
    EXPECT_EQ(count("series"), 1) << "the deleted series waits in the Trash; none is seeded";
}

TEST_F(StructureOpsTest, TreeReadFoldsEveryShape)
{
    // A series without books, a book without chapters and a chapter with an empty name.
    run("INSERT INTO series (name, slug, position) VALUES ('Bare', 'bare', 1)");
    // A new book comes with a first chapter, so an empty one has to be made by deleting that
    // chapter afterwards.
    ok(addBook(store, "series-1", "Empty"));
    // Both books have a chapter-1, hence the condition on the book. The rename below has no such
    // condition and hits a single row only because this delete ran first.
    run("DELETE FROM chapters WHERE slug = 'chapter-1' AND book_id = "
        "(SELECT id FROM books WHERE slug = 'empty')");
    run("UPDATE chapters SET name = '' WHERE slug = 'chapter-1'");
    // The chapter without a name shows as a space before its slug, and the empty book as an empty
    // pair of brackets.
    EXPECT_EQ(tree(), "New Workspace: Series 1 (series-1) [Book 1 (book-1) [ (chapter-1)], "
                      "Empty (empty) []], Bare (bare) []");

    // A file with the schema but no workspace row reads as the empty tree.
    ASSERT_TRUE(openWorkspaceDatabase(store, dir.path("bare.fenn")).has_value());
    // The store now works on bare.fenn, not on the seeded file.
    EXPECT_EQ(ok(loadWorkspaceTree(store)), WorkspaceTree{});
}

TEST_F(StructureOpsTest, AddedItemsGetTrimmedNamesUniqueSlugsAndTheNextPosition)
{
    struct Case
    {
        const char* name;
        std::function<Result<WorkspaceTree>()> add;
        std::function<std::string(const WorkspaceTree&)> added; // "name (slug)" of the new item
        std::string expected;
    };
    // Includes the first book and chapter, because a new series must arrive with both. The at()
    // calls throw if either is missing.
    const auto lastSeries = [](const WorkspaceTree& t) {
        const auto& s = t.series.back();
        return s.name + " (" + s.slug + ") " + s.books.at(0).slug + "/" +
               s.books.at(0).chapters.at(0).slug;
    };
    const auto lastBook = [](const WorkspaceTree& t) {
        const auto& b = t.series.at(0).books.back();
        return b.name + " (" + b.slug + ") " + b.chapters.at(0).name;
    };
    const auto lastChapter = [](const WorkspaceTree& t) {
        const auto& c = t.series.at(0).books.at(0).chapters.back();
        return c.name + " (" + c.slug + ")";
    };
    // The order matters, as each case adds to the tree the earlier ones left. "Series 1" is taken,
    // so the slugs run series-1-2, then series-1-3. "CHAPTER \t 1 !" becomes chapter-1, which is
    // taken too, and ends as chapter-1-2, while the name keeps its inner tab. A name of spaces is
    // trimmed to nothing and gets untitled, so the emoji name, which yields no slug either, gets
    // untitled-2. Letters of another script are kept and lowercased.
    const Case cases[] = {
        {"series colliding with series-1", [&] { return addSeries(store, "Series 1"); }, lastSeries,
         "Series 1 (series-1-2) book-1/chapter-1"},
        {"and once more", [&] { return addSeries(store, "Series 1"); }, lastSeries,
         "Series 1 (series-1-3) book-1/chapter-1"},
        {"chapter with surrounding spaces",
         [&] { return addChapter(store, "series-1", "book-1", "  Prologue  "); }, lastChapter,
         "Prologue (prologue)"},
        {"chapter colliding only after slugify",
         [&] { return addChapter(store, "series-1", "book-1", "CHAPTER \t 1 !"); }, lastChapter,
         "CHAPTER \t 1 ! (chapter-1-2)"},
        {"book of only spaces", [&] { return addBook(store, "series-1", "    "); }, lastBook,
         " (untitled) Chapter 1"},
        {"book of only emoji", [&] { return addBook(store, "series-1", "\U0001F4DA\U0001F4D6"); },
         lastBook, "\U0001F4DA\U0001F4D6 (untitled-2) Chapter 1"},
        {"book in another script",
         [&] { return addBook(store, "series-1", "\u041a\u043d\u0438\u0433\u0430"); }, lastBook,
         "\u041a\u043d\u0438\u0433\u0430 (\u043a\u043d\u0438\u0433\u0430) Chapter 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.added(ok(c.add())), c.expected);
    }
    // Read in order of id, which is the order of insertion, so each item must have been given the
    // position after the last.
    EXPECT_EQ(query("SELECT group_concat(position) FROM (SELECT position FROM series ORDER BY id)"),
              (SqlRows{{json("0,1,2")}}));
    // Series 1 has the seeded book and the three from the cases, hence 0 to 3.
    EXPECT_EQ(query("SELECT group_concat(position) FROM (SELECT position FROM books "
                    "WHERE series_id = 1 ORDER BY id)"),
              (SqlRows{{json("0,1,2,3")}}));
    EXPECT_EQ(query("SELECT group_concat(position) FROM (SELECT position FROM chapters "
                    "WHERE book_id = 1 ORDER BY id)"),
              (SqlRows{{json("0,1,2")}}));
}

TEST_F(StructureOpsTest, VeryLongNamesAreStoredWhole)
{
    const std::string name(10000, 'n');
    const auto tree = ok(addSeries(store, name));
    EXPECT_EQ(tree.series.back().name, name);
    // The slug is not shortened either; a name of plain lowercase letters is its own slug.
    EXPECT_EQ(tree.series.back().slug, name);
    EXPECT_EQ(ok(renameChapter(store, "series-1", "book-1", "chapter-1", name))
                  .series.at(0)
                  .books.at(0)
                  .chapters.at(0)
                  .name,
              name);
}

TEST_F(StructureOpsTest, AMissingParentFailsBeforeAnythingChanges)
{
    struct Case
    {
        const char* name;
        std::function<Result<WorkspaceTree>()> op;
        std::string error;
    };
    // Containers are checked from the outside in, so a missing series is reported before the book
    // is looked at. deleteSeries and deleteBook fail in the same way when the item itself is
    // missing, unlike deleteChapter, which the next test covers.
    const Case cases[] = {
        {"addBook", [&] { return addBook(store, "gone", "B"); }, "series 'gone' not found"},
        {"addChapter", [&] { return addChapter(store, "series-1", "gone", "C"); },
         "book 'gone' not found"},
        {"renameBook", [&] { return renameBook(store, "gone", "book-1", "B"); },
         "series 'gone' not found"},
        {"renameChapter",
         [&] { return renameChapter(store, "series-1", "gone", "chapter-1", "C"); },
         "book 'gone' not found"},
        {"deleteSeries", [&] { return deleteSeries(store, "gone"); }, "series 'gone' not found"},
        {"deleteBook", [&] { return deleteBook(store, "series-1", "gone"); },
         "book 'gone' not found"},
        {"deleteChapter", [&] { return deleteChapter(store, "gone", "book-1", "chapter-1"); },
         "series 'gone' not found"},
        {"moveBook", [&] { return moveBook(store, "gone", "book-1", 1); },
         "series 'gone' not found"},
        {"moveChapter", [&] { return moveChapter(store, "series-1", "gone", "chapter-1", 1); },
         "book 'gone' not found"},
        {"a slug of another script", [&] { return addBook(store, "\u00fcber", "B"); },
         "series '\u00fcber' not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.op();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().message, c.error);
        // Compared after each case, so a partial write is pinned on the operation that made it.
        EXPECT_EQ(tree(), kSeeded);
    }
    EXPECT_EQ(seriesIdBySlug(store, "x").error().message, "series 'x' not found");
    // Needs the id of the series because a book's slug is unique only within its series.
    EXPECT_EQ(bookIdBySlug(store, ok(seriesIdBySlug(store, "series-1")), "x").error().message,
              "book 'x' not found");
}

TEST_F(StructureOpsTest, ItemSlugsThatMatchNothingAreNotErrors)
{
    // The containers exist here and only the item is missing: the call succeeds and returns the
    // tree as it was. Callers cannot tell from the result that nothing matched.
    const std::function<Result<WorkspaceTree>()> ops[] = {
        [&] { return renameSeries(store, "gone", "S"); },
        [&] { return renameBook(store, "series-1", "gone", "B"); },
        [&] { return renameChapter(store, "series-1", "book-1", "gone", "C"); },
        [&] { return deleteChapter(store, "series-1", "book-1", "gone"); },
        [&] { return moveSeries(store, "gone", 1); },
        [&] { return moveBook(store, "series-1", "gone", -1); },
        [&] { return moveChapter(store, "series-1", "book-1", "gone", 1); },
    };
    for (std::size_t i = 0; i < std::size(ops); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outline(ok(ops[i]())), kSeeded);
    }
}

TEST_F(StructureOpsTest, RenamesChangeOnlyTheName)
{
    // The key contains the slug, so it still finds its series only as long as a rename leaves the
    // slug alone.
    run("INSERT INTO metadata (key, value) VALUES ('export-metadata:series:series-1', '{}')");
    EXPECT_EQ(outline(ok(renameSeries(store, "series-1", "  Saga  "))),
              "New Workspace: Saga (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1)]]");
    ok(renameBook(store, "series-1", "book-1", "Tome"));
    ok(renameChapter(store, "series-1", "book-1", "chapter-1", "Start"));
    // Tabs and line breaks at the ends are trimmed as well as spaces.
    EXPECT_EQ(outline(ok(renameWorkspace(store, "\tMine\n"))),
              "Mine: Saga (series-1) [Tome (book-1) [Start (chapter-1)]]");
    EXPECT_EQ(query("SELECT value FROM metadata WHERE key = 'export-metadata:series:series-1'"),
              (SqlRows{{json("{}")}}));
}

TEST_F(StructureOpsTest, MovesSwapNeighboursAndStopAtTheEnds)
{
    threeChapters();
    // Puts a space after every name, the last included, hence the trailing space in the expected
    // texts.
    const auto order = [&](Result<WorkspaceTree> result) {
        const auto tree = ok(std::move(result));
        std::string names;
        for (const auto& chapter : tree.series.at(0).books.at(0).chapters)
            names += chapter.name + " ";
        return names;
    };
    // Moving the first chapter up, or the last one down, changes nothing and is not an error.
    EXPECT_EQ(order(moveChapter(store, "series-1", "book-1", "one", -1)), "One Two Three ");
    EXPECT_EQ(order(moveChapter(store, "series-1", "book-1", "one", +1)), "Two One Three ");
    EXPECT_EQ(order(moveChapter(store, "series-1", "book-1", "three", +1)), "Two One Three ");
    EXPECT_EQ(order(moveChapter(store, "series-1", "book-1", "three", -1)), "Two Three One ");

    ok(addSeries(store, "Second"));
    EXPECT_EQ(ok(moveSeries(store, "second", -1)).series.at(0).slug, "second");
    ok(addBook(store, "series-1", "Sequel"));
    // The series moved before it is now first, so series-1 is at index 1.
    EXPECT_EQ(ok(moveBook(store, "series-1", "sequel", -1)).series.at(1).books.at(0).slug,
              "sequel");
}

// A delete takes the item out of the tree and closes the gap; its rows, children and snapshots
// wait in the Trash.
TEST_F(StructureOpsTest, DeletesMoveToTheTrashAndCloseTheGap)
{
    // Trashed rows stay in the same table with the others, so they are filtered out here. A
    // condition of "1" takes every row.
    const auto positions = [&](ItemKind kind, const std::string& where) {
        return query(std::string("SELECT slug, position FROM ") + tableOf(kind) + " WHERE " +
                     where + " AND " + notInTrash(kind) + " ORDER BY position");
    };
    threeChapters();
    ok(addBook(store, "series-1", "Middle"));
    ok(addBook(store, "series-1", "Last"));
    // One snapshot for each chapter there is now: three in book-1 and the first chapter of each
    // new book, five in all.
    run("INSERT INTO chapter_history (chapter_id, content) SELECT id, content FROM chapters");
    ok(deleteBook(store, "series-1", "middle"));
    // The book called Last moves from position 2 to 1.
    EXPECT_EQ(positions(ItemKind::Book, "1"),
              (SqlRows{{json("book-1"), json(0)}, {json("last"), json(1)}}));

    ok(deleteChapter(store, "series-1", "book-1", "one"));
    // Two goes from 1 to 0 and Three from 2 to 1.
    EXPECT_EQ(positions(ItemKind::Chapter, "book_id = 1"),
              (SqlRows{{json("two"), json(0)}, {json("three"), json(1)}}));

    ok(addSeries(store, "Other"));
    EXPECT_EQ(outline(ok(deleteSeries(store, "series-1"))),
              "New Workspace: Other (other) [Book 1 (book-1) [Chapter 1 (chapter-1)]]");
    EXPECT_EQ(positions(ItemKind::Series, "1"), (SqlRows{{json("other"), json(0)}}));
    EXPECT_EQ(count("chapter_history"), 5) << "snapshots wait in the Trash with their chapters";
    // One entry for each delete: Middle, One and the series. What lies inside a deleted item gets
    // no entry of its own.
    EXPECT_EQ(count("trash"), 3);
    EXPECT_EQ(outline(ok(deleteSeries(store, "other"))), "New Workspace: ");
    ok(emptyTrash(store));
    EXPECT_EQ(count("chapter_history"), 0) << "emptying the Trash takes them";
    for (const char* table : {"series", "books", "chapters", "trash"})
        EXPECT_EQ(count(table), 0) << table;
}

// A failure in the middle of an operation undoes its earlier statements: no series without its
// first book, no gap in the positions.
TEST_F(StructureOpsTest, AFailedStatementUndoesTheWholeOperation)
{
    threeChapters();
    const std::string before = tree();
    struct Case
    {
        const char* name;
        const char* trigger;
        std::function<Result<WorkspaceTree>()> op;
    };
    // Each trigger lets an operation begin and stops it part way. Deleting One moves Two to 0 and
    // Three to 1, and the trigger refuses the 1. Moving One down swaps it with Two, and the
    // trigger refuses the 0 that Two should get. For addSeries the series comes before its first
    // book, so a row would be left over without a rollback.
    const Case cases[] = {
        {"addSeries failing at its first book",
         "BEFORE INSERT ON books BEGIN SELECT RAISE(ABORT, 'injected'); END",
         [&] { return addSeries(store, "New"); }},
        {"deleteChapter failing while renumbering",
         "BEFORE UPDATE OF position ON chapters WHEN NEW.position = 1 "
         "BEGIN SELECT RAISE(ABORT, 'injected'); END",
         [&] { return deleteChapter(store, "series-1", "book-1", "one"); }},
        {"moveChapter failing at its second update",
         "BEFORE UPDATE OF position ON chapters WHEN NEW.position = 0 "
         "BEGIN SELECT RAISE(ABORT, 'injected'); END",
         [&] { return moveChapter(store, "series-1", "book-1", "one", +1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(std::string("CREATE TRIGGER injected ") + c.trigger);
        auto result = c.op();
        ASSERT_FALSE(result.has_value());
        // RAISE supplies the whole message; nothing is added to it on the way out.
        EXPECT_EQ(result.error().message, "injected");
        // Dropped in each round, since the next one reuses the name and its operation must not
        // meet the old trigger.
        run("DROP TRIGGER injected");
        EXPECT_EQ(tree(), before);
        // The tree would look the same with a gap in the numbers, so the positions themselves are
        // checked. They are exactly three because threeChapters emptied the Trash.
        EXPECT_EQ(query("SELECT group_concat(position) FROM (SELECT position FROM chapters "
                        "WHERE book_id = 1 ORDER BY position)"),
                  (SqlRows{{json("0,1,2")}}));
    }
    // Two series are the seeded one and After, so nothing of the failed "New" remains.
    EXPECT_EQ(ok(addSeries(store, "After")).series.size(), 2u) << "no transaction was left open";
}

} // namespace
} // namespace fenn::store
