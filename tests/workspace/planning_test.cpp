// The outline of a book or series, and where the bibles' entries appear in the chapters.

#include "document/chapter_document_json.h"
#include "store/bible.h"
#include "store/chapter_content.h"
#include "store/plans.h"
#include "store/structure_ops.h"
#include "store/word_targets.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "store/writing_record.h"
#include "support/temp_dir.h"
#include "workspace/bible_mentions.h"
#include "workspace/outline.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::workspace {
namespace {

using namespace fenn::document;
using store::ItemKind;

// Checks two readings of a stored workspace: the outline, with plans, word counts and targets, and
// an index of where bible entries are named in chapters. The fixture writes real chapter documents
// into a temporary workspace through the store, and the tests then load a tree and hand it to the
// code under test. The index needs its entries set and its chapters counted before it can answer.
// After that it keeps its own counts, so later saves and added chapters have to be passed to it,
// while the outline is read afresh from the store by each call.
std::string stored(const std::vector<std::string>& paragraphs)
{
    ChapterDocument chapter;
    // Each string becomes a block of its own with a single text leaf, so a test decides where
    // paragraphs break.
    for (const std::string& text : paragraphs)
        chapter.blocks.push_back(Block{.children = {TextLeaf{.text = text}}});
    return serializeChapterDocument(chapter);
}

// "Series 1" > "Book 1" > "Chapter 1", "Chapter 2", "Chapter 3"; "Series 1" > "Book 2" >
// "Chapter 1"; "Series 2" > "Book 1" > "Chapter 1".
class PlanningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new workspace already holds Series 1, Book 1 and Chapter 1, so only the rest is added
        // here. A new book brings a first chapter too, and a new series a first book and chapter.
        ASSERT_TRUE(store::createWorkspace(store, dir.path("w.fenn"), "W").has_value());
        ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Chapter 2"));
        ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Chapter 3"));
        ASSERT_TRUE(store::addBook(store, "series-1", "Book 2"));
        ASSERT_TRUE(store::addSeries(store, "Series 2"));
    }

    // Saving this way stores the text without a kept word count, so the outline has to count the
    // words itself. A failed assertion leaves only this helper, not the test that called it.
    void put(const std::string& series, const std::string& book, const std::string& chapter,
             const std::vector<std::string>& paragraphs)
    {
        ASSERT_TRUE(store::saveChapterContent(store, series, book, chapter, stored(paragraphs)));
    }

    // Loads a new tree at each call. A tree held from before a chapter was added does not show
    // that chapter, so tests call this again after changing the structure.
    store::WorkspaceTree tree() { return store::loadWorkspaceTree(store).value(); }

    // Returns the new entry's id, by which the index is asked later. An empty series makes the
    // entry belong to the whole workspace, so that it is looked for in every series.
    std::int64_t entry(const std::string& series, const std::string& name,
                       std::vector<std::string> aliases = {})
    {
        return store::addBibleEntry(store, {0, series, "Character", name, std::move(aliases), {}})
            .value();
    }

    // "chapter key: count" of each chapter listed, then "+N" when more were left out.
    static std::vector<std::string> listed(const Appearances& appearances)
    {
        std::vector<std::string> lines;
        for (const ChapterMentions& chapter : appearances.chapters)
            lines.push_back(chapter.place.key() + ": " + std::to_string(chapter.count));
        // The extra line appears only when chapters were left out, so a complete list compares
        // equal to its chapter lines alone.
        if (appearances.moreChapters)
            lines.push_back("+" + std::to_string(appearances.moreChapters));
        return lines;
    }

    test::TempDir dir;
    // The store is built on the database, so it must be declared after it. Members are destroyed
    // in reverse order: the store goes first, then the database, and the folder holding the file
    // last.
    host::Database database;
    store::Store store{database};
};

