/*
 * Exercises the Trash of a workspace on a real database file: series, books and chapters are moved
 * out of the tree, restored or deleted for good, and the tree, the Trash list and the stored rows
 * are compared with what is expected. The fixture builds the same sample workspace before each
 * test, and the helpers turn tree and Trash into plain strings and id lists. A move yields an
 * entry id, which later restores and deletions take, so the order of the moves decides the list.
 * Cases in a table share one workspace, so each must leave it as it found it.
 */
#include "host/database.h"
#include "store/book_import.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/metadata.h"
#include "store/structure_ops.h"
#include "store/trash.h"
#include "store/word_targets.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "store/writing_record.h"
#include "store_fixture.h"

#include <functional>

namespace fenn::store {
namespace {

using nlohmann::json;

// Written as outline() prints a tree: the name, the slug in parentheses, then the children in
// brackets in their order. A comparison with it therefore checks names, slugs, nesting and sibling
// order at once, but not contents or records.
constexpr const char* kSample =
    "New Workspace: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1), Two (two), "
    "Three (three)], Book 2 (book-2) [Chapter 1 (chapter-1)]], Series 2 (series-2) [Book 1 "
    "(book-1) [Chapter 1 (chapter-1)]]";

class TrashTest : public StoreFixture
{
protected:
    // kSample; "Two" has a snapshot, a kept count of 200 and a target of 500.
    void SetUp() override
    {
        // The base must run first: the calls below add to the series-1 and book-1 it leaves
        // behind. They also rely on the slugs made from the names, such as "two" for "Two".
        StoreFixture::SetUp();
        ok(addChapter(store, "series-1", "book-1", "Two"));
        ok(addChapter(store, "series-1", "book-1", "Three"));
        ok(addBook(store, "series-1", "Book 2"));
        ok(addSeries(store, "Series 2"));
        ok(snapshotChapter(store, "series-1", "book-1", "two"));
        ok(keepChapterWordCounts(store, {{"series-1/book-1/two", {200}}}));
        ok(setWordTarget(store, "series-1/book-1/two", 500));
        // A fatal failure in SetUp keeps the test body from running, so no test starts from a
        // workspace that differs from the sample. It also shows that a new book and a new series
        // arrive with a first chapter, which was not added here.
        ASSERT_EQ(tree(), kSample);
    }

    std::string tree() { return outline(ok(loadWorkspaceTree(store))); }

    // Moves one item and returns the id of its entry. The parts of the address below the kind stay
    // empty, so a series needs only its slug. The check is a non-fatal one because gtest's fatal
    // ones work only in functions returning void; a missing id becomes 0.
    std::int64_t trash(ItemKind kind, const std::string& series, const std::string& book = {},
                       const std::string& chapter = {})
    {
        const auto moved = ok(moveToTrash(store, {kind, series, book, chapter}));
        EXPECT_TRUE(moved.trashId.has_value());
        return moved.trashId.value_or(0);
    }

    // Keeps the order of listTrash, so that comparing the result checks the order of the entries
    // as well as which ones are there.
    std::vector<std::int64_t> trashIds()
    {
        std::vector<std::int64_t> ids;
        for (const TrashEntry& entry : ok(listTrash(store)))
            ids.push_back(entry.id);
        return ids;
    }

