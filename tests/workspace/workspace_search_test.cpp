// Search and replace across the stored chapters of a workspace.

#include "document/chapter_document_json.h"
#include "store/bible.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/notes.h"
#include "store/plans.h"
#include "store/structure_ops.h"
#include "store/workspace_file.h"
#include "support/recorded_progress.h"
#include "support/temp_dir.h"
#include "workspace/workspace_search.h"

#include <gtest/gtest.h>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::workspace {
namespace {

using namespace fenn::document;

// Runs searchChapters and replaceInChapters on a workspace created in a temporary directory, then
// checks both what they return and what the store holds afterwards. The fixture saves a small tree
// of chapters in which "mara" occurs in differing case and once split over two text runs. Single
// tests add unsaved texts, plans, unreadable documents, a costly pattern or a request to stop.
// Expected texts go through the same serialiser as the saved ones, so a replace can be checked by
// comparing strings. The expected counts rest on the fixture's texts, so changing one of those
// changes the numbers below.
std::string stored(std::vector<std::vector<Leaf>> paragraphs)
{
    ChapterDocument chapter;
    // The parameter is taken by value, so each paragraph's leaves can be moved into its block
    // instead of copied. An empty list gives a document without blocks.
    for (auto& leaves : paragraphs)
        chapter.blocks.push_back(Block{.children = std::move(leaves)});
    return serializeChapterDocument(chapter);
}

TextLeaf run(std::string text, int format = 0)
{
    return TextLeaf{.text = std::move(text), .format = format};
}

// The result of create is dereferenced unchecked, so a pattern passed here must be one that create
// accepts. With the default options case is ignored: "mara" also finds "Mara" and "MARA".
TextMatcher matcher(const QString& pattern, SearchOptions options = {})
{
    return *TextMatcher::create(pattern, options);
}

using test::RecordedProgress;

// "Series 1" > "Book 1" > "Chapter 1", "Chapter 2"; "Series 1" > "Book 2" > "Chapter 1";
// "Series 2" > "Book 1" > "Chapter 1".
class WorkspaceSearchTest : public ::testing::Test
{
protected:
    // A failed assertion in here is fatal, and GoogleTest then skips the test body, so no test
    // runs on a half-built tree.
    void SetUp() override
    {
        ASSERT_TRUE(store::createWorkspace(store, dir.path("w.fenn"), "W").has_value());
        ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Chapter 2").has_value());
        ASSERT_TRUE(store::addBook(store, "series-1", "Book 2").has_value());
        ASSERT_TRUE(store::addSeries(store, "Series 2").has_value());
        // "mara" occurs 2 + 0 + 1 + 1 = 4 times in the texts below. The third chapter's match
        // exists only when the bold "Ma" and the plain "ra" after it are read as one text.
        put("series-1/book-1/chapter-1",
            stored({{run("Mara wept. She left; mara stayed.")}, {run("No one.")}}));
        put("series-1/book-1/chapter-2", stored({{run("Nobody here.")}}));
        put("series-1/book-2/chapter-1", stored({{run("and "), run("Ma", kBold), run("ra")}}));
        put("series-2/book-1/chapter-1", stored({{run("MARA")}}));
    }

    // The key must have the form series/book/chapter. A failed assertion returns from put alone,
    // so a calling test goes on with the failure recorded; the ASSERT macros also require that put
    // returns void.
    void put(const std::string& key, const std::string& text)
    {
        const auto slash = key.find('/');
        // For "series-1/book-1/chapter-2" the slashes are at 8 and 15, so the book is the 15 - 8 -
        // 1 = 6 characters from position 9, "book-1".
        const auto second = key.find('/', slash + 1);
        ASSERT_TRUE(store::saveChapterContent(store, key.substr(0, slash),
                                              key.substr(slash + 1, second - slash - 1),
                                              key.substr(second + 1), text));
    }
    // Loads the chapter from the store on each call, so a string taken before a replace can be
    // compared with what is stored after it.
    std::string content(const std::string& series, const std::string& book,
                        const std::string& chapter)
    {
        return store::loadChapter(store, series, book, chapter).value().content;
    }
    std::vector<store::SnapshotRecord> history(const std::string& series, const std::string& book,
                                               const std::string& chapter)
    {
        return store::listChapterSnapshots(store, series, book, chapter).value();
    }

