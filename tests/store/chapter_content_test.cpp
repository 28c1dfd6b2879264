/*
 * Checks how chapter text is saved, read, snapshotted, restored and exported, with metadata and
 * bulk reads alongside. Documents are built as JSON by small helpers and handed to the store as
 * text, which it must return unchanged. Saving does not touch the history; a snapshot copies the
 * text stored at that moment, so the order of save and snapshot decides what the history holds.
 * History lists come newest first and are cut to a fixed length whenever a snapshot is added. Many
 * tests count on ids starting at 1 in a new store.
 */
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/metadata.h"
#include "store/structure_ops.h"
#include "store/workspace_file.h"
#include "store_fixture.h"

namespace fenn::store {
namespace {

using nlohmann::json;

// A document in the stored form, its members deliberately out of alphabetical order.
ChapterContent paragraphs(std::initializer_list<ChapterContent> blocks)
{
    ChapterContent root{{"type", "root"}, {"children", ChapterContent::array()}};
    for (const auto& block : blocks)
        root["children"].push_back(block);
    return ChapterContent{{"root", root}};
}

ChapterContent paragraph(std::initializer_list<ChapterContent> leaves)
{
    return ChapterContent{{"type", "paragraph"}, {"format", ""}, {"children", leaves}};
}

ChapterContent text(const std::string& characters)
{
    return ChapterContent{{"type", "text"}, {"text", characters}, {"format", 0}};
}

const ChapterContent kTab{{"type", "tab"}, {"text", "\t"}, {"detail", 2}};

class ChapterContentTest : public StoreFixture
{
protected:
    // Returns the result unopened, so the caller decides whether it has to succeed.
    VoidResult save(const ChapterContent& document, const std::string& chapter = "chapter-1")
    {
        return saveChapterContent(store, "series-1", "book-1", chapter, document.dump());
    }
    std::string storedContent(const std::string& chapter = "chapter-1")
    {
        // Reads the column by SQL, so a fault in loadChapter cannot hide one in saving. The book
        // id keeps chapters with the same slug in other books out of the answer.
        return query("SELECT content FROM chapters WHERE slug = ? AND book_id = 1", {chapter})
            .at(0)
            .at(0)
            .get<std::string>();
    }
    void snapshot() { ok(snapshotChapter(store, "series-1", "book-1", "chapter-1")); }
    std::vector<SnapshotRecord> history()
    {
        return ok(listChapterSnapshots(store, "series-1", "book-1", "chapter-1"));
    }
};

// The store keeps a document's text exactly as written and gives it back as it is.
TEST_F(ChapterContentTest, SavedTextIsStoredAndReadBackAsItIs)
{
    // A chapter that was never saved holds the JSON text "null", not an empty string.
    EXPECT_EQ(ok(loadChapter(store, "series-1", "book-1", "chapter-1")),
              (ChapterRecord{"Chapter 1", "chapter-1", "null"}));

    const std::string text =
        R"({"root":{"type":"root","children":[{"type":"paragraph","children":[)"
        R"({"type":"text","text":"Hello )"
        "\u00fcber"
        R"("}]}]}})";
    ok(saveChapterContent(store, "series-1", "book-1", "chapter-1", text));
    EXPECT_EQ(storedContent(), text);
    EXPECT_EQ(ok(loadChapter(store, "series-1", "book-1", "chapter-1")).content, text);
}

TEST_F(ChapterContentTest, SaveFindsTheChapterByAllThreeSlugs)
{
    // Same book and chapter slugs in a second series: only the named one changes.
    ok(addSeries(store, "Series 2"));
    const std::string empty = paragraphs({}).dump();
    ok(saveChapterContent(store, "series-2", "book-1", "chapter-1", empty));
    EXPECT_EQ(storedContent(), "null");
    EXPECT_EQ(ok(loadChapter(store, "series-2", "book-1", "chapter-1")).content, empty);

    // The two saves name a missing chapter and a missing series. Both succeed and write nothing,
    // unlike the loads, which report a missing chapter as an error.
    ok(saveChapterContent(store, "series-1", "book-1", "deleted", empty));
    ok(saveChapterContent(store, "gone", "book-1", "chapter-1", empty));
    EXPECT_EQ(storedContent(), "null") << "a chapter that is gone is not an error";
}

