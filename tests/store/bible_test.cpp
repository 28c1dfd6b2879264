/*
 * Checks how bible entries are cleaned, refused, ordered, changed and moved through the Trash. The
 * tests build an entry in memory, store it through the fixture, then read it back by id or as one
 * line of text naming the listed entries in order. Two kinds of id are in play: the entry's own,
 * used to load it, save its notes and trash it, and the one returned by the move to the Trash,
 * used to restore it or delete it for good. Some tests write rows by SQL to reach states or sizes
 * that adding entries one by one would not give.
 */
#include "store/bible.h"
#include "store/notes.h"
#include "store/structure_ops.h"
#include "store/trash.h"
#include "store_fixture.h"

namespace fenn::store {
namespace {

// The id is 0 because the entry is not stored yet; the real one comes back from addBibleEntry. An
// empty series puts the entry in the workspace's own bible.
BibleEntry entry(const std::string& series, const std::string& kind, const std::string& name,
                 std::vector<std::string> aliases = {}, const std::string& description = {})
{
    return {0, series, kind, name, std::move(aliases), description};
}

class BibleTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, since it prepares the store that the second series is added
        // to.
        StoreFixture::SetUp();
        ok(addSeries(store, "Series 2"));
    }

    std::int64_t add(const BibleEntry& added) { return ok(addBibleEntry(store, added)); }

    // "bible:name" of every entry listed, in order.
    std::string listed()
    {
        std::string names;
        for (const BibleEntry& listedEntry : ok(loadBibleEntries(store)))
            names += (names.empty() ? "" : ", ") +
                     (listedEntry.seriesSlug.empty() ? std::string("workspace")
                                                     : listedEntry.seriesSlug) +
                     ":" + listedEntry.name;
        return names;
    }
};

TEST_F(BibleTest, EntriesAreStoredCleanAndListedByBibleThenName)
{
    add(entry("series-2", "Place", "Pemberley"));
    // Outer spaces go, and the newline in the name and the tab in the description become spaces.
    // Of the six aliases three stay: the empty one, the second "Lizzy" and the one equal to the
    // cleaned name are dropped. "Miss  Bennet" keeps its double space, so aliases are trimmed only
    // at their ends.
    const std::int64_t lizzy =
        add(entry("series-1", " Character ", "  Elizabeth\nBennet ",
                  {" Lizzy", "Eliza", "", "Lizzy", "Elizabeth Bennet", "Miss  Bennet"},
                  "Second of the\tfive sisters.\n"));
    add(entry("series-1", "Character", "darcy"));
    add(entry("", "Note", "Regency dress"));
    // Two entries may share a name, and any text is a name.
    add(entry("series-1", "Character", "Darcy"));
    add(entry("series-1", "Thing", "(.*)+[^\\d]?$"));

    // The workspace's bible comes first, then the series in turn. Case does not separate names:
    // "darcy" and "Darcy" stand together, ahead of "Elizabeth Bennet".
    EXPECT_EQ(listed(), "workspace:Regency dress, series-1:(.*)+[^\\d]?$, series-1:darcy, "
                        "series-1:Darcy, series-1:Elizabeth Bennet, series-2:Pemberley");
    const BibleEntry stored = ok(loadBibleEntry(store, lizzy));
    EXPECT_EQ(stored, (BibleEntry{lizzy,
                                  "series-1",
                                  "Character",
                                  "Elizabeth Bennet",
                                  {"Lizzy", "Eliza", "Miss  Bennet"},
                                  "Second of the five sisters."}));

    BibleEntry changed = stored;
    changed.aliases = {"Lizzy"};
    changed.kind = "Heroine";
    changed.seriesSlug = "series-2"; // the bible an entry is in does not change
    ok(updateBibleEntry(store, changed));
    // The update was given series-2 and must have left the entry in series-1, so the expected
    // value is set back before comparing.
    changed.seriesSlug = "series-1";
    EXPECT_EQ(ok(loadBibleEntry(store, lizzy)), changed);
}

