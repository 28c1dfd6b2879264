// The words of what the Trash holds and of what a delete would move there or lose.

#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/structure_ops.h"
#include "store/workspace_file.h"
#include "store/writing_record.h"
#include "support/temp_dir.h"
#include "workspace/trash_contents.h"

#include <gtest/gtest.h>

namespace fenn::workspace {
namespace {

// Checks how chapters, words and snapshots are added up for an item about to be deleted, for each
// entry in the Trash and for a deletion for good. The fixture mixes a chapter with a kept count,
// one with text only, one that cannot be read and an empty one, so each sum crosses several ways
// of counting. What an entry would bring back and what deleting it would lose are separate
// figures, and they differ once a chapter was trashed before its book.
std::string paragraph(const std::string& words)
{
    // The words are set into the JSON as they are, without escaping, so they must hold no quotes
    // or backslashes.
    return R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
           R"({"type":"text","text":")" +
           words + R"("}]}]}})";
}

// Unwraps a result inside an expression. A failure is recorded with its message and an empty value
// is returned, so the test continues to its next check.
template <typename T> T ok(Result<T> result)
{
    EXPECT_TRUE(result.has_value()) << result.error().message;
    return result ? std::move(*result) : T{};
}

// "Series 1" > "Book 1" > "Chapter 1" (3 words, kept by a save, 2 snapshots), "Chapter 2" (2
// words never counted), "Chapter 3" (text that cannot be read); "Series 2" > "Book 1" >
// "Chapter 1" (empty).
class TrashContentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store::createWorkspace(store, dir.path("w.fenn"), "W").has_value());
        for (const char* name : {"Chapter 2", "Chapter 3"})
            ASSERT_TRUE(store::addChapter(store, "series-1", "book-1", name).has_value());
        ASSERT_TRUE(store::addSeries(store, "Series 2").has_value());
        // This save keeps a word count of 3 beside the text, whereas the plain content saves below
        // leave none.
        ASSERT_TRUE(store::saveWrittenChapter(store, "series-1", "book-1", "chapter-1",
                                              paragraph("one two three"),
                                              {{3, 13, 11}, 3, QDate(2025, 3, 3)}));
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(store::snapshotChapter(store, "series-1", "book-1", "chapter-1"));
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", "chapter-2",
                                              paragraph("four five")));
        ASSERT_TRUE(
            store::saveChapterContent(store, "series-1", "book-1", "chapter-3", "not json{"));
    }

    // Moves an item to the Trash and returns its entry's id, or 0 when the move reports none.
    std::int64_t trash(const store::ItemAddress& item)
    {
        return ok(store::moveToTrash(store, item)).trashId.value_or(0);
    }

    test::TempDir dir;
    host::Database database;
    store::Store store{database};
};

TEST_F(TrashContentsTest, WhatADeleteTakesIsCountedBeforeItGoes)
{
    using store::ItemKind;
    struct Case
    {
        const char* name;
        store::ItemAddress item;
        // Written as {{chapters, words}, snapshots}.
        ItemSummary summary;
    };
    // An unreadable chapter still counts as a chapter, with 0 words. The book therefore sums to 1
    // + 1 + 1 = 3 chapters and 3 + 2 + 0 = 5 words, with the 2 snapshots of its first chapter. A
    // chapter slug that matches nothing gives zeros, while a missing book is an error.
    const Case cases[] = {
        {"a saved chapter", {ItemKind::Chapter, "series-1", "book-1", "chapter-1"}, {{1, 3}, 2}},
        {"a chapter never counted",
         {ItemKind::Chapter, "series-1", "book-1", "chapter-2"},
         {{1, 2}, 0}},
        {"a chapter that cannot be read",
         {ItemKind::Chapter, "series-1", "book-1", "chapter-3"},
         {{1, 0}, 0}},
        {"a book", {ItemKind::Book, "series-1", "book-1", ""}, {{3, 5}, 2}},
        {"a series", {ItemKind::Series, "series-2", "", ""}, {{1, 0}, 0}},
        {"a chapter slug that matches nothing",
         {ItemKind::Chapter, "series-1", "book-1", "x"},
         {{0, 0}, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemSummary summary = ok(summarizeItem(store, c.item));
        EXPECT_EQ(summary.held, c.summary.held);
        EXPECT_EQ(summary.snapshots, c.summary.snapshots);
    }
    EXPECT_EQ(summarizeItem(store, {ItemKind::Book, "series-1", "gone", ""}).error().message,
              "book 'gone' not found");
}

TEST_F(TrashContentsTest, EachEntryCountsWhatComesBackWithItAndADeleteForGoodAllItHolds)
{
    using store::ItemKind;
    // The order matters: the chapter gets its own entry first, and the book then goes without it.
    // The later entry is listed first.
    const auto chapter = trash({ItemKind::Chapter, "series-1", "book-1", "chapter-2"});
    const auto book = trash({ItemKind::Book, "series-1", "book-1", ""});
    const auto items = ok(listTrashItems(store));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].entry.id, book);
    EXPECT_EQ(items[0].entry.name, "Book 1");
    // Restoring the book brings back chapters 1 and 3 only, so 2 chapters and 3 + 0 words.
    EXPECT_EQ((WordsInChapters{items[0].chapters, items[0].words}), (WordsInChapters{2, 3}));
    EXPECT_EQ(items[1].entry.id, chapter);
    EXPECT_EQ(items[1].entry.bookName, "Book 1");
    EXPECT_EQ((WordsInChapters{items[1].chapters, items[1].words}), (WordsInChapters{1, 2}));

    // Deleting the book for good also takes chapter 2, although that has its own entry: 3 chapters
    // and 3 + 2 = 5 words.
    EXPECT_EQ(ok(lossOfDeleting(store, book)), (WordsInChapters{3, 5}));
    EXPECT_EQ(ok(lossOfDeleting(store, chapter)), (WordsInChapters{1, 2}));
    // No id means the whole Trash. Chapter 2 belongs to both entries but is counted once, giving
    // {3, 5} and not {4, 7}.
    EXPECT_EQ(ok(lossOfDeleting(store, std::nullopt)), (WordsInChapters{3, 5}));
    // An id with no entry loses nothing and is not an error.
    EXPECT_EQ(ok(lossOfDeleting(store, 99)), (WordsInChapters{0, 0}));
    EXPECT_EQ(ok(store::storedChapterText(store, 3)), "not json{") << "counting wrote nothing";
}

} // namespace
} // namespace fenn::workspace