// Text that is not JSON is handed on as it is, for the readers above to refuse; a snapshot of it
// cannot be restored and is listed as unreadable. Nothing is written.
TEST_F(ChapterContentTest, StoredTextThatIsNotJsonIsKeptAndCannotBeRestored)
{
    run("UPDATE chapters SET content = 'not json{'");
    snapshot(); // copies the text as stored, without reading it as JSON
    // Taken after the snapshot, so the calls that follow are the ones that must leave the file
    // untouched, the refused restore included.
    const auto bytesBefore = test::readFile(path);

    EXPECT_EQ(ok(loadChapter(store, "series-1", "book-1", "chapter-1")).content, "not json{");
    EXPECT_EQ(ok(loadBookChapters(store, "series-1", "book-1")).at(0).content, "not json{");
    // rfind with position 0 looks for a match at the very start, so this asks whether the message
    // begins with that text. Snapshot 1 is the one just taken.
    EXPECT_EQ(restoreSnapshot(store, "series-1", "book-1", "chapter-1", 1)
                  .error()
                  .message.rfind("[json.exception.parse_error.101] parse error at line 1, column 2", 0),
              0u);
    const auto history = ok(listChapterSnapshots(store, "series-1", "book-1", "chapter-1"));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].content, "not json{");
    EXPECT_EQ(test::readFile(path), bytesBefore);
}

TEST_F(ChapterContentTest, LookupsFailWithTheirTexts)
{
    EXPECT_EQ(loadChapter(store, "series-1", "book-1", "gone").error().message,
              "chapter 'gone' not found");
    // The book is what is missing here, yet the message names the chapter: the three slugs are
    // looked up together.
    EXPECT_EQ(listChapterSnapshots(store, "series-1", "gone", "chapter-1").error().message,
              "chapter 'chapter-1' not found");
    EXPECT_EQ(snapshotChapter(store, "series-1", "book-1", "gone").error().message,
              "chapter 'gone' not found");
    EXPECT_EQ(listChapterSnapshots(store, "series-1", "gone", "chapter-1").error().message,
              "chapter 'chapter-1' not found");
    EXPECT_EQ(loadSnapshot(store, 99).error().message, "snapshot 99 not found");
    EXPECT_EQ(restoreSnapshot(store, "series-1", "book-1", "chapter-1", 99).error().message,
              "snapshot 99 not found");
    // The failed snapshot and restore must not leave a row behind.
    EXPECT_EQ(count("chapter_history"), 0);
    // The editor tells a missing chapter from an unreadable one by this kind alone.
    for (const ErrorKind kind :
         {loadChapter(store, "series-1", "book-1", "gone").error().kind,
          loadChapter(store, "gone", "book-1", "chapter-1").error().kind,
          loadSnapshot(store, 99).error().kind,
          restoreSnapshot(store, "series-1", "book-1", "chapter-1", 99).error().kind})
        EXPECT_EQ(kind, ErrorKind::NotFound);
}

