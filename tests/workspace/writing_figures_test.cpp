// The writing statistics of a stored workspace, as the Statistics view and `fenn stats` get them.

#include "store/chapter_content.h"
#include "store/metadata.h"
#include "store/structure_ops.h"
#include "store/word_targets.h"
#include "store/workspace_file.h"
#include "store/writing_record.h"
#include "support/temp_dir.h"
#include "workspace/chapter_word_counts.h"
#include "workspace/writing_figures.h"

#include <gtest/gtest.h>

namespace fenn::workspace {
namespace {

// Checks the word counts, daily figures and streak that readWritingFigures draws from a stored
// workspace, and those that writingFigures works out from a record alone. The fixture mixes
// chapters saved with a count, chapters saved without one and a text that cannot be parsed, so a
// reading has to combine kept counts with fresh ones. It also keeps the tree returned by its last
// structural change, because the readings take the tree as an argument. Dates are fixed and passed
// in, so results do not depend on the day the tests run.
const QDate kToday(2025, 3, 4);
// Must be the day before kToday, since the streaks of two below rely on consecutive days.
const QDate kYesterday(2025, 3, 3);

// The words are pasted into the JSON unescaped, so they must not contain quotes or backslashes.
std::string paragraph(const std::string& words)
{
    return R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
           R"({"type":"text","text":")" +
           words + R"("}]}]}})";
}

// Each book as "Book words/target: chapter words/target, ...", in tree order.
std::vector<std::string> bookLines(const store::WorkspaceTotals& totals)
{
    std::vector<std::string> lines;
    for (const store::SeriesTotal& series : totals.series)
        for (const store::BookTotal& book : series.books) {
            // A book or chapter without a target prints 0 after the slash, as in "Chapter 2 2/0".
            std::string line = book.name + " " + std::to_string(book.words) + "/" +
                               std::to_string(book.target) + ":";
            for (const store::ChapterTotal& chapter : book.chapters)
                line += " " + chapter.name + " " + std::to_string(chapter.words) + "/" +
                        std::to_string(chapter.target);
            lines.push_back(line);
        }
    return lines;
}

// "W" > "Series 1" > "Book 1" > "Chapter 1" (written by the writer yesterday and today, so
// counted), "Chapter 2" (stored without the editor, never counted), "Chapter 3" (a text no
// reader understands); "Series 1" > "Book 2" > "Chapter 1" (stored without the editor).
class WritingFiguresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store::createWorkspace(store, dir.path("w.fenn"), "W").has_value());
        ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Chapter 2").has_value());
        ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", "Chapter 3").has_value());
        const auto added = store::addBook(store, "series-1", "Book 2");
        ASSERT_TRUE(added.has_value());
        // This tree already holds the chapters added above as well as Book 2; a copy from before
        // addBook would lack that book.
        tree = *added;
        // The first three numbers are words, characters and characters without spaces: "one two"
        // gives 2, 7 and 6. The next is the number of words to record for the day, here 2; the
        // second save adds only "three", so it records 1.
        ASSERT_TRUE(store::saveWrittenChapter(store, "series-1", "book-1", "chapter-1",
                                              paragraph("one two"), {{2, 7, 6}, 2, kYesterday}));
        ASSERT_TRUE(store::saveWrittenChapter(store, "series-1", "book-1", "chapter-1",
                                              paragraph("one two three"),
                                              {{3, 13, 11}, 1, kToday}));
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", "chapter-2",
                                              paragraph("four five")));
        // This is not even JSON, so counting it fails while its chapter is still part of the tree.
        ASSERT_TRUE(
            store::saveChapterContent(store, "series-1", "book-1", "chapter-3", "not a chapter"));
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-2", "chapter-1",
                                              paragraph("six seven eight nine")));
        ASSERT_TRUE(store::setWordTarget(store, "series-1/book-1", 10));
        ASSERT_TRUE(store::setWordTarget(store, "series-1/book-1/chapter-1", 5));
        ASSERT_TRUE(store::saveWritingGoals(store, {1, 7}));
    }

    // Returns a value, so it cannot use ASSERT_TRUE; value_or gives the caller an empty map after
    // a failed load.
    store::ChapterWordCounts keptCounts()
    {
        auto counts = store::loadChapterWordCounts(store);
        EXPECT_TRUE(counts.has_value());
        return counts.value_or(store::ChapterWordCounts{});
    }

    test::TempDir dir;
    host::Database database;
    store::Store store{database};
    store::WorkspaceTree tree;
};