TEST_F(PlanningTest, TheOutlineHoldsEachChaptersPlanWordsAndTarget)
{
    put("series-1", "book-1", "chapter-1", {"One two three."});
    put("series-1", "book-1", "chapter-2", {"Four five."});
    // A kept count wins over the text: it is what the writer's saves recorded.
    ASSERT_TRUE(store::keepChapterWordCounts(
        store, {{"series-1/book-1/chapter-2", store::ChapterCount{.words = 40}}}));
    const store::ItemAddress second{ItemKind::Chapter, "series-1", "book-1", "chapter-2"};
    ASSERT_TRUE(store::setItemPlanField(store, second, store::PlanField::Status, "Revised"));
    ASSERT_TRUE(store::setItemPlanField(store, second, store::PlanField::Label, "Mara"));
    ASSERT_TRUE(store::setItemPlanField(store, second, store::PlanField::Synopsis, "She leaves."));
    ASSERT_TRUE(store::setItemPlanField(store, {ItemKind::Book, "series-1", "book-1", {}},
                                        store::PlanField::Status, "First Draft"));
    ASSERT_TRUE(store::setWordTarget(store, "series-1/book-1/chapter-1", 10));
    ASSERT_TRUE(store::setWordTarget(store, "series-1/book-1/chapter-2", 50));

    const auto book = readOutline(store, tree(), {"series-1", "book-1"});
    ASSERT_TRUE(book.has_value()) << book.error().message;
    ASSERT_EQ(book->books.size(), 1u);
    const OutlineBook& first = book->books.front();
    EXPECT_EQ(first.plan.status, "First Draft");
    ASSERT_EQ(first.chapters.size(), 3u);
    // Chapter 1 has no kept count, so its 3 words come from the text "One two three.".
    EXPECT_EQ(first.chapters[0].words, 3);
    EXPECT_EQ(first.chapters[0].target, 10);
    EXPECT_EQ(first.chapters[1].plan, (store::ItemPlan{"Revised", "Mara", "She leaves."}));
    EXPECT_EQ(first.chapters[1].words, 40);
    // Chapter 3 was never written and gives 0 words, which makes the book's sum 3 + 40 + 0 = 43.
    EXPECT_EQ(first.chapters[2].words, 0);
    EXPECT_EQ(book->words(), 43);
    // With no target of its own the book adds up its chapters: 10 + 50 = 60, the third chapter
    // having none. Once the book is given 1000, that replaces the sum and is not added to it.
    EXPECT_EQ(book->target(), 60) << "the chapters' targets while the book has none";
    ASSERT_TRUE(store::setWordTarget(store, "series-1/book-1", 1000));
    EXPECT_EQ(readOutline(store, tree(), {"series-1", "book-1"})->target(), 1000);

    // An empty book slug asks for the whole series. Book 2 comes with one chapter, so the count is
    // 3 + 1 = 4.
    const auto series = readOutline(store, tree(), {"series-1", ""});
    ASSERT_TRUE(series.has_value());
    EXPECT_EQ(series->books.size(), 2u);
    EXPECT_EQ(series->chapterCount(), 4u);
    EXPECT_EQ(series->seriesName, "Series 1");

    EXPECT_EQ(readOutline(store, tree(), {"series-1", "nowhere"}).error().kind,
              ErrorKind::NotFound);
    EXPECT_EQ(readOutline(store, tree(), {"nowhere", ""}).error().kind, ErrorKind::NotFound);
    // A target of 0 means there is nothing to measure against, so the result is no value and not a
    // division by zero.
    EXPECT_EQ(progressOf(43, 0), std::nullopt);
    EXPECT_EQ(progressOf(30, 60), 0.5);
}