TEST_F(ChapterContentTest, HistoryKeepsTheNewestFifteenSnapshotsWithTheirText)
{
    EXPECT_TRUE(history().empty());
    // This one gets id 1. The fifteen below get ids 2 to 16, and the last of them pushes it out,
    // which the smallest remaining id of 2 shows.
    snapshot(); // of the never-saved content
    const auto saved =
        paragraphs({paragraph({text("Two words")}), paragraph({kTab, text("three")})});
    ok(save(saved));
    for (int i = 0; i < 15; ++i)
        snapshot();

    const auto entries = history();
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(query("SELECT min(id) FROM chapter_history"), (SqlRows{{json(2)}}))
        << "the first is gone";
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        // Times may be equal, since several snapshots can fall within one millisecond; ids must
        // strictly fall.
        EXPECT_GE(entries[i].savedAt, entries[i + 1].savedAt);
        EXPECT_GT(entries[i].id, entries[i + 1].id);
    }
    EXPECT_EQ(entries.front().content, saved.dump());
    EXPECT_EQ(entries.back().content, saved.dump());
    // The time itself changes with each run, so just its length is compared: 24 characters, with
    // milliseconds and a closing Z.
    EXPECT_EQ(entries.front().savedAt.size(), std::string("2024-05-01T09:30:12.345Z").size());
}

// Older snapshots dated in the future (a clock set forward, a file from another machine) never
// push out the snapshot just taken: history keeps growing with each save.
TEST_F(ChapterContentTest, TheSnapshotJustTakenIsKeptWhateverDatesOthersCarry)
{
    // Inserted by SQL to set the date, which a snapshot takes for itself. They fill the history,
    // so each snapshot below has to push one out.
    for (int i = 0; i < 15; ++i)
        run("INSERT INTO chapter_history (chapter_id, content, saved_at) "
            "VALUES (1, 'null', '2999-01-01T00:00:00.000Z')");
    for (const char* words : {"one", "two"}) {
        ok(save(paragraphs({paragraph({text(words)})})));
        snapshot();
        const auto entries = history();
        ASSERT_EQ(entries.size(), 15u);
        // Looked for by the highest id, since by date the rows from 2999 would come before the
        // snapshot just taken.
        const auto newest = std::ranges::max_element(entries, {}, &SnapshotRecord::id);
        EXPECT_EQ(ok(loadSnapshot(store, newest->id)),
                  paragraphs({paragraph({text(words)})}).dump());
    }
}

TEST_F(ChapterContentTest, PruningBreaksEqualTimesByTheHigherId)
{
    // Direct inserts are not pruned, so 16 rows can stand here, one above the limit, with ids 1 to
    // 16.
    for (int i = 0; i < 16; ++i)
        run("INSERT INTO chapter_history (chapter_id, content, saved_at) "
            "VALUES (1, 'null', '2024-05-01T09:30:12.345Z')");
    run("UPDATE chapters SET content = '{\"root\":{\"text\":\"newest\"}}'");
    // Gets id 17 and a later time than the rest. Of the 17 rows 15 may stay: 17 itself and, among
    // the equal times, ids 16 down to 3.
    snapshot();
    const auto entries = history();
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries.front().id, 17);
    EXPECT_EQ(entries.front().content, R"({"root":{"text":"newest"}})");
    EXPECT_EQ(entries.at(1).id, 16);
    EXPECT_EQ(entries.back().id, 3) << "ids 1 and 2 are the oldest of the equal times";
}

// A restore first keeps the current text as a snapshot of its own, so it can be undone from the
// history; the restored snapshot stays.
TEST_F(ChapterContentTest, RestoreKeepsTheCurrentTextAsASnapshotFirst)
{
    const auto first = paragraphs({paragraph({text("first")})});
    const auto current = paragraphs({paragraph({text("current text")})});
    ok(save(first));
    snapshot();
    ok(save(current));
    // Holds one snapshot, "first"; the current text is in the chapter but not yet in the history,
    // so a restore that did not keep it would lose it.
    const auto before = history();

    ok(restoreSnapshot(store, "series-1", "book-1", "chapter-1", before.back().id));
    EXPECT_EQ(ok(loadChapter(store, "series-1", "book-1", "chapter-1")).content, first.dump());
    const auto after = history();
    ASSERT_EQ(after.size(), 2u);
    // Compares the whole record, so the restored snapshot must keep its id and time as well as its
    // text.
    EXPECT_EQ(after.back(), before.back());
    EXPECT_EQ(ok(loadSnapshot(store, after.front().id)), current.dump());

    // Undoes the restore with the snapshot that the restore itself made.
    ok(restoreSnapshot(store, "series-1", "book-1", "chapter-1", after.front().id));
    EXPECT_EQ(ok(loadChapter(store, "series-1", "book-1", "chapter-1")).content, current.dump());
}

