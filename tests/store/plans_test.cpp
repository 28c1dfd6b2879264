/*
 * Runs the planning side of the store against a workspace file: the status, label and synopsis of
 * an item, its notes, the lists of names to pick from, and a change that covers several of these
 * in one call. The fixture tests begin with the seeded tree, write through the store functions and
 * read back through the same store. SQL comes in for row counts and for planting bytes that are
 * not UTF-8. The tests for label colours and note keys work on plain values and open no database.
 */
#include "store/metadata.h"
#include "store/notes.h"
#include "store/plan_change.h"
#include "store/plan_lists.h"
#include "store/plans.h"
#include "store/structure_ops.h"
#include "store/trash.h"
#include "store_fixture.h"

#include <set>

namespace fenn::store {
namespace {

using nlohmann::json;

const ItemAddress kSeries{ItemKind::Series, "series-1", {}, {}};
const ItemAddress kBook{ItemKind::Book, "series-1", "book-1", {}};
const ItemAddress kChapter{ItemKind::Chapter, "series-1", "book-1", "chapter-1"};
// Exists only once SetUp has added the chapter named "Two", whose slug becomes "two".
const ItemAddress kSecond{ItemKind::Chapter, "series-1", "book-1", "two"};

class PlansTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        // The base opens the seeded workspace that the following calls add to, so it has to run
        // first.
        StoreFixture::SetUp();
        ok(addChapter(store, "series-1", "book-1", "Two"));
        // The tests rely on the slugs these two adds produce: book-2 in series-1, and series-2
        // with a first book-1 and chapter-1 of its own.
        ok(addBook(store, "series-1", "Book 2"));
        ok(addSeries(store, "Series 2"));
    }

    void set(const ItemAddress& item, PlanField field, const std::string& value)
    {
        ok(setItemPlanField(store, item, field, value));
    }
};

TEST_F(PlansTest, EachFieldIsSetAloneAndTheScopesReadTheirItems)
{
    set(kChapter, PlanField::Status, "First Draft");
    set(kChapter, PlanField::Label, "Elizabeth");
    set(kChapter, PlanField::Synopsis, "They meet.\nShe refuses him.");
    set(kChapter, PlanField::Label, "Darcy");
    set(kSecond, PlanField::Synopsis, "The letter.");
    set(kBook, PlanField::Status, "Revised");
    set(kSeries, PlanField::Synopsis, "Five sisters.");
    set({ItemKind::Book, "series-2", "book-1", {}}, PlanField::Status, "To Do");
    // Cleared fields leave an empty plan, which reads as none.
    set({ItemKind::Book, "series-1", "book-2", {}}, PlanField::Synopsis, "gone");
    set({ItemKind::Book, "series-1", "book-2", {}}, PlanField::Synopsis, "");

    // The second label replaces the first and leaves the status set before it alone, so the
    // chapter reads First Draft with Darcy.
    const ItemPlans all = ok(loadItemPlans(store));
    // Keys are slug paths whose depth tells the kind of item. Values are in the order status,
    // label, synopsis, with empty text for a field that was not set.
    EXPECT_EQ(all, (ItemPlans{
                       {"series-1/book-1/chapter-1",
                        {"First Draft", "Darcy", "They meet.\nShe refuses him."}},
                       {"series-1/book-1/two", {"", "", "The letter."}},
                       {"series-1/book-1", {"Revised", "", ""}},
                       {"series-1", {"", "", "Five sisters."}},
                       {"series-2/book-1", {"To Do", "", ""}},
                   }));
    struct Scope
    {
        const char* series;
        const char* book;
        std::size_t plans;
    };
    // The four plans of series-1 are its own, that of book-1 and those of two chapters. Naming
    // book-1 as well drops the series' own plan and leaves three. A scope that does not exist
    // gives an empty map, not an error.
    for (const Scope scope :
         {Scope{"series-1", "", 4}, Scope{"series-1", "book-1", 3}, Scope{"series-2", "", 1},
          Scope{"series-1", "book-2", 0}, Scope{"nowhere", "", 0}}) {
        SCOPED_TRACE(std::string(scope.series) + "/" + scope.book);
        EXPECT_EQ(ok(loadItemPlans(store, scope.series, scope.book)).size(), scope.plans);
    }
    EXPECT_EQ(ok(loadItemPlan(store, kChapter)).plan.label, "Darcy");
    // This chapter exists but has no plan, which reads as the default one. A missing item is
    // NotFound instead.
    EXPECT_EQ(ok(loadItemPlan(store, {ItemKind::Chapter, "series-2", "book-1", "chapter-1"})).plan,
              ItemPlan{});
}