TEST_F(BibleTest, AnEntryNeedsANameAKindAndABibleOfTheTree)
{
    struct Case
    {
        const char* name;
        BibleEntry added;
        ErrorKind kind;
    };
    const Case cases[] = {
        {"no name", entry("", "Place", " \n "), ErrorKind::InvalidInput},
        {"no kind", entry("", "", "Bath"), ErrorKind::InvalidInput},
        {"no such series", entry("nowhere", "Place", "Bath"), ErrorKind::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(addBibleEntry(store, c.added).error().kind, c.kind);
    }
    // Valid in every field, so the unknown id is the one reason left for the update to fail.
    BibleEntry missing = entry("", "Place", "Bath");
    missing.id = 99;
    EXPECT_EQ(updateBibleEntry(store, missing).error().kind, ErrorKind::NotFound);
    EXPECT_EQ(count("bible_entries"), 0);
}

TEST_F(BibleTest, EntriesWaitInTheTrashAloneOrWithTheirSeries)
{
    const std::int64_t bath = add(entry("", "Place", "Bath"));
    const std::int64_t wickham = add(entry("series-2", "Character", "Wickham"));
    ok(saveNotes(store, {{ItemKind::Entry, {}, {}, {}}, wickham}, R"({"root":[]})"));
    const std::int64_t bathTrash = ok(moveEntryToTrash(store, bath));
    // An entry in the Trash can be neither trashed again nor loaded: both report it as not found,
    // and no second Trash record appears.
    EXPECT_EQ(moveEntryToTrash(store, bath).error().kind, ErrorKind::NotFound);
    EXPECT_EQ(loadBibleEntry(store, bath).error().kind, ErrorKind::NotFound);

    // A series in the Trash takes its bible with it; its entry then comes back with it.
    const std::int64_t wickhamTrash = ok(moveEntryToTrash(store, wickham));
    ok(moveToTrash(store, {ItemKind::Series, "series-2", {}, {}}));
    EXPECT_EQ(listed(), "");
    const auto trash = ok(listTrash(store));
    // Three records, newest first: the series, then Wickham, then Bath. Wickham went in before its
    // series and so keeps a record of its own.
    ASSERT_EQ(trash.size(), 3u);
    EXPECT_EQ(trash[1].item, (ItemAddress{ItemKind::Entry, "series-2", {}, {}}));
    EXPECT_EQ(trash[1].name, "Wickham");
    EXPECT_EQ(trash[1].seriesName, "Series 2");
    EXPECT_EQ(trash[2].item, (ItemAddress{ItemKind::Entry, "", {}, {}}));

    // A workspace entry cannot be restored into a series. The refusal leaves it in the Trash,
    // where the same trash id still works below.
    EXPECT_EQ(restoreFromTrash(store, bathTrash, RestoreInto{"series-1", {}}).error().kind,
              ErrorKind::InvalidInput);
    // Wickham's series is in the Trash too, so restoring the entry has to bring the series back
    // for it to be listed. The notes saved before come back with it.
    ok(restoreFromTrash(store, wickhamTrash));
    EXPECT_EQ(listed(), "series-2:Wickham");
    EXPECT_EQ(ok(loadNotes(store, {{ItemKind::Entry, {}, {}, {}}, wickham})), R"({"root":[]})");

    // Deleting for good takes an entry's row; emptying takes those of trashed series too, and
    // leaves the records of the series alone.
    ok(deleteFromTrash(store, bathTrash));
    EXPECT_EQ(count("bible_entries"), 1);
    ok(moveToTrash(store, {ItemKind::Series, "series-2", {}, {}}));
    ok(emptyTrash(store));
    EXPECT_EQ(count("bible_entries"), 0);
    EXPECT_EQ(count("trash"), 0);
}

TEST_F(BibleTest, TenThousandEntriesListInOneRead)
{
    // One recursive statement writes the rows directly, which spares 10000 separate adds.
    ok(storeRun(store, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 10000) INSERT INTO bible_entries (kind, name, aliases) "
                       "SELECT 'Character', 'Person ' || i, '[\"P' || i || '\"]' FROM n"));
    const auto entries = ok(loadBibleEntries(store));
    ASSERT_EQ(entries.size(), 10000u);
    EXPECT_EQ(entries.front().name, "Person 1");
    // Names sort as text, so "Person 9999" comes last and "Person 10000" stands near the front,
    // after "Person 1000".
    EXPECT_EQ(entries.back().aliases, (std::vector<std::string>{"P9999"}));
}

TEST_F(BibleTest, AliasesThatCannotBeReadCountAsNone)
{
    const std::int64_t id = add(entry("", "Place", "Bath", {"Aquae Sulis"}));
    // Writes an unclosed JSON array straight to the row. Loading must still succeed and give the
    // entry without aliases.
    run("UPDATE bible_entries SET aliases = '[\"broken' WHERE id = ?", {id});
    EXPECT_EQ(ok(loadBibleEntry(store, id)).aliases, std::vector<std::string>{});
}

} // namespace
} // namespace fenn::store
