// The history list of a chapter: its snapshots with their words, counted by the editor's rule.

#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/workspace_file.h"
#include "support/temp_dir.h"
#include "workspace/chapter_history.h"

#include <gtest/gtest.h>

namespace fenn::workspace {
namespace {

// Each text is one or more finished JSON nodes, already joined by commas; this wraps each in a
// paragraph and puts commas between the paragraphs.
std::string paragraphs(std::initializer_list<std::string> texts)
{
    std::string blocks;
    for (const std::string& text : texts)
        blocks += std::string(blocks.empty() ? "" : ",") + R"({"type":"paragraph","children":[)" +
                  text + "]}";
    return R"({"root":{"type":"root","children":[)" + blocks + "]}}";
}

std::string text(const std::string& characters)
{
    return R"({"type":"text","text":")" + characters + R"("})";
}

// In a raw string the \t stays a backslash and a letter, which is the escape JSON needs; a real
// tab character would be invalid there.
const std::string kTab = R"({"type":"tab","text":"\t","detail":2})";

TEST(ChapterHistoryTest, SnapshotsAreCountedAsTheEditorCountsAndUnreadableOnesSaySo)
{
    struct Row
    {
        const char* name;
        std::string stored;
        std::int64_t words;
        bool readable;
    };
    // Runs join without a space, so "half" and "way" are one word and "end" makes 2. A Greek word
    // counts once but each Japanese character counts by itself: 3 + 7 = 10. Unreadable content
    // also reports 0 words, so `readable` is what tells it from an empty chapter.
    const Row rows[] = {
        {"never saved", "null", 0, true},
        {"two paragraphs, one opening with a tab",
         paragraphs({text("Two words"), kTab + "," + text("three")}), 3, true},
        {"a scene break counts nothing", paragraphs({text("* * *")}), 0, true},
        {"the runs of a paragraph are one text",
         paragraphs({text("half") + "," + text("way"), text("end")}), 2, true},
        {"Greek and Japanese", paragraphs({text("Αθήνα is big"), text("吾輩は猫である")}), 10,
         true},
        {"not JSON", "not json{", 0, false},
        {"no root", R"({"text":"outside the root"})", 0, false},
        {"a node type no reader knows", R"({"root":{"type":"root","children":[{"type":"list"}]}})",
         0, false},
    };
    test::TempDir dir;
    host::Database database;
    store::Store store{database};
    ASSERT_TRUE(store::createWorkspace(store, dir.path("w.fenn"), "W").has_value());
    // All rows go through the same chapter, so its history grows; the newest snapshot comes first,
    // and front() is the row just stored.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(
            store::saveChapterContent(store, "series-1", "book-1", "chapter-1", row.stored));
        ASSERT_TRUE(store::snapshotChapter(store, "series-1", "book-1", "chapter-1"));
        const auto history = listChapterHistory(store, "series-1", "book-1", "chapter-1");
        ASSERT_TRUE(history.has_value()) << history.error().message;
        ASSERT_FALSE(history->empty());
        EXPECT_EQ(history->front().wordCount, row.words);
        EXPECT_EQ(history->front().readable, row.readable);
    }
    // The book is what is missing here, yet the error names the chapter.
    EXPECT_EQ(listChapterHistory(store, "series-1", "gone", "chapter-1").error().message,
              "chapter 'chapter-1' not found");
}

} // namespace
} // namespace fenn::workspace
