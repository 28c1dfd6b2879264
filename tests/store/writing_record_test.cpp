/*
 * Checks that a chapter's text, its kept word count and the day's written words are stored as one
 * change, and what becomes of counts, targets and goals after a restore, a deletion or damage. The
 * fixture's save() goes through saveWrittenChapter, while storedDays(), content() and keptCount()
 * read the result back from the store, so the tests compare what is stored. Days are compared as
 * raw JSON text, counts and targets through their loaders. The tests pass the word numbers in
 * themselves, so these need not match the text saved.
 */
#include "host/logging.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/metadata.h"
#include "store/structure_ops.h"
#include "store/trash.h"
#include "store/word_targets.h"
#include "store/writing_record.h"
#include "store_fixture.h"

#include <spdlog/sinks/ringbuffer_sink.h>

namespace fenn::store {
namespace {

// Both days lie in one month and so share one record, which is why storedDays() finds Tuesday's
// words under Monday's key.
const QDate kMonday(2025, 3, 3);
const QDate kTuesday(2025, 3, 4);

// The words go into the JSON unescaped, so they must hold no quote or backslash.
std::string chapterText(const std::string& words)
{
    return R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
           R"({"type":"text","text":")" +
           words + R"("}]}]}})";
}

class WritingRecordTest : public StoreFixture
{
protected:
    // `chapterWords` is the chapter's whole count after the save, `written` the signed change
    // added to the day. The result is false, not an error, when the chapter does not exist.
    bool save(const std::string& words, std::int64_t chapterWords, std::int64_t written,
              QDate on = kMonday, const std::string& chapter = "chapter-1")
    {
        return ok(saveWrittenChapter(store, "series-1", "book-1", chapter, chapterText(words),
                                     {{chapterWords}, written, on}));
    }
    // March's record.
    std::string storedDays()
    {
        // A missing record reads as "none", which no JSON object equals, so it cannot pass for an
        // empty one.
        return ok(getMetadata(store, writingDaysKey(kMonday))).value_or("none");
    }
    std::string content()
    {
        return ok(loadChapter(store, "series-1", "book-1", "chapter-1")).content;
    }
    std::int64_t keptCount(const std::string& path)
    {
        const ChapterWordCounts counts = ok(loadChapterWordCounts(store));
        const auto found = counts.find(path);
        // -1 marks a chapter without a kept count, since 0 is a count a chapter can have.
        return found == counts.end() ? -1 : found->second.words;
    }
};

TEST_F(WritingRecordTest, ASaveKeepsTheChaptersCountAndAddsItsWordsToTheDay)
{
    // Monday gets 3 + 1 = 4. Tuesday's -3 would fall below zero, so that day gets no entry, and it
    // is not taken from Monday either, though the chapter shrinks from 4 words to 1.
    EXPECT_TRUE(save("one two three", 3, 3));
    EXPECT_TRUE(save("one two three four", 4, 1));
    EXPECT_TRUE(save("one", 1, -3, kTuesday));
    EXPECT_EQ(content(), chapterText("one"));
    EXPECT_EQ(storedDays(), R"({"2025-03-03":4})") << "Tuesday's deletion ends at nothing";
    EXPECT_EQ(keptCount("series-1/book-1/chapter-1"), 1);

    EXPECT_FALSE(save("gone", 1, 1, kMonday, "deleted")) << "a chapter no longer there";
    EXPECT_EQ(storedDays(), R"({"2025-03-03":4})");
}

// The text and its words are one change: when the record cannot be written, neither is the text,
// and the editor keeps it for its next try.
TEST_F(WritingRecordTest, TextAndRecordAreWrittenTogetherOrNotAtAll)
{
    save("before", 1, 1);
    // Just inserts under the writing-days keys are aborted. The text and the count under
    // chapter-words could still be written, so finding both at their old values below shows that
    // they depend on the day's record.
    run("CREATE TRIGGER full BEFORE INSERT ON metadata WHEN NEW.key LIKE 'writing-days:%' "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    // Called directly because save() unwraps the result, and here the error itself is examined.
    const auto failed = saveWrittenChapter(store, "series-1", "book-1", "chapter-1",
                                           chapterText("after more"), {{2}, 1, kMonday});
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message.find("disk is full"), std::string::npos)
        << failed.error().message;
    EXPECT_EQ(content(), chapterText("before"));
    EXPECT_EQ(keptCount("series-1/book-1/chapter-1"), 1);
}