    // Each chapter with matches as "key: count".
    static std::vector<std::string> found(const Result<SearchResults>& results)
    {
        // The streamed message is evaluated only when the check fails, so error() is not called on
        // a result that holds a value.
        EXPECT_TRUE(results.has_value()) << results.error().message;
        std::vector<std::string> lines;
        for (const ChapterMatches& chapter : results->chapters)
            lines.push_back(chapter.place.key() + ": " + std::to_string(chapter.matches.size()));
        return lines;
    }

    // Members are destroyed in reverse order: the store goes before the database it is built on,
    // and the directory holding the workspace file outlives both.
    test::TempDir dir;
    host::Database database;
    store::Store store{database};
};

TEST_F(WorkspaceSearchTest, FindsEveryMatchInTreeOrderWithinItsScope)
{
    const auto all = searchChapters(store, matcher("mara"), {});
    // An empty scope takes in the whole workspace. "Nobody here." has no match, so its chapter
    // gets no entry at all rather than one with a count of zero.
    EXPECT_EQ(found(all), (std::vector<std::string>{"series-1/book-1/chapter-1: 2",
                                                    "series-1/book-2/chapter-1: 1",
                                                    "series-2/book-1/chapter-1: 1"}));
    EXPECT_EQ(all->matchCount(), 4u);
    const ChapterMatches& first = all->chapters.front();
    EXPECT_EQ(first.place,
              (ChapterPlace{"series-1", "book-1", "chapter-1", "Series 1", "Book 1", "Chapter 1"}));
    EXPECT_EQ(first.matches[1].paragraph, 0u);
    // A range is an offset and a length within the paragraph's text: "Mara wept. " takes 11
    // characters and "She left; " 10, so the second match starts at 21 and is 4 long.
    EXPECT_EQ(first.matches[1].range, (TextRange{21, 4}));
    // The middle part is the text as written in the chapter, not the pattern, and the spaces next
    // to the match stay in the parts around it.
    EXPECT_EQ(first.matches[1].context,
              (MatchContext{"Mara wept. She left; ", "mara", " stayed."}));
    EXPECT_EQ(all->chapters[1].matches.front().context.match, "Mara") << "across a bold run";

    // A series with an empty book name takes in every book of that series; naming the book as well
    // narrows the scope to that book alone.
    EXPECT_EQ(
        found(searchChapters(store, matcher("mara"), {"series-1", ""})),
        (std::vector<std::string>{"series-1/book-1/chapter-1: 2", "series-1/book-2/chapter-1: 1"}));
    EXPECT_EQ(found(searchChapters(store, matcher("mara"), {"series-1", "book-2"})),
              std::vector<std::string>{"series-1/book-2/chapter-1: 1"});
}

TEST_F(WorkspaceSearchTest, UnsavedTextIsSearchedInPlaceOfTheStoredOne)
{
    // The stored texts would give the opposite answer: the first chapter has two matches on disk
    // but none unsaved, the second none on disk but one unsaved. The map is keyed by the same
    // series/book/chapter path that put takes.
    const UnsavedTexts unsaved{{"series-1/book-1/chapter-1", stored({{run("Gone.")}})},
                               {"series-1/book-1/chapter-2", stored({{run("Mara came.")}})}};
    EXPECT_EQ(found(searchChapters(store, matcher("mara"), {"series-1", "book-1"}, unsaved)),
              std::vector<std::string>{"series-1/book-1/chapter-2: 1"});
}

TEST_F(WorkspaceSearchTest, ReplaceChangesTheScopeAndKeepsEachChangedChapterFirst)
{
    // Both texts must be read before the replace: one shows that a chapter without a match keeps
    // its exact content, the other is what the snapshot has to hold.
    const std::string untouched = content("series-1", "book-1", "chapter-2");
    const std::string before = content("series-1", "book-2", "chapter-1");
    const auto outcome = replaceInChapters(store, matcher("mara"), "Nell", {"series-1", ""});
    ASSERT_TRUE(outcome.has_value()) << outcome.error().message;
    // Three matches were replaced in two chapters: two in Book 1's first chapter and one in Book
    // 2's.
    EXPECT_EQ(*outcome, (ReplaceOutcome{3, 2}));

    // The replacement goes in exactly as given, so the lower-case "mara" becomes "Nell" too.
    EXPECT_EQ(content("series-1", "book-1", "chapter-1"),
              stored({{run("Nell wept. She left; Nell stayed.")}, {run("No one.")}}));
    // The match began in the bold run and ended in the plain one. The result is a single bold
    // "Nell", and no empty run is left where "ra" stood.
    EXPECT_EQ(content("series-1", "book-2", "chapter-1"),
              stored({{run("and "), run("Nell", kBold)}}))
        << "the replacement takes the format of its first character";
    EXPECT_EQ(content("series-1", "book-1", "chapter-2"), untouched);
    EXPECT_EQ(content("series-2", "book-1", "chapter-1"), stored({{run("MARA")}}));

    const auto kept = history("series-1", "book-2", "chapter-1");
    // Exactly one snapshot also shows that the fixture's own saveChapterContent call left none
    // behind.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().label, kReplaceSnapshotLabel);
    EXPECT_EQ(store::loadSnapshot(store, kept.front().id).value(), before);
    EXPECT_TRUE(history("series-1", "book-1", "chapter-2").empty()) << "nothing changed there";
    EXPECT_TRUE(history("series-2", "book-1", "chapter-1").empty());
}

TEST_F(WorkspaceSearchTest, AChapterThatCannotBeReadIsNamedAndNeverChanged)
{
    // The searched word stands in the raw JSON as a node type, so a search over the stored string
    // instead of the parsed text would wrongly report a match.
    const std::string unreadable = R"({"root":{"type":"root","children":[{"type":"poem"}]}})";
    put("series-1/book-1/chapter-2", unreadable);
    const auto results = searchChapters(store, matcher("poem"), {});
    // One unreadable chapter does not fail the search: the result still has a value and lists that
    // chapter apart with its reason.
    ASSERT_TRUE(results.has_value());
    EXPECT_TRUE(results->chapters.empty());
    ASSERT_EQ(results->unreadable.size(), 1u);
    EXPECT_EQ(results->unreadable.front().place.chapterName, "Chapter 2");
    EXPECT_EQ(results->unreadable.front().reason, "unknown chapter document node type 'poem'");

    const auto outcome = replaceInChapters(store, matcher("poem"), "x", {});
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, (ReplaceOutcome{0, 0}));
    EXPECT_EQ(content("series-1", "book-1", "chapter-2"), unreadable);
}