    // Joins the names in book order, as in "Chapter 1, Three". A book without visible chapters
    // gives an empty string, also when the book itself is in the Trash, since loading its chapters
    // is no error.
    std::string chapterNames(const std::string& series, const std::string& book)
    {
        std::string names;
        for (const ChapterRecord& chapter : ok(loadBookChapters(store, series, book)))
            names += (names.empty() ? "" : ", ") + chapter.name;
        return names;
    }
};

TEST_F(TrashTest, EachKindLeavesTheTreeAndComesBackWhereItWasWithAllItHolds)
{
    // Text that cannot be read goes and comes back as it is.
    run("UPDATE chapters SET content = 'not json{' WHERE slug = 'two'");
    struct Case
    {
        const char* name;
        ItemAddress item;
        const char* without;
        const char* where; // series and book names of the entry
    };
    // The three items enclose one another: chapter "two" lies in book-1, which lies in series-1.
    // Each is first or in the middle among its siblings, so a restore that only appended it would
    // give another outline than the sample. The entry names just the parents, hence "Series 1 > "
    // for a book and " > " for a series.
    const Case cases[] = {
        {"a chapter in the middle",
         {ItemKind::Chapter, "series-1", "book-1", "two"},
         "New Workspace: Series 1 (series-1) [Book 1 (book-1) [Chapter 1 (chapter-1), Three "
         "(three)], Book 2 (book-2) [Chapter 1 (chapter-1)]], Series 2 (series-2) [Book 1 "
         "(book-1) [Chapter 1 (chapter-1)]]",
         "Series 1 > Book 1"},
        {"the first book",
         {ItemKind::Book, "series-1", "book-1", ""},
         "New Workspace: Series 1 (series-1) [Book 2 (book-2) [Chapter 1 (chapter-1)]], Series 2 "
         "(series-2) [Book 1 (book-1) [Chapter 1 (chapter-1)]]",
         "Series 1 > "},
        {"the first series",
         {ItemKind::Series, "series-1", "", ""},
         "New Workspace: Series 2 (series-2) [Book 1 (book-1) [Chapter 1 (chapter-1)]]",
         " > "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto moved = ok(moveToTrash(store, c.item));
        EXPECT_EQ(outline(moved.tree), c.without);
        const auto entries = ok(listTrash(store));
        // Fatal, because the next lines index the first entry. Exactly one is expected for a
        // series too: its books and chapters get no entries of their own.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].id, moved.trashId);
        EXPECT_EQ(entries[0].item, c.item);
        EXPECT_EQ(entries[0].seriesName + " > " + entries[0].bookName, c.where);
        EXPECT_FALSE(entries[0].deletedAt.empty());

        const auto restored = ok(restoreFromTrash(store, entries[0].id));
        // Also the starting point of the next case, which moves an item out of this same
        // workspace.
        EXPECT_EQ(outline(restored.tree), kSample);
        EXPECT_EQ(restored.item, c.item);
        EXPECT_EQ(ok(trashCount(store)), 0);
        // The snapshot, the text, the kept count and the target all belong to "two", which went
        // along in each case, by itself or inside its book or series. So the same four checks
        // serve for all three kinds.
        EXPECT_EQ(ok(listChapterSnapshots(store, "series-1", "book-1", "two")).size(), 1u);
        EXPECT_EQ(ok(loadChapter(store, "series-1", "book-1", "two")).content, "not json{");
        EXPECT_EQ(ok(loadChapterWordCounts(store)).at("series-1/book-1/two").words, 200);
        EXPECT_EQ(ok(loadWordTargets(store)).at("series-1/book-1/two"), 500);
    }
}

TEST_F(TrashTest, ListedNewestFirstAndRestorableAfterReopening)
{
    const auto two = trash(ItemKind::Chapter, "series-1", "book-1", "two");
    const auto book = trash(ItemKind::Book, "series-1", "book-2");
    const auto series = trash(ItemKind::Series, "series-2");
    EXPECT_EQ(trashIds(), (std::vector{series, book, two}));

    // Closing and opening the file again leaves only what was stored, so the ids and their order
    // cannot come from memory.
    ASSERT_TRUE(database.close().has_value());
    ASSERT_TRUE(openWorkspace(store, path).has_value());
    EXPECT_EQ(trashIds(), (std::vector{series, book, two}));
    EXPECT_EQ(ok(trashCount(store)), 3);
    // Neither the order of the moves nor its reverse. The three items have different parents, so
    // putting one back does not shift the position of another.
    for (const auto id : {book, two, series})
        ok(restoreFromTrash(store, id));
    EXPECT_EQ(tree(), kSample);
}

// The readers of the tree (exports, search, the editor's loads and saves, renames, moves) see
// nothing of what is in the Trash.
TEST_F(TrashTest, NothingInTheTrashIsReadOrWritten)
{
    trash(ItemKind::Chapter, "series-1", "book-1", "two");
    EXPECT_EQ(loadChapter(store, "series-1", "book-1", "two").error().message, "chapter 'two' not found");
    EXPECT_EQ(chapterNames("series-1", "book-1"), "Chapter 1, Three");
    // Saving and renaming a chapter in the Trash succeed without effect, while loading it and
    // taking a snapshot report it as not found. The query below reads the row directly to show
    // that both name and content are unchanged.
    ok(saveChapterContent(store, "series-1", "book-1", "two", R"({"root":1})"));
    ok(renameChapter(store, "series-1", "book-1", "two", "Renamed"));
    EXPECT_EQ(query("SELECT name, content FROM chapters WHERE slug = 'two'"),
              (SqlRows{{json("Two"), json("null")}}));
    // One step up takes Three past Chapter 1, its nearest visible sibling. If the row of "two"
    // still counted, the step would be spent on it and the visible order would stay the same.
    ok(moveChapter(store, "series-1", "book-1", "three", -1));
    EXPECT_EQ(chapterNames("series-1", "book-1"), "Three, Chapter 1");
    EXPECT_EQ(snapshotChapter(store, "series-1", "book-1", "two").error().message,
              "chapter 'two' not found");

    trash(ItemKind::Book, "series-1", "book-2");
    trash(ItemKind::Series, "series-2");
    // The chapters of these two books have no Trash entries of their own; they are hidden because
    // a book or series above them is in the Trash.
    EXPECT_EQ(chapterNames("series-1", "book-2"), "");
    EXPECT_EQ(chapterNames("series-2", "book-1"), "");
    EXPECT_EQ(addChapter(store, "series-1", "book-2", "C").error().message, "book 'book-2' not found");
    EXPECT_EQ(addBook(store, "series-2", "B").error().message, "series 'series-2' not found");
    std::vector<std::string> seen;
    // Five chapters are stored, but only two are visited, in the order the move above gave them.
    // "two" is in the Trash itself, and the chapters of book-2 and series-2 are left out through
    // their parents.
    ok(forEachChapter(store, {}, {}, [&](WorkspaceChapterRecord& chapter) -> VoidResult {
        seen.push_back(chapter.bookSlug + "/" + chapter.chapterSlug);
        return {};
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"book-1/three", "book-1/chapter-1"}));
}

// A trashed item keeps its slug, so that it comes back under it; a new sibling takes the next.
// Its old position holds as far as the siblings now reach.
TEST_F(TrashTest, SlugsWaitWithTheirItemsAndPositionsHoldAsFarAsTheyCan)
{
    const auto two = trash(ItemKind::Chapter, "series-1", "book-1", "two");
    ok(addChapter(store, "series-1", "book-1", "Two"));
    // The stored slug "two" is taken although its chapter is not in the tree, so the newcomer
    // becomes "two-2". Its position is 2, after Chapter 1 at 0 and Three at 1, which moved up when
    // "two" left.
    EXPECT_EQ(query("SELECT slug, position FROM chapters WHERE name = 'Two' AND slug != 'two'"),
              (SqlRows{{json("two-2"), json(2)}}));
    // "two" returns to position 1 and pushes Three to 2 and the newcomer to 3.
    ok(restoreFromTrash(store, two));
    EXPECT_EQ(chapterNames("series-1", "book-1"), "Chapter 1, Two, Three, Two");

    ok(deleteChapter(store, "series-1", "book-1", "two-2"));
    ok(emptyTrash(store));
    // The book holds Chapter 1, Two and Three again. Three leaves from position 2 and Chapter 1
    // from 0, so only Two remains, now at 0.
    const auto three = trash(ItemKind::Chapter, "series-1", "book-1", "three");
    const auto first = trash(ItemKind::Chapter, "series-1", "book-1", "chapter-1");
    // Position 2 is out of reach with one sibling left, so Three goes to 1, right after Two.
    ok(restoreFromTrash(store, three));
    EXPECT_EQ(chapterNames("series-1", "book-1"), "Two, Three") << "last, of fewer";
    // Position 0 can be had, so Chapter 1 goes in front and the other two move down, which gives
    // the sample order again.
    ok(restoreFromTrash(store, first));
    EXPECT_EQ(tree(), kSample);
}

// A new item goes last among the siblings in the tree, those in the Trash not counted, whichever
// way it is made (added, or imported with its chapters).
TEST_F(TrashTest, NewItemsTakeTheirPlaceAmongTheSiblingsInTheTree)
{
    // With series-1 gone, series-2 is at position 0, so the next two series belong at 1 and 2. The
    // import below makes its own series, "Imported", since it is given a name and an empty slug.
    const auto first = trash(ItemKind::Series, "series-1");
    ok(addSeries(store, "Third"));
    ok(addFilledBook(store, {"", "Imported"}, "Draft", {{"One", "null"}}));
    EXPECT_EQ(query("SELECT group_concat(slug) FROM (SELECT slug FROM series WHERE " +
                    notInTrash(ItemKind::Series) + " ORDER BY position)"),
              (SqlRows{{json("series-2,third,imported")}}));
    // Returning to position 0 shifts the three others by one. In the result each slug is followed
    // directly by its position: "series-10" is series-1 at 0 and "series-21" is series-2 at 1. No
    // Trash condition is needed here, as the Trash is empty.
    ok(restoreFromTrash(store, first));
    EXPECT_EQ(query("SELECT group_concat(slug || position) FROM (SELECT slug, position FROM "
                    "series ORDER BY position)"),
              (SqlRows{{json("series-10,series-21,third2,imported3")}}));
}

TEST_F(TrashTest, ATrashedParentComesBackFirstUnlessTheCallerChoosesWhere)
{
    // With its book, and with its series.
    for (const ItemKind parent : {ItemKind::Book, ItemKind::Series}) {
        // The chapter goes before its parent, so there are two entries. Restoring the chapter
        // alone must bring back the parent too, and use up both entries.
        const auto two = trash(ItemKind::Chapter, "series-1", "book-1", "two");
        const auto above = trash(parent, "series-1", parent == ItemKind::Book ? "book-1" : "");
        ok(restoreFromTrash(store, two));
        EXPECT_EQ(tree(), kSample);
        EXPECT_EQ(ok(trashCount(store)), 0) << "the parent came back as a whole";
        static_cast<void>(above);
    }

    // Elsewhere: last in the chosen book, its records following it.
    const auto two = trash(ItemKind::Chapter, "series-1", "book-1", "two");
    trash(ItemKind::Book, "series-1", "book-1");
    // With a destination given, the chapter does not need its old book, which is in the Trash at
    // this point. The returned address is the new one; callers must use it instead of the address
    // the entry had.
    const auto moved = ok(restoreFromTrash(store, two, RestoreInto{"series-2", "book-1"}));
    EXPECT_EQ(moved.item, (ItemAddress{ItemKind::Chapter, "series-2", "book-1", "two"}));
    EXPECT_EQ(chapterNames("series-2", "book-1"), "Chapter 1, Two");
    // Targets are kept under the path of the item, so the key has to change with the move. The old
    // key must go as well, or the target would remain for a path that the chapter has left.
    EXPECT_EQ(ok(loadWordTargets(store)).at("series-2/book-1/two"), 500);
    EXPECT_FALSE(ok(loadWordTargets(store)).contains("series-1/book-1/two"));
    EXPECT_EQ(ok(listChapterSnapshots(store, "series-2", "book-1", "two")).size(), 1u);

    // A sibling there holds its slug: the next free one; a book goes with its export metadata.
    ok(setMetadata(store, "export-metadata:book:series-1/book-2", "{\"author\":\"A\"}"));
    // The destination already has a "chapter-1", so this one becomes "chapter-1-2". Its count is
    // stored only after it went to the Trash, under the old path, and must still follow it to the
    // new path and slug.
    const auto chapter = trash(ItemKind::Chapter, "series-1", "book-2", "chapter-1");
    ok(keepChapterWordCounts(store, {{"series-1/book-2/chapter-1", {7}}}));
    EXPECT_EQ(ok(restoreFromTrash(store, chapter, RestoreInto{"series-2", "book-1"})).item.chapter,
              "chapter-1-2");
    EXPECT_EQ(ok(loadChapterWordCounts(store)).at("series-2/book-1/chapter-1-2").words, 7);
    const auto book = trash(ItemKind::Book, "series-1", "book-2");
    // A book needs only a series, so the book part of the destination is empty. Series 2 has no
    // "book-2", so the slug is kept.
    EXPECT_EQ(ok(restoreFromTrash(store, book, RestoreInto{"series-2", ""})).item.book, "book-2");
    EXPECT_EQ(ok(getMetadata(store, "export-metadata:book:series-2/book-2")), "{\"author\":\"A\"}");
    EXPECT_EQ(ok(getMetadata(store, "export-metadata:book:series-1/book-2")), std::nullopt);
}

TEST_F(TrashTest, WhatCannotBeRestoredOrDeletedChangesNothing)
{
    const auto series = trash(ItemKind::Series, "series-2");
    const auto two = trash(ItemKind::Chapter, "series-1", "book-1", "two");
    const std::string before = tree();
    struct Case
    {
        const char* name;
        // Wraps operations with different result types; only success or the error matters here.
        std::function<VoidResult()> op;
        std::string error;
    };
    // The id and destination are captured by value because the returned function runs after this
    // call has ended and its parameters are gone.
    const auto restoring = [&](std::int64_t id, std::optional<RestoreInto> into) {
        return [&, id, into]() -> VoidResult {
            auto restored = restoreFromTrash(store, id, into);
            return restored ? VoidResult() : fail(restored.error());
        };
    };
    // The case with series-2 shows that a chosen destination is not fetched from the Trash, unlike
    // an item's own parent: the series counts as not found.
    const Case cases[] = {
        {"an id the Trash does not hold", restoring(99, std::nullopt),
         "nothing in the Trash has id 99"},
        {"deleting such an id", [&] { return deleteFromTrash(store, 99); },
         "nothing in the Trash has id 99"},
        {"into a book that is not there", restoring(two, RestoreInto{"series-1", "gone"}),
         "book 'gone' not found"},
        {"into a series in the Trash", restoring(two, RestoreInto{"series-2", "book-1"}),
         "series 'series-2' not found"},
        {"a series into anything", restoring(series, RestoreInto{"series-1", ""}),
         "a series goes back among the series, not into a series or book"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = c.op();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().message, c.error);
        EXPECT_EQ(tree(), before);
        // Newest first: "two" went to the Trash after series-2. A refused operation must neither
        // use up an entry nor reorder the list.
        EXPECT_EQ(trashIds(), (std::vector{two, series}));
    }
}

// Deleting for good takes the entry's rows and everything inside them, also what was moved to
// the Trash from inside it before, with their snapshots and records.
TEST_F(TrashTest, DeletingForGoodTakesEverythingInsideTheEntry)
{
    const auto two = trash(ItemKind::Chapter, "series-1", "book-1", "two");
    const auto book = trash(ItemKind::Book, "series-1", "book-1");
    const auto other = trash(ItemKind::Chapter, "series-2", "book-1", "chapter-1");
    // Four of the five chapters: the three of series-1/book-1, whether moved alone or with the
    // book, and the one of series-2.
    const auto chapters = ok(trashedChapters(store));
    ASSERT_EQ(chapters.size(), 4u);
    // Lists the paths of the chapters that an entry holds. The mark " (own)" is for a chapter that
    // lies inside the entry but was moved by an entry of its own, as "two" was before its book.
    const auto held = [&](std::int64_t entry) {
        std::string paths;
        for (const TrashedChapter& chapter : chapters)
            if (chapter.heldBy(entry))
                paths += chapter.chapter.path + (chapter.entry() == entry ? "" : " (own)") + " ";
        return paths;
    };
    EXPECT_EQ(held(book), "series-1/book-1/chapter-1 series-1/book-1/two (own) "
                          "series-1/book-1/three ");
    EXPECT_EQ(held(two), "series-1/book-1/two ");

    // Deletes the three chapters of book-1 and with them the separate entry for "two". Of five
    // chapters two are left: the one in book-2 and the one still in the Trash. The only snapshot
    // belonged to "two", so the history is empty.
    ok(deleteFromTrash(store, book));
    EXPECT_EQ(trashIds(), std::vector{other});
    EXPECT_EQ(count("chapters"), 2);
    EXPECT_EQ(count("chapter_history"), 0);
    EXPECT_FALSE(ok(loadWordTargets(store)).contains("series-1/book-1/two"));
    ok(emptyTrash(store));
    // Only the chapter of series-2/book-1 was in the Trash, so its book stays in the tree with no
    // chapters.
    EXPECT_EQ(tree(), "New Workspace: Series 1 (series-1) [Book 2 (book-2) [Chapter 1 "
                      "(chapter-1)]], Series 2 (series-2) [Book 1 (book-1) []]");
    EXPECT_EQ(count("trash"), 0);
    EXPECT_EQ(count("chapters"), 1);
}

// Nothing is half moved: a failure injected after the first statement of a move, a restore, a
// delete for good or an emptying leaves the tree, the Trash and what they hold as they were.
TEST_F(TrashTest, AFailurePartWayLeavesTreeAndTrashAsTheyWere)
{
    const auto two = trash(ItemKind::Chapter, "series-1", "book-1", "two");
    const auto inBook = trash(ItemKind::Chapter, "series-1", "book-2", "chapter-1");
    const auto book = trash(ItemKind::Book, "series-1", "book-2");
    const std::string before = tree();
    const auto entriesBefore = trashIds();
    // Reads the tables directly, because the outline shows nothing of trashed rows, snapshots or
    // metadata. Slugs joined with positions reveal a chapter that was shifted and not put back.
    const auto state = [&] {
        return query("SELECT (SELECT count(*) FROM chapters), (SELECT count(*) FROM books), "
                     "(SELECT count(*) FROM chapter_history), (SELECT group_concat(key) FROM "
                     "metadata), (SELECT group_concat(slug || position) FROM chapters)");
    };
    const SqlRows stateBefore = state();
    struct Case
    {
        const char* name;
        // The part of a CREATE TRIGGER statement that follows the trigger's name.
        const char* trigger;
        std::function<VoidResult()> op;
    };
    const auto restoring = [&](std::int64_t id, std::optional<RestoreInto> into) {
        return [&, id, into]() -> VoidResult {
            auto restored = restoreFromTrash(store, id, into);
            return restored ? VoidResult() : fail(restored.error());
        };
    };
    // RAISE(ABORT) undoes only the statement that fired the trigger; earlier changes of the same
    // transaction stay until it is rolled back. The triggers are therefore placed on later steps,
    // so that each operation has work behind it that it must undo itself.
    const Case cases[] = {
        {"moving, failing while the gap is closed",
         "BEFORE UPDATE OF position ON chapters BEGIN SELECT RAISE(ABORT, 'injected'); END",
         [&]() -> VoidResult {
             auto moved =
                 moveToTrash(store, {ItemKind::Chapter, "series-1", "book-1", "chapter-1"});
             return moved ? VoidResult() : fail(moved.error());
         }},
        {"restoring, failing as the entry leaves the Trash",
         "BEFORE DELETE ON trash BEGIN SELECT RAISE(ABORT, 'injected'); END",
         restoring(two, std::nullopt)},
        {"restoring with its parent, failing after the parent came back",
         "BEFORE UPDATE OF position ON chapters BEGIN SELECT RAISE(ABORT, 'injected'); END",
         restoring(inBook, std::nullopt)},
        {"restoring elsewhere, failing after it moved",
         "BEFORE UPDATE OF position ON chapters BEGIN SELECT RAISE(ABORT, 'injected'); END",
         restoring(two, RestoreInto{"series-2", "book-1"})},
        {"deleting for good, failing at the book after its chapters",
         "BEFORE DELETE ON books BEGIN SELECT RAISE(ABORT, 'injected'); END",
         [&] { return deleteFromTrash(store, book); }},
        {"emptying, failing at the last statement",
         "BEFORE DELETE ON trash BEGIN SELECT RAISE(ABORT, 'injected'); END",
         [&] { return emptyTrash(store); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(std::string("CREATE TRIGGER injected ") + c.trigger);
        const auto result = c.op();
        // Dropped before the checks, so that the next case can create a trigger of the same name
        // and the final restores run without one.
        run("DROP TRIGGER injected");
        ASSERT_FALSE(result.has_value());
        // The exact text proves that the operation reached the injected failure and was not
        // refused earlier for another reason.
        EXPECT_EQ(result.error().message, "injected");
        EXPECT_EQ(tree(), before);
        EXPECT_EQ(trashIds(), entriesBefore);
        EXPECT_EQ(state(), stateBefore);
    }
    // Brings back book-2 as well, since the chapter's parent is in the Trash too.
    ok(restoreFromTrash(store, inBook));
    ok(restoreFromTrash(store, two));
    EXPECT_EQ(tree(), kSample) << "no transaction was left open";
}

} // namespace
} // namespace fenn::store