// With the history full, restoring its oldest snapshot still works: keeping the current text
// prunes the oldest, so the snapshot is read before.
TEST_F(ChapterContentTest, RestoringTheOldestOfAFullHistoryWorks)
{
    const auto oldest = paragraphs({paragraph({text("oldest")})});
    ok(save(oldest));
    snapshot();
    ok(save(paragraphs({paragraph({text("later")})})));
    // Starts at 1 because the oldest is already in: one plus kHistoryLimit - 1 more fills the
    // history exactly, with nothing pruned yet.
    for (int i = 1; i < kHistoryLimit; ++i)
        snapshot();
    const auto full = history();
    ASSERT_EQ(full.size(), std::size_t(kHistoryLimit));

    // Keeping the current text makes one snapshot too many and removes the very row being
    // restored. The restore works just if that row's text was read first.
    ok(restoreSnapshot(store, "series-1", "book-1", "chapter-1", full.back().id));
    EXPECT_EQ(ok(loadChapter(store, "series-1", "book-1", "chapter-1")).content, oldest.dump());
    EXPECT_EQ(history().size(), std::size_t(kHistoryLimit));
}

TEST_F(ChapterContentTest, MetadataHoldsOneValuePerKey)
{
    // A key that was never set gives no value, which differs from a key set to an empty string, as
    // the last lines show.
    EXPECT_EQ(ok(getMetadata(store, "settings")), std::nullopt);
    ok(setMetadata(store, "settings", "{\"a\":1}"));
    ok(setMetadata(store, "settings", "{\"a\":2}"));
    EXPECT_EQ(ok(getMetadata(store, "settings")), "{\"a\":2}");
    // The second write must replace the row and not add another with the same key.
    EXPECT_EQ(query("SELECT count(*) FROM metadata WHERE key = 'settings'"), (SqlRows{{json(1)}}));
    ok(setMetadata(store, "export-metadata:book:s\u00e9rie/b", ""));
    EXPECT_EQ(ok(getMetadata(store, "export-metadata:book:s\u00e9rie/b")), "");
}

TEST_F(ChapterContentTest, BulkReadsFollowTheTreeOrder)
{
    for (const char* name : {"Two", "Three"})
        ok(addChapter(store, "series-1", "book-1", name));
    ok(save(paragraphs({}), "two"));
    // Moves Three up one place, so the order becomes Chapter 1, Three, Two. Tree order now differs
    // from the order of creation, and a read sorted by id would fail.
    ok(moveChapter(store, "series-1", "book-1", "three", -1));
    ok(addSeries(store, "Later"));
    // Leaves the series "later" with a book but no chapters, to show that an empty book adds
    // nothing to the reads.
    ok(deleteChapter(store, "later", "book-1", "chapter-1"));
    ok(addBook(store, "series-1", "Second"));

    const auto chapters = ok(loadBookChapters(store, "series-1", "book-1"));
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[1], (ChapterRecord{"Three", "three", "null"}));
    EXPECT_EQ(chapters[2], (ChapterRecord{"Two", "two", paragraphs({}).dump()}));
    // A missing book gives an empty list and not an error.
    EXPECT_TRUE(ok(loadBookChapters(store, "series-1", "gone")).empty());
    EXPECT_TRUE(ok(loadBookChapters(store, "later", "book-1")).empty());

    // Collects what forEachChapter hands to the callback. The empty result returned each time
    // means success.
    const auto read = [&](const std::string& series, const std::string& book) {
        std::vector<WorkspaceChapterRecord> records;
        ok(forEachChapter(store, series, book, [&](WorkspaceChapterRecord& chapter) -> VoidResult {
            records.push_back(chapter);
            return {};
        }));
        return records;
    };
    const auto keys = [](const std::vector<WorkspaceChapterRecord>& records) {
        std::vector<std::string> keys;
        for (const auto& chapter : records)
            keys.push_back(chapter.seriesSlug + "/" + chapter.bookSlug + "/" + chapter.chapterSlug);
        return keys;
    };
    // An empty series slug stands for the whole workspace and an empty book slug for the whole
    // series. Both give these four, as the one other series has no chapters.
    const std::vector<std::string> all{"series-1/book-1/chapter-1", "series-1/book-1/three",
                                       "series-1/book-1/two", "series-1/second/chapter-1"};
    EXPECT_EQ(keys(read("", "")), all);
    EXPECT_EQ(keys(read("series-1", "")), all);
    EXPECT_EQ(keys(read("series-1", "second")),
              std::vector<std::string>{"series-1/second/chapter-1"});
    EXPECT_TRUE(read("later", "").empty());
    const auto first = read("", "").front();
    EXPECT_EQ(first.seriesName + " / " + first.bookName + " / " + first.chapterName,
              "Series 1 / Book 1 / Chapter 1");
}