TEST_F(PlansTest, AnyTextIsANameButOnlyItemsOfTheTreeHavePlans)
{
    // Pattern characters, great length and letters outside ASCII must all come back unchanged.
    for (const std::string& name :
         {std::string("(.*)+[^\\d]?$"), std::string(10000, 'x'), std::string("Ünïcødé 書")}) {
        set(kChapter, PlanField::Status, name);
        EXPECT_EQ(ok(loadItemPlan(store, kChapter)).plan.status, name);
    }
    // A series accepts a synopsis, as the test above shows, but not a status. The item is there,
    // so the error is InvalidInput and not NotFound.
    EXPECT_EQ(setItemPlanField(store, kSeries, PlanField::Status, "Final").error().kind,
              ErrorKind::InvalidInput);
    EXPECT_EQ(setItemPlanField(store, {ItemKind::Chapter, "series-1", "book-1", "none"},
                               PlanField::Status, "Final")
                  .error()
                  .kind,
              ErrorKind::NotFound);
    EXPECT_EQ(loadItemPlan(store, {ItemKind::Book, "nowhere", "book-1", {}}).error().kind,
              ErrorKind::NotFound);
}

TEST_F(PlansTest, PlansAndNotesGoToTheTrashWithTheirItemsAndFollowThemBack)
{
    set(kSecond, PlanField::Status, "Final");
    ok(saveNotes(store, {kSecond}, R"({"root":[]})"));
    // The result carries the id of the Trash entry, which the restore below needs.
    const auto moved = ok(moveToTrash(store, kSecond));
    EXPECT_FALSE(ok(loadItemPlans(store)).contains("series-1/book-1/two"));
    // Notes in the Trash cannot be read by address, though the save that follows still reaches
    // them.
    EXPECT_EQ(loadNotes(store, {kSecond}).error().kind, ErrorKind::NotFound);
    // Typed just before the delete: kept with the chapter in the Trash.
    ok(saveNotes(store, {kSecond}, R"({"root":[{"type":"paragraph"}]})"));

    // Back into another book, under the same slug there.
    ok(restoreFromTrash(store, *moved.trashId, RestoreInto{"series-1", "book-2"}));
    const ItemAddress there{ItemKind::Chapter, "series-1", "book-2", "two"};
    EXPECT_EQ(ok(loadItemPlan(store, there)).plan.status, "Final");
    // The text saved while the chapter was in the Trash comes back, not the one from before the
    // delete.
    EXPECT_EQ(ok(loadNotes(store, {there})), R"({"root":[{"type":"paragraph"}]})");

    ok(moveToTrash(store, there));
    ok(moveToTrash(store, kBook));
    ok(emptyTrash(store));
    // Counts the whole table, so it would also see rows of trashed items, which loadItemPlans
    // leaves out.
    EXPECT_EQ(count("chapter_plans"), 0);
    EXPECT_EQ(count("book_plans"), 0);
    // A page whose owner is gone for good is not written anywhere.
    ok(saveNotes(store, {there}, "{}"));
    // The save above reports success although it stores nothing.
    EXPECT_EQ(count("chapter_plans"), 0);
}