TEST_F(PlanningTest, EachEntryAppearsWhereItsNamesAreWrittenAsWholeWords)
{
    // "Marabel" is no whole word match for "Mara". With the plain "Mara" of the first paragraph,
    // the 2 expected below leaves room for just one of "Mara's" and "MARA".
    put("series-1", "book-1", "chapter-1", {"Mara met Tom.", "Mara's boat; Marabel, MARA."});
    put("series-1", "book-1", "chapter-2", {"Tom wept."});
    // This counts 2 for the entry, not 3: "The Widow" is one mention and "Mara Vell" another, and
    // the alias "Mara" inside the full name is not counted again.
    put("series-1", "book-2", "chapter-1", {"The Widow came, Mara Vell herself."});
    put("series-2", "book-1", "chapter-1", {"Mara and Tom, elsewhere."});
    const std::int64_t mara = entry("series-1", "Mara Vell", {"Mara", "The Widow"});
    const std::int64_t tom = entry("", "Tom");
    // A name made of pattern characters must be taken literally. Read as a regular expression it
    // would match any text, and the entry would seem to appear everywhere.
    const std::int64_t nobody = entry("series-1", "(.*)");

    MentionIndex index;
    auto entries = store::loadBibleEntries(store).value();
    index.setEntries(entries);
    // The result lists the chapters whose text could not be read. Chapters that were never written
    // are not among them, so it is empty here.
    const auto unreadable = index.countAll(store);
    ASSERT_TRUE(unreadable.has_value()) << unreadable.error().message;
    EXPECT_TRUE(unreadable->empty());
    const auto shape = tree();
    // A series' entry only in its series; the workspace's everywhere.
    EXPECT_EQ(
        listed(index.appearancesOf(mara, shape)),
        (std::vector<std::string>{"series-1/book-1/chapter-1: 2", "series-1/book-2/chapter-1: 2"}));
    EXPECT_EQ(index.appearancesOf(mara, shape).total, 4);
    EXPECT_EQ(
        listed(index.appearancesOf(tom, shape)),
        (std::vector<std::string>{"series-1/book-1/chapter-1: 1", "series-1/book-1/chapter-2: 1",
                                  "series-2/book-1/chapter-1: 1"}));
    EXPECT_TRUE(index.appearancesOf(nobody, shape).chapters.empty());
    // An id the index does not know gives an empty answer, not an error.
    EXPECT_TRUE(index.appearancesOf(999, shape).chapters.empty());

    // A save counts that chapter again; a chapter added later is counted when missing.
    index.countChapter("series-1/book-1/chapter-2", *parseChapterDocument(stored({"Mara!"})));
    EXPECT_EQ(index.appearancesOf(mara, shape).total, 5);
    ASSERT_TRUE(store::addChapter(store, "series-1", "book-2", "Chapter 2"));
    put("series-1", "book-2", "chapter-2", {"Tom, Tom and Tom."});
    const auto grown = tree();
    // The tree tells the index which chapters exist. Only the new one lacks a count, so the
    // earlier recount of chapter 2 stays in place.
    ASSERT_TRUE(index.countMissing(store, grown));
    EXPECT_EQ(index.appearancesOf(tom, grown).total, 5) << "1 + 1 elsewhere + 3 new, 1 gone";

    // The same answers for every entry at once.
    const auto all = index.allAppearances(grown);
    // Results come in the order in which the entries were set, so position i in both lists is the
    // same entry.
    ASSERT_EQ(all.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(listed(all[i]), listed(index.appearancesOf(entries[i].id, grown)))
            << entries[i].name;
}

TEST_F(PlanningTest, ACommonWordIsCountedButItsListIsCapped)
{
    for (int i = 2; i <= 5; ++i)
        ASSERT_TRUE(store::addChapter(store, "series-2", "book-1", "C" + std::to_string(i)));
    const auto shape = tree();
    // The slugs are taken from the tree because the new chapters are named C2 to C5. With the
    // first chapter that makes five, each holding "the" twice.
    for (const auto& chapter : shape.series[1].books[0].chapters)
        put("series-2", "book-1", chapter.slug, {"the sea and the sky"});
    ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", "chapter-3", "not json"));
    const std::int64_t the = entry("", "the");
    MentionIndex index;
    index.setEntries(store::loadBibleEntries(store).value());
    const auto unreadable = index.countAll(store);
    ASSERT_TRUE(unreadable.has_value());
    // One unreadable chapter is reported by its place, and the counting of the others goes on.
    ASSERT_EQ(unreadable->size(), 1u);
    EXPECT_EQ(unreadable->front().place.chapterName, "Chapter 3");
    // The cap of 3 shortens only the list. Two chapters are reported as left out, and the total
    // still covers all five: 5 x 2 = 10.
    const Appearances capped = index.appearancesOf(the, tree(), 3);
    EXPECT_EQ(capped.chapters.size(), 3u);
    EXPECT_EQ(capped.moreChapters, 2u);
    EXPECT_EQ(capped.total, 10);
    EXPECT_TRUE(index.isCounted());
    // Setting entries drops the counts made for the previous ones, so the chapters have to be
    // counted again before the index is used.
    index.setEntries({});
    EXPECT_FALSE(index.isCounted());
}

} // namespace
} // namespace fenn::workspace
