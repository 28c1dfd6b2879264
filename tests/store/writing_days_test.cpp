/*
 * Checks how words are credited to days, how those days are stored and read back, and how streaks,
 * daily series and totals per chapter, book and series are worked out. The code under test gets
 * its times, zones and current day as arguments, so the results do not depend on the clock or zone
 * of the machine. Expected days are written as ISO dates in plain maps, and small helpers convert
 * between these and the Qt dates. Nothing here needs a database.
 */
#include "store/writing_days.h"
#include "store/writing_statistics.h"

#include <gtest/gtest.h>

namespace fenn::store {
namespace {

QDate day(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Text keys let the tables below state their expected days as literals. ISO dates sort as text in
// date order, so the order of the days is kept.
std::map<std::string, std::int64_t> byIsoDate(const WritingDays& days)
{
    std::map<std::string, std::int64_t> plain;
    for (const auto& [date, words] : days)
        plain[date.toString(Qt::ISODate).toStdString()] = words;
    return plain;
}

// A save as the window makes it: the instant (UTC), the writer's zone then (hours from UTC) and
// the net words it carries.
struct Save
{
    const char* utc;
    // Negative west of Greenwich; a fixed offset, so no daylight saving rules come in.
    int zoneHours;
    std::int64_t words;
};

TEST(WritingDaysTest, SavesCountForTheWritersDayAndNoDayFallsBelowZero)
{
    struct Row
    {
        const char* name;
        // Applied in this order, which matters because the floor at zero works on each save: 300,
        // then -500, then 40 gives 40, while the plain sum would be -160.
        std::vector<Save> saves;
        std::map<std::string, std::int64_t> days;
    };
    // The zone decides the day: 23:10 UTC is 00:10 on 2 March one hour east. Flying west, 23:30
    // UTC at +1 falls on 2 March, but 00:30 UTC at -5 is 19:30 on 1 March, so the later save goes
    // to the earlier day. Deleting on a day without words leaves no entry for that day.
    const std::vector<Row> rows = {
        {"saves of one day add up",
         {{"2025-03-01T09:00:00Z", 1, 120}, {"2025-03-01T14:00:00Z", 1, 80}},
         {{"2025-03-01", 200}}},
        {"a save after midnight counts for the new day",
         {{"2025-03-01T22:50:00Z", 1, 300}, {"2025-03-01T23:10:00Z", 1, 50}},
         {{"2025-03-01", 300}, {"2025-03-02", 50}}},
        {"deleting lowers the day to nothing, not below, and writing goes on from there",
         {{"2025-03-01T09:00:00Z", 0, 300},
          {"2025-03-01T10:00:00Z", 0, -500},
          {"2025-03-01T11:00:00Z", 0, 40}},
         {{"2025-03-01", 40}}},
        {"deleting yesterday's words today leaves yesterday as it was",
         {{"2025-03-01T20:00:00Z", 0, 300}, {"2025-03-02T08:00:00Z", 0, -200}},
         {{"2025-03-01", 300}}},
        {"flying west after midnight goes back to the day before, losing nothing",
         {{"2025-03-01T23:30:00Z", 1, 100}, {"2025-03-02T00:30:00Z", -5, 50}},
         {{"2025-03-01", 50}, {"2025-03-02", 100}}},
        {"flying east skips ahead to the writer's new day",
         {{"2025-03-01T20:00:00Z", -5, 70}, {"2025-03-01T21:00:00Z", 9, 30}},
         {{"2025-03-01", 70}, {"2025-03-02", 30}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WritingDays days;
        // QTimeZone takes its offset in seconds, hence the factor 3600.
        for (const Save& save : row.saves)
            addWrittenWords(days,
                            writingDay(QDateTime::fromString(save.utc, Qt::ISODate),
                                       QTimeZone(save.zoneHours * 3600)),
                            save.words);
        EXPECT_EQ(byIsoDate(days), row.days);
    }
}

TEST(WritingDaysTest, StoredFormRoundTripsAndFlawsAreLeftOutAndNamed)
{
    const WritingDays days{{day("2025-03-01"), 812}, {day("2025-03-02"), 40}};
    const std::string stored = serializeWritingDays(days);
    // The days come out in date order and without spaces, so the stored text is the same for the
    // same days.
    EXPECT_EQ(stored, R"({"2025-03-01":812,"2025-03-02":40})");
    const ReadWritingDays read = parseWritingDays(stored);
    EXPECT_EQ(read.days, days);
    EXPECT_TRUE(read.problems.empty());

    struct Row
    {
        const char* name;
        const char* stored;
        std::map<std::string, std::int64_t> days;
        std::size_t problems;
    };
    // Text that cannot be used as a whole gives no days and one problem. Inside an object each bad
    // entry is one problem and the good ones are kept, so 1.5 and "7" together make two.
    const std::vector<Row> rows = {
        {"not JSON", R"({"2025-03-01":8)", {}, 1},
        {"not an object", "[812,40]", {}, 1},
        {"a key that is no date", R"({"2025-03-01":5,"yesterday":3})", {{"2025-03-01", 5}}, 1},
        {"words that are no whole number", R"({"2025-03-01":1.5,"2025-03-02":"7"})", {}, 2},
        {"negative words", R"({"2025-03-01":-4,"2025-03-02":9})", {{"2025-03-02", 9}}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReadWritingDays damaged = parseWritingDays(row.stored);
        EXPECT_EQ(byIsoDate(damaged.days), row.days);
        EXPECT_EQ(damaged.problems.size(), row.problems);
    }
}

TEST(WritingDaysTest, StreakCountsDaysMeetingTheGoalBackFromToday)
{
    const WritingDays days{{day("2025-03-01"), 1000},
                           {day("2025-03-02"), 1200},
                           {day("2025-03-03"), 300},
                           {day("2025-03-04"), 1000},
                           {day("2025-03-05"), 1100}};
    struct Row
    {
        const char* name;
        std::int64_t goal;
        const char* today;
        int streak;
    };
    // On 5 March the streak is the 5th and 4th, as the 3rd has only 300. On the 6th today is still
    // open and is passed over, so it stays 2; on the 7th the missed 6th ends it. Seen from the
    // 3rd, the 1st and 2nd count and later days do not. Exactly 1000 meets the goal.
    const std::vector<Row> rows = {
        {"met today and yesterday", 1000, "2025-03-05", 2},
        {"today not met yet breaks nothing", 1000, "2025-03-06", 2},
        {"a whole day without breaks it", 1000, "2025-03-07", 0},
        {"a day short of the goal ends it", 1000, "2025-03-03", 2},
        {"no goal, no streak", 0, "2025-03-05", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(goalStreak(days, row.goal, day(row.today)), row.streak);
    }
}

TEST(WritingStatisticsTest, TotalsSumChaptersUpTheTreeWithTheirTargets)
{
    const WorkspaceTree tree{"Saga",
                             {{"Series 1",
                               "series-1",
                               {{"Book 1", "book-1", {{"One", "one"}, {"Two", "two"}}},
                                {"Book 10", "book-10", {{"One", "one"}}}}}}};
    // Words, characters, and characters without spaces, keyed by path. Chapter "two" has no
    // record, which is different from a record of zero: it adds nothing but is reported as
    // uncounted.
    const ChapterWordCounts counts{{"series-1/book-1/one", {1200, 6100, 5000}},
                                   {"series-1/book-10/one", {30, 170, 140}}};
    const WordTargets targets{{"series-1/book-1", 80000}, {"series-1/book-1/two", 3000}};

    const WorkspaceTotals totals = totalWords(tree, counts, targets);
    // 1200 + 30 words, 6100 + 170 characters and 5000 + 140 without spaces.
    EXPECT_EQ(totals.words, 1230);
    EXPECT_EQ(totals.characters, 6270);
    EXPECT_EQ(totals.charactersWithoutSpaces, 5140);
    ASSERT_EQ(totals.series.size(), 1u);
    const SeriesTotal& series = totals.series[0];
    EXPECT_EQ(series.words, 1230);
    ASSERT_EQ(series.books.size(), 2u);
    // "book-1" is also how "book-10" begins, yet the 30 words of the latter must not be added
    // here.
    EXPECT_EQ(series.books[0].words, 1200);
    EXPECT_EQ(series.books[0].characters, 6100);
    EXPECT_EQ(series.books[1].chapters[0].charactersWithoutSpaces, 140);
    // The book's own target, not a sum of those of its chapters; an item without one has 0.
    EXPECT_EQ(series.books[0].target, 80000);
    EXPECT_EQ(series.books[0].chapters[1].words, 0) << "never counted: nothing yet";
    EXPECT_EQ(series.books[0].chapters[1].target, 3000);
    EXPECT_EQ(series.books[1].target, 0);

    EXPECT_EQ(uncountedChapters(tree, counts),
              (std::vector<ChapterSlugs>{{"series-1", "book-1", "two"}}));
    // Limited to one book, the list leaves out "two", which lies in another.
    EXPECT_TRUE(uncountedChapters(tree, counts, "series-1/book-10").empty());

    const WritingDays days{{day("2025-03-01"), 5}, {day("2025-03-03"), 7}};
    // Four days ending with the given one, oldest first: 28 February, then 1, 2 and 3 March. Days
    // without an entry give 0.
    EXPECT_EQ(wordsPerDay(days, day("2025-03-03"), 4), (std::vector<std::int64_t>{0, 5, 0, 7}));
}

} // namespace
} // namespace fenn::store