TEST_F(PlansTest, NotesStartEmptyAndTextThatIsNotUtf8IsNeverTakenForNone)
{
    // An existing item without notes reads as the JSON text null, so callers can tell it from a
    // missing owner, which is NotFound.
    EXPECT_EQ(ok(loadNotes(store, {kBook})), "null");
    ok(saveNotes(store, {kBook}, R"({"root":[]})"));
    EXPECT_EQ(ok(loadNotes(store, {kBook})), R"({"root":[]})");
    EXPECT_EQ(loadNotes(store, {{ItemKind::Series, "nowhere", {}, {}}}).error().kind,
              ErrorKind::NotFound);

    // The byte FF occurs in no UTF-8 text, and SQLite does not check the bytes it casts to TEXT,
    // so both columns now hold text that cannot be decoded.
    run("INSERT INTO chapter_plans (item_id, synopsis, notes) "
        "SELECT id, CAST(X'4fff' AS TEXT), CAST(X'7bff7d' AS TEXT) FROM chapters "
        "WHERE slug = 'chapter-1'");
    const auto notes = loadNotes(store, {kChapter});
    ASSERT_FALSE(notes.has_value());
    // If this read as NotFound or as null, a caller would take the page for an empty one and could
    // save over it.
    EXPECT_NE(notes.error().kind, ErrorKind::NotFound);
    const ReadPlan plan = ok(loadItemPlan(store, kChapter));
    // Plans are more lenient than notes: the bad byte becomes U+FFFD, the call succeeds, and
    // unreadable tells the caller that the text is not what is stored.
    ASSERT_TRUE(plan.unreadable.has_value());
    EXPECT_EQ(plan.plan.synopsis, "O\uFFFD");
    EXPECT_EQ(ok(loadItemPlans(store)).at("series-1/book-1/chapter-1").synopsis, "O\uFFFD");
}

TEST_F(PlansTest, ListsAreTheDefaultsUntilSavedAndKeepWhatTheyCannotRead)
{
    EXPECT_EQ(ok(loadPlanLists(store)), defaultPlanLists());
    PlanLists lists = defaultPlanLists();
    // Trimming makes the first two entries equal, so one Idea stays. The empty entry is dropped,
    // which leaves Idea and Done.
    lists.statuses = {"  Idea ", "Idea", "", "Done"};
    // Because red is not in the #rrggbb form, Darcy gets a colour from nextLabelColour. The label
    // without a name is dropped.
    lists.labels = {{"Elizabeth", "#112233"}, {" Darcy", "red"}, {"", "#000000"}};
    lists.kinds.push_back("Ship");
    ok(savePlanLists(store, lists));
    const PlanLists read = ok(loadPlanLists(store));
    EXPECT_EQ(read.statuses, (std::vector<std::string>{"Idea", "Done"}));
    EXPECT_EQ(read.labels,
              (std::vector<PlanLabel>{{"Elizabeth", "#112233"}, {"Darcy", nextLabelColour({})}}));
    EXPECT_EQ(read.kinds.back(), "Ship");
    EXPECT_TRUE(read.hasStatus("Done"));
    EXPECT_FALSE(read.hasStatus("To Do"));

    // One part damaged by hand: that part is the default, the others read, and the next save
    // keeps the stored text aside.
    const std::string damaged = R"({"statuses":"oops","labels":[],"kinds":["Ship"]})";
    ok(setMetadata(store, kPlanListsKey, damaged));
    const PlanLists partly = ok(loadPlanLists(store));
    EXPECT_EQ(partly.statuses, defaultPlanLists().statuses);
    EXPECT_EQ(partly.kinds, (std::vector<std::string>{"Ship"}));
    ok(savePlanLists(store, partly));
    // Looked up by prefix, since the test does not fix the rest of the key. Each result is a key
    // with its value.
    const auto kept = ok(getMetadataWithPrefix(store, "plan-lists-damaged:"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().second, damaged);
    ok(setMetadata(store, kPlanListsKey, "not json"));
    // Text that does not parse at all gives the defaults for every part, and no error.
    EXPECT_EQ(ok(loadPlanLists(store)), defaultPlanLists());
}

TEST(PlanListsTest, NewLabelsTakeTheFirstColourNoLabelHas)
{
    std::vector<PlanLabel> labels;
    std::set<std::string> colours;
    for (int i = 0; i < 8; ++i) {
        // Each colour is chosen against the labels made so far, so eight rounds must give eight
        // different colours.
        labels.push_back({std::to_string(i), nextLabelColour(labels)});
        colours.insert(labels.back().colour);
    }
    EXPECT_EQ(colours.size(), 8u);
    const std::string freed = labels[3].colour;
    labels.erase(labels.begin() + 3);
    // Seven labels remain, and the colour given up by index 3 is handed out again before a new
    // one.
    EXPECT_EQ(nextLabelColour(labels), freed);
}

} // namespace
} // namespace fenn::store