// The synopses, notes and bibles are searched with the chapters but listed apart, each where it
// is written; a replace never touches them.
TEST_F(WorkspaceSearchTest, PlansAreFoundApartWithinTheScopeAndNeverReplaced)
{
    using Kind = store::ItemKind;
    using Part = PlanPlace::Part;
    const store::ItemAddress chapter{Kind::Chapter, "series-1", "book-1", "chapter-2"};
    const store::ItemAddress book{Kind::Book, "series-1", "book-2", {}};
    // A synopsis is plain text in which each line counts as a paragraph, so "Mara returns." is
    // paragraph 1. Notes, in contrast, are stored as a document like a chapter.
    ASSERT_TRUE(store::setItemPlanField(store, chapter, store::PlanField::Synopsis,
                                        "Calm.\nMara returns."));
    ASSERT_TRUE(store::saveNotes(store, {book}, stored({{run("Ask Mara.")}, {run("mara!")}})));
    // The entry belongs to Series 2 and matches once each in its name, its aliases and its
    // description. The id returned here is needed to attach notes to it.
    const auto entry = store::addBibleEntry(
        store, {0, "series-2", "Character", "Mara Vell", {"The Widow", "Mara"}, "Mara's aunt."});
    ASSERT_TRUE(entry.has_value());
    // An empty series puts the entry in the bible of the workspace itself.
    ASSERT_TRUE(store::addBibleEntry(store, {0, "", "Place", "Harbour", {}, "No one."}));
    // These notes cannot be parsed, yet the entry's name, aliases and description must still be
    // searched.
    ASSERT_TRUE(store::saveNotes(store, {{Kind::Entry, {}, {}, {}}, *entry},
                                 R"({"root":{"type":"root","children":[{"type":"poem"}]}})"));

    const auto all = searchChapters(store, matcher("mara"), {});
    ASSERT_TRUE(all.has_value());
    std::vector<std::string> places;
    for (const PlanMatches& plan : all->plans)
        places.push_back(plan.place.title + " " + std::to_string(int(plan.place.part)) + ": " +
                         std::to_string(plan.matches.size()));
    // Chapter and book plans come first in tree order and bible entries after them. The parts are
    // compared as numbers taken from the enum, so renumbering it does not break the test.
    EXPECT_EQ(places, (std::vector<std::string>{
                          "Series 1 \u203A Book 1 \u203A Chapter 2 " +
                              std::to_string(int(Part::Synopsis)) + ": 1",
                          "Series 1 \u203A Book 2 " + std::to_string(int(Part::Notes)) + ": 2",
                          "Mara Vell " + std::to_string(int(Part::Name)) + ": 1",
                          "Mara Vell " + std::to_string(int(Part::Aliases)) + ": 1",
                          "Mara Vell " + std::to_string(int(Part::Description)) + ": 1",
                      }));
    EXPECT_EQ(all->plans[0].matches[0].paragraph, 1u) << "the synopsis's second line";
    EXPECT_EQ(all->plans[1].matches[1].paragraph, 1u);
    EXPECT_EQ(all->plans[2].place.owner.entryId, *entry);
    // One match in the synopsis, two in the book's notes and three in the entry make 6; the
    // chapters' 4 are counted separately.
    EXPECT_EQ(all->planMatchCount(), 6u);
    EXPECT_EQ(all->matchCount(), 4u) << "the chapters' alone";
    ASSERT_EQ(all->unreadablePlans.size(), 1u);
    EXPECT_EQ(all->unreadablePlans.front().place.title, "Mara Vell");

    // Unsaved notes are searched as the writer sees them.
    const UnsavedTexts unsaved{{store::noteKey({book}), stored({{run("Nothing.")}})}};
    // The book's two matches vanish with its unsaved notes, leaving 6 - 2 = 4.
    EXPECT_EQ(searchChapters(store, matcher("mara"), {}, unsaved)->planMatchCount(), 4u);

    EXPECT_EQ(searchChapters(store, matcher("mara"), {"series-1", "book-2"})->plans.size(), 1u);
    // The three plans are the name, aliases and description of the one entry in Series 2.
    EXPECT_EQ(searchChapters(store, matcher("mara"), {"series-2", ""})->plans.size(), 3u);
    EXPECT_EQ(searchChapters(store, matcher("no one"), {})->plans.size(), 1u)
        << "the workspace's bible, in the whole workspace only";
    EXPECT_EQ(searchChapters(store, matcher("no one"), {"series-2", ""})->plans.size(), 0u);

    ASSERT_TRUE(replaceInChapters(store, matcher("mara"), "Nell", {}));
    // The chapters no longer hold "mara", but the six matches in the plans are all still there.
    EXPECT_EQ(searchChapters(store, matcher("mara"), {})->planMatchCount(), 6u);
}