TEST_F(WritingRecordTest, ADamagedRecordIsLoggedKeptAsItWasAndWritingGoesOn)
{
    // One entry is readable and one is not: Monday's 5 must survive while "someday" is dropped.
    const std::string damaged = R"({"2025-03-03":5,"someday":"lots"})";
    ok(setMetadata(store, writingDaysKey(kMonday), damaged));
    ok(setMetadata(store, "writing-days:2025-02", R"({"2025-02-27":9})"));
    auto ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    auto logger = host::moduleLogger("fenn_store::writing_record");
    // The pop_back below removes whichever sink is last, so no other sink may be added to this
    // logger in between.
    logger->sinks().push_back(ring);

    // Days from both months' records come back in one map, without the unreadable entry.
    EXPECT_EQ(ok(loadWritingDays(store)), (WritingDays{{QDate(2025, 2, 27), 9}, {kMonday, 5}}));
    EXPECT_EQ(storedDays(), damaged) << "reading changes nothing";
    // This save rewrites March's record: the readable 5 stays, Tuesday's 10 joins it, and the
    // damaged text moves unchanged to a key of its own.
    EXPECT_TRUE(save("ten words", 10, 10, kTuesday));
    logger->sinks().pop_back();

    EXPECT_EQ(storedDays(), R"({"2025-03-03":5,"2025-03-04":10})");
    const auto setAside = ok(getMetadataWithPrefix(store, "writing-days-damaged:"));
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(setAside[0].second, damaged);
    const auto lines = ring->last_formatted();
    // The load and the save leave two lines between them. The last must name both the bad entry
    // and the key its old text was moved to, so that it can be found again.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("someday"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("writing-days-damaged:"), std::string::npos) << lines[1];
}

// A count is kept as its words and characters; what else a count's entry holds is no count, and
// its chapter is counted again: among such entries those an earlier word rule kept, its words
// alone.
TEST_F(WritingRecordTest, CountsKeepWordsAndCharactersAndOthersAreCountedAgain)
{
    // Three different numbers, so that a swapped order in the stored text would show.
    const ChapterCount kept{812, 4519, 3720};
    EXPECT_TRUE(save("any", 0, 0));
    ok(keepChapterWordCounts(store, {{"series-1/book-1/chapter-1", kept}}));
    EXPECT_EQ(ok(getMetadata(store, "chapter-words:series-1/book-1/chapter-1")), "812 4519 3720");
    // The accepted form is exactly three non-negative numbers with single spaces between them and
    // nothing after; each value here breaks it in one way.
    const std::pair<const char*, const char*> others[] = {
        {"by the earlier rule", "812"},           {"too few", "812 4519"},
        {"too many", "812 4519 3720 1"},          {"negative", "812 -1 3720"},
        {"not numbers", "many more than few"},    {"two spaces", "812  4519 3720"},
        {"a space at the end", "812 4519 3720 "},
    };
    for (const auto& [name, value] : others)
        ok(setMetadata(store, std::string("chapter-words:series-1/") + name, value));
    // Equality with a single entry proves that every malformed value was left out, not read in
    // part: "812" does not load as 812 words.
    EXPECT_EQ(ok(loadChapterWordCounts(store)),
              (ChapterWordCounts{{"series-1/book-1/chapter-1", kept}}));
}

// A restore brings back older text without anyone writing: the day keeps its words and the
// chapter's count, no longer true, goes.
TEST_F(WritingRecordTest, ARestoredSnapshotIsNoWriting)
{
    save("first draft", 2, 2);
    ok(snapshotChapter(store, "series-1", "book-1", "chapter-1"));
    save("first draft grew longer", 4, 2);
    const auto snapshots = ok(listChapterSnapshots(store, "series-1", "book-1", "chapter-1"));
    // The list was read before the restore, so the id is that of a version saved earlier, with two
    // words.
    ok(restoreSnapshot(store, "series-1", "book-1", "chapter-1", snapshots.back().id));
    EXPECT_EQ(content(), chapterText("first draft"));
    // The day stays at 2 + 2 = 4 although the text is back to two words, and the missing count
    // means the chapter has to be counted again.
    EXPECT_EQ(storedDays(), R"({"2025-03-03":4})");
    EXPECT_EQ(keptCount("series-1/book-1/chapter-1"), -1);
}