// A change of many chapters (a replace across the workspace) keeps each one's text as a
// labelled snapshot first, and is all or nothing.
TEST_F(ChapterContentTest, ChangingManyChaptersKeepsEachOneFirstAndIsAllOrNothing)
{
    ok(addChapter(store, "series-1", "book-1", "Two"));
    const auto first = paragraphs({paragraph({text("Mara wept")})});
    const auto second = paragraphs({paragraph({text("and Mara")})});
    ok(save(first));
    ok(save(second, "two"));
    const auto change = [](const std::string& chapter, const ChapterContent& document) {
        return ChapterTextChange{"series-1", "book-1", chapter, document.dump()};
    };
    const auto nell = paragraphs({paragraph({text("Nell wept")})});
    const auto andNell = paragraphs({paragraph({text("and Nell")})});
    // Both changes go in one call, which takes the snapshots itself; no snapshot was made before
    // it.
    ok(changeChapterTexts(store, {change("chapter-1", nell), change("two", andNell)},
                          "Before replace"));
    EXPECT_EQ(storedContent(), nell.dump());
    EXPECT_EQ(storedContent("two"), andNell.dump());
    const auto kept = history();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().label, "Before replace");
    EXPECT_EQ(ok(loadSnapshot(store, kept.front().id)), first.dump());
    // One snapshot for each of the two chapters.
    EXPECT_EQ(count("chapter_history"), 2);

    // The second chapter cannot be written: the first one's write and snapshot are undone too.
    run("CREATE TRIGGER refuse BEFORE UPDATE OF content ON chapters WHEN NEW.slug = 'two' "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    // The first change would succeed by itself, so finding its old text and the same snapshot
    // count afterwards shows that the whole call was undone.
    const auto failed = changeChapterTexts(
        store, {change("chapter-1", first), change("two", second)}, "Before replace");
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message, "database or disk is full");
    EXPECT_EQ(storedContent(), nell.dump());
    EXPECT_EQ(storedContent("two"), andNell.dump());
    EXPECT_EQ(count("chapter_history"), 2);
    // Here a missing chapter is an error, while a plain save to one passes quietly.
    EXPECT_EQ(changeChapterTexts(store, {change("gone", first)}, "Before replace").error().message,
              "chapter 'gone' not found");
}

TEST_F(ChapterContentTest, ExportGivesTheCommittedFileBytes)
{
    ok(save(paragraphs({})));
    const auto bytes = ok(exportWorkspaceBytes(store));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), test::readFile(path));
    // The length is given because the 16-byte SQLite header ends in a zero byte, which a string
    // made from the literal alone would lose.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 16), std::string("SQLite format 3\0", 16));
}

} // namespace
} // namespace fenn::store