TEST_F(WorkspaceSearchTest, TheCountsAreWholeWhileOnlyTheFirstMatchesAreListed)
{
    RecordedProgress progress;
    // The last argument limits the matches listed over the whole search, not per chapter. The
    // first chapter uses up both places, so the other two report a count of 1 with an empty list.
    const auto results = searchChapters(store, matcher("mara"), {}, {}, &progress, 2);
    ASSERT_TRUE(results.has_value()) << results.error().message;
    EXPECT_EQ(results->matchCount(), 4u);
    std::vector<std::pair<std::size_t, std::size_t>> counts; // each chapter's whole and listed
    for (const ChapterMatches& chapter : results->chapters)
        counts.emplace_back(chapter.count, chapter.matches.size());
    EXPECT_EQ(counts, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 2}, {1, 0}, {1, 0}}));
    // Every chapter read is reported, of all the scope holds.
    EXPECT_EQ(progress.reports(),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

// A pattern that backtracks without end makes the engine give up: the search fails instead of
// finding nothing, and the replace changes nothing, however many chapters came before.
TEST_F(WorkspaceSearchTest, APatternTheEngineGivesUpOnEndsTheSearchAndTheReplace)
{
    // Forty letters can be split among the 25 groups, but each greedy ".*" first takes letters
    // that later groups need, so the engine has to try a huge number of splits. The text goes into
    // the last chapter of the tree, after the ones that match easily.
    std::vector<std::vector<Leaf>> paragraphs(200, {run(std::string(40, 'a'))});
    put("series-2/book-1/chapter-1", stored(std::move(paragraphs)));
    const std::string first = content("series-1", "book-1", "chapter-1");
    // The second alternative gives the earlier chapters a real match, so a replace that saved as
    // it went would leave visible changes.
    const TextMatcher complex = matcher("(.*a){25}|Mara", {.regularExpression = true});

    const auto searched = searchChapters(store, complex, {});
    ASSERT_FALSE(searched.has_value());
    EXPECT_EQ(searched.error().kind, ErrorKind::TooLarge);
    EXPECT_TRUE(searched.error().message.starts_with("this pattern is too complex to search"))
        << searched.error().message;

    const auto replaced = replaceInChapters(store, complex, "Nell", {});
    ASSERT_FALSE(replaced.has_value());
    EXPECT_EQ(replaced.error().kind, ErrorKind::TooLarge);
    // This chapter is first in tree order and has a match, so it would be the first to show a
    // partial replace, in its content or as a snapshot.
    EXPECT_EQ(content("series-1", "book-1", "chapter-1"), first);
    EXPECT_TRUE(history("series-1", "book-1", "chapter-1").empty());
}

TEST_F(WorkspaceSearchTest, AReplaceAskedToStopChangesNothing)
{
    const std::string first = content("series-1", "book-1", "chapter-1");
    // The first chapter has two matches, so any replacement saved before the stop would show in
    // it.
    RecordedProgress stopAfterTwo(2);
    const auto replaced = replaceInChapters(store, matcher("mara"), "Nell", {}, &stopAfterTwo);
    ASSERT_FALSE(replaced.has_value());
    EXPECT_EQ(replaced.error().kind, ErrorKind::Cancelled);
    EXPECT_EQ(content("series-1", "book-1", "chapter-1"), first);
    EXPECT_TRUE(history("series-1", "book-1", "chapter-1").empty());

    RecordedProgress stopAfterOne(1);
    // A stopped search returns an error as well, not the matches found so far.
    const auto searched = searchChapters(store, matcher("mara"), {}, {}, &stopAfterOne);
    ASSERT_FALSE(searched.has_value());
    EXPECT_EQ(searched.error().kind, ErrorKind::Cancelled);
}

} // namespace
} // namespace fenn::workspace