// An item made later under a deleted one's slug starts without its count or target; items whose
// slugs merely begin alike keep theirs.
// A delete moves the item to the Trash with its records; only a delete for good drops them, so
// that an item made later under the same slugs starts without them.
TEST_F(WritingRecordTest, DeletedItemsKeepTheirRecordsUntilDeletedForGood)
{
    // "series-1/book-10" begins with the text "series-1/book-1", so dropping records by a bare
    // prefix would take this book's along with the other's.
    ok(addBook(store, "series-1", "Book 10"));
    ok(addChapter(store, "series-1", "book-1", "Chapter 2"));
    ok(keepChapterWordCounts(store, {{"series-1/book-1/chapter-1", {10}},
                                     {"series-1/book-1/chapter-2", {20}},
                                     {"series-1/book-10/chapter-1", {30}}}));
    ok(setWordTarget(store, "series-1/book-1", 80000));
    ok(setWordTarget(store, "series-1/book-1/chapter-2", 3000));
    ok(setWordTarget(store, "series-1/book-10", 50000));
    ok(setMetadata(store, "export-metadata:book:series-1/book-1", "{}"));
    ok(setMetadata(store, "export-metadata:series:series-1", "{}"));
    const ChapterWordCounts allCounts = ok(loadChapterWordCounts(store));
    const WordTargets allTargets = ok(loadWordTargets(store));

    const auto chapter =
        ok(moveToTrash(store, {ItemKind::Chapter, "series-1", "book-1", "chapter-2"}));
    // Moving to the Trash must leave the records untouched, so both maps are compared whole with
    // those read before.
    EXPECT_EQ(ok(loadChapterWordCounts(store)), allCounts) << "in the Trash, not gone";
    EXPECT_EQ(ok(loadWordTargets(store)), allTargets);
    ok(deleteFromTrash(store, chapter.trashId.value_or(0)));
    EXPECT_EQ(keptCount("series-1/book-1/chapter-2"), -1);
    EXPECT_EQ(ok(loadWordTargets(store)),
              (WordTargets{{"series-1/book-1", 80000}, {"series-1/book-10", 50000}}));

    ok(deleteBook(store, "series-1", "book-1"));
    // Still two counts, book-1's remaining chapter and book-10's, because deleteBook too only
    // moves the book to the Trash; emptying it drops the first.
    EXPECT_EQ(ok(loadChapterWordCounts(store)).size(), 2u);
    ok(emptyTrash(store));
    EXPECT_EQ(ok(loadChapterWordCounts(store)),
              (ChapterWordCounts{{"series-1/book-10/chapter-1", {30}}}));
    EXPECT_EQ(ok(loadWordTargets(store)), (WordTargets{{"series-1/book-10", 50000}}));
    EXPECT_EQ(ok(getMetadata(store, "export-metadata:book:series-1/book-1")), std::nullopt);

    // Deleting the series for good takes the records of the books inside it and the series' own
    // export record, which outlived book-1's.
    ok(deleteSeries(store, "series-1"));
    ok(emptyTrash(store));
    EXPECT_TRUE(ok(loadChapterWordCounts(store)).empty());
    EXPECT_TRUE(ok(loadWordTargets(store)).empty());
    EXPECT_EQ(ok(getMetadata(store, "export-metadata:series:series-1")), std::nullopt);
}

TEST_F(WritingRecordTest, TargetsAndGoalsTravelInTheWorkspace)
{
    ok(setWordTarget(store, "series-1/book-1", 80000));
    ok(setWordTarget(store, "series-1/book-1/chapter-1", 3000));
    // A target of 0 removes the entry; the map read next has no zero in it.
    ok(setWordTarget(store, "series-1/book-1/chapter-1", 0));
    EXPECT_EQ(ok(loadWordTargets(store)), (WordTargets{{"series-1/book-1", 80000}}));

    EXPECT_EQ(ok(loadWritingGoals(store)), WritingGoals{});
    ok(saveWritingGoals(store, {1000, 250}));
    EXPECT_EQ(ok(loadWritingGoals(store)), (WritingGoals{1000, 250}));
    // Broken JSON gives the same default goals as a missing record, not an error.
    ok(setMetadata(store, kWritingGoalsKey, "{daily"));
    EXPECT_EQ(ok(loadWritingGoals(store)), WritingGoals{}) << "unreadable goals are none";
}

} // namespace
} // namespace fenn::store