TEST_F(WritingFiguresTest, TheStoredRecordWithEveryChapterCountedAndNothingWritten)
{
    // Holds only Chapter 1's count, the one saved with its text. Comparing it again at the end
    // shows that reading the figures writes nothing back.
    const store::ChapterWordCounts before = keptCounts();
    const auto figures = readWritingFigures(store, tree, kToday);
    ASSERT_TRUE(figures.has_value()) << figures.error().message;

    // 3 + 2 + 0 + 4 words; without spaces the characters are 11 + 8 + 17 = 36.
    EXPECT_EQ(figures->totals.words, 9);
    EXPECT_EQ(figures->totals.characters, 42) << "13 + 9 + 20";
    EXPECT_EQ(figures->totals.charactersWithoutSpaces, 36);
    EXPECT_EQ(bookLines(figures->totals),
              (std::vector<std::string>{
                  "Book 1 5/10: Chapter 1 3/5 Chapter 2 2/0 Chapter 3 0/0",
                  "Book 2 4/0: Chapter 1 4/0",
              }))
        << "the unreadable chapter counts nothing and the rest are counted still";
    // The chapters saved without a count add to the totals but not to any day.
    EXPECT_EQ(figures->days, (store::WritingDays{{kYesterday, 2}, {kToday, 1}}));
    EXPECT_EQ(figures->goals, (store::WritingGoals{1, 7}));
    EXPECT_EQ(figures->today, kToday);
    EXPECT_EQ(figures->todayWords, 1);
    // The daily goal is 1 word, and both yesterday's 2 and today's 1 meet it.
    EXPECT_EQ(figures->streak, 2);
    EXPECT_EQ(keptCounts(), before) << "the counts made are not kept";
}

TEST_F(WritingFiguresTest, CountingOneBookCountsOnlyItsChaptersWithoutACount)
{
    const auto counted = countUncounted(store, tree, keptCounts(), "series-1/book-2");
    ASSERT_TRUE(counted.has_value()) << counted.error().message;
    // The result holds just the counts newly made, keyed by chapter path, not the kept ones passed
    // in.
    EXPECT_EQ(*counted, (store::ChapterWordCounts{{"series-1/book-2/chapter-1", {4, 20, 17}}}));

    const auto all = countUncounted(store, tree, keptCounts());
    ASSERT_TRUE(all.has_value()) << all.error().message;
    // Chapter 1 is missing because it already has a count. The unreadable Chapter 3 is present
    // with zeros, so it does not fail the call.
    EXPECT_EQ(*all, (store::ChapterWordCounts{{"series-1/book-1/chapter-2", {2, 9, 8}},
                                              {"series-1/book-1/chapter-3", {}},
                                              {"series-1/book-2/chapter-1", {4, 20, 17}}}));
}

// Counts kept by the earlier word rule (the words alone, Greek among them counted as none) are
// counted again from the text, and the days keep what they recorded.
TEST_F(WritingFiguresTest, CountsOfTheEarlierRuleAreCountedAgain)
{
    ASSERT_TRUE(store::saveWrittenChapter(store, "series-1", "book-2", "chapter-1",
                                          paragraph("Αθήνα is big"), {{3, 12, 10}, 3, kToday}));
    // Must come after the save, which keeps a full count of its own. The bare "2" stands for "is"
    // and "big" only and has no character counts.
    ASSERT_TRUE(store::setMetadata(store, "chapter-words:series-1/book-2/chapter-1", "2"));
    const auto figures = readWritingFigures(store, tree, kToday);
    ASSERT_TRUE(figures.has_value()) << figures.error().message;
    EXPECT_EQ(bookLines(figures->totals)[1], "Book 2 3/0: Chapter 1 3/0");
    // Characters are counted, not bytes: 5 + 1 + 2 + 1 + 3 = 12, though each Greek letter takes
    // two bytes in UTF-8.
    EXPECT_EQ(figures->totals.series[0].books[1].characters, 12);
    // The 3 words recorded by this save are added to the fixture's 1 for today; counting the text
    // again changes neither.
    EXPECT_EQ(figures->todayWords, 4);
}

TEST_F(WritingFiguresTest, AChapterOfTheTreeNoLongerStoredFailsTheReading)
{
    store::WorkspaceTree stale = tree;
    // Changes a copy, so the tree names a chapter the store does not have. That fails the whole
    // reading, unlike a stored text that cannot be parsed, which counts as zero.
    stale.series[0].books[1].chapters.push_back({"Gone", "gone"});
    EXPECT_FALSE(readWritingFigures(store, stale, kToday).has_value());
}

TEST(WritingFiguresOfARecordTest, WordsNotStoredYetCountForTodayAndItsStreak)
{
    struct Row
    {
        const char* name;
        std::int64_t unstored;
        std::int64_t todayWords;
        int streak;
    };
    // Today has 1 stored word and the goal is 3. With 2 more it reaches 3 and the streak grows to
    // 2; with 5 fewer the sum of -4 is raised to 0. Falling short today does not end the streak,
    // so yesterday still counts as 1.
    const Row rows[] = {
        {"only the stored words", 0, 1, 1},
        {"typing meets the goal", 2, 3, 2},
        {"deleting more than today's stops at nothing", -5, 0, 1},
    };
    const WritingRecord record{{{kYesterday, 3}, {kToday, 1}}, {}, {}, {3, 0}};
    for (const Row& row : rows) {
        // Names the row in any failure message, as the checks are the same for each one.
        SCOPED_TRACE(row.name);
        const WritingFigures figures = writingFigures({}, record, kToday, row.unstored);
        EXPECT_EQ(figures.todayWords, row.todayWords);
        EXPECT_EQ(figures.streak, row.streak);
        EXPECT_EQ(figures.days.at(kYesterday), 3) << "other days stay as stored";
        // A day brought down to zero has no entry at all, rather than an entry of 0.
        EXPECT_EQ(figures.days.contains(kToday), row.todayWords > 0);
    }
}

} // namespace
} // namespace fenn::workspace