namespace fenn::store {
namespace {

TEST(NoteKeyTest, EveryOwnerHasAKeyThatReadsBack)
{
    // Tree items are told apart by slugs and carry the number 0, while an entry has only its
    // number. The slug with a slash must survive although it contains the separator of the key.
    const NoteOwner owners[] = {
        {{ItemKind::Series, "s", {}, {}}, 0},
        {{ItemKind::Book, "s", "b", {}}, 0},
        {{ItemKind::Chapter, "s", "b", "c"}, 0},
        {{ItemKind::Chapter, "s", "b", "odd/slug"}, 0},
        {{ItemKind::Entry, {}, {}, {}}, 42},
    };
    for (const NoteOwner& owner : owners) {
        SCOPED_TRACE(noteKey(owner));
        EXPECT_EQ(parseNoteKey(noteKey(owner)), owner);
    }
    EXPECT_EQ(noteKey(owners[2]), "notes/chapter/s/b/c");
    // In turn: no prefix, nothing after it, an id that is no number, the id 0, and an unknown
    // kind.
    for (const char* other : {"s/b/c", "notes/", "notes/entry/x", "notes/entry/0", "notes/poem/a"})
        EXPECT_EQ(parseNoteKey(other), std::nullopt) << other;
}

} // namespace
} // namespace fenn::store

namespace fenn::store {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PlanChangeTest : public StoreFixture
{
};

TEST_F(PlanChangeTest, AChangeIsMadeWholeOrNotAtAllAndNewNamesJoinTheLists)
{
    const ItemAddress chapter{ItemKind::Chapter, "series-1", "book-1", "chapter-1"};
    const PlanLists after =
        ok(applyPlanChange(store, chapter, {" Polished ", "Mara", "Short.", 300}));
    // The name is trimmed before it joins the list, and the plan below stores the same trimmed
    // text, so the two match.
    EXPECT_EQ(after.statuses.back(), "Polished");
    EXPECT_EQ(after.labels, (std::vector<PlanLabel>{{"Mara", nextLabelColour({})}}));
    EXPECT_EQ(ok(loadItemPlan(store, chapter)).plan, (ItemPlan{"Polished", "Mara", "Short."}));

    // A missing item: neither the lists nor anything else change.
    const ItemAddress missing{ItemKind::Chapter, "series-1", "book-1", "none"};
    EXPECT_EQ(applyPlanChange(store, missing, {"Brand New", "Other", {}, 5}).error().kind,
              ErrorKind::NotFound);
    // The refused change carried two new names, and neither may have stayed behind in the lists.
    EXPECT_EQ(ok(loadPlanLists(store)), after);
    // The fourth value alone is enough for a series to be refused.
    EXPECT_EQ(applyPlanChange(store, {ItemKind::Series, "series-1", {}, {}}, {{}, {}, {}, 10})
                  .error()
                  .kind,
              ErrorKind::InvalidInput);
}

} // namespace
} // namespace fenn::store
