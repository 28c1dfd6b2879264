/*
 * Damages one of two workspace files, by rewriting raw bytes or by running SQL on it, then checks
 * what the store makes of it. One Store over one Database serves both files in turn, so opening
 * one leaves the other. The tests depend on that order: the good workspace is open whenever the
 * damaged file is rewritten, and a refused open must leave it current. A damaged file that does
 * open is read, and the good one is opened again before the next case.
 */
#include "host/database.h"
#include "reliability/kill_text.h"
#include "store/chapter_content.h"
#include "store/schema.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "support/temp_dir.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace fenn::store {
namespace {

// Workspace files that come from elsewhere: opening or loading one either reads what can be
// read or fails with a message, the workspace open before stays open, and nothing crashes.
class DamagedWorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createWorkspace(store, good, "Good").has_value());
        ASSERT_TRUE(createWorkspace(store, damaged, "Damaged").has_value());
        ASSERT_TRUE(saveChapterContent(store, "series-1", "book-1", "chapter-1",
                                       test::killTestDocument(400))
                        .has_value());
        // Ending on the good file leaves the damaged one closed, so its bytes can be replaced, and
        // gives the tests a known workspace to fall back to.
        ASSERT_TRUE(openWorkspace(store, good).has_value());
    }

    // Damages the closed file's bytes.
    void damageBytes(const std::function<void(std::string&)>& damage)
    {
        std::string bytes = test::readFile(damaged);
        damage(bytes);
        test::writeFile(damaged, bytes);
    }
    // Runs SQL on the damaged file through the store's database, then goes back to the good one.
    void damageRows(const std::string& sql)
    {
        // Opened on the database directly, not with openWorkspace; storeRun reaches this file
        // because the store works on the same database.
        ASSERT_TRUE(database.open(damaged).has_value());
        ASSERT_TRUE(storeRun(store, sql).has_value());
        ASSERT_TRUE(openWorkspace(store, good).has_value());
    }

    // Declaration order matters: the store is built from the database and both paths from the
    // directory, and destruction runs in reverse.
    test::TempDir dir;
    host::Database database;
    Store store{database};
    std::string good = dir.path("good.fenn");
    std::string damaged = dir.path("damaged.fenn");
};

TEST_F(DamagedWorkspaceTest, FilesThatAreCutOrOverwrittenFailOrReadWhatIsThere)
{
    const std::string original = test::readFile(damaged);
    struct Case
    {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // SQLite's header is 100 bytes, so 60 cuts into it. The replacement text is exactly 16
    // characters, the length of the signature it overwrites, so the file size stays the same.
    const std::vector<Case> cases{
        {"truncated to half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"truncated inside the header", [](std::string& bytes) { bytes.resize(60); }},
        {"random bytes in the middle",
         [](std::string& bytes) {
             // The fixed seed gives the same bytes on each run. In a file of 40,960 bytes, offsets
             // 20,480 to 21,179 would be overwritten.
             std::mt19937 random(11);
             for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 700; ++i)
                 bytes[i] = static_cast<char>(random());
         }},
        {"header overwritten",
         [](std::string& bytes) { bytes.replace(0, 16, "not a database!!"); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Starts from the undamaged bytes, so that damage does not add up from case to case.
        test::writeFile(damaged, original);
        damageBytes(row.damage);
        const auto opened = openWorkspace(store, damaged);
        if (!opened) {
            EXPECT_FALSE(opened.error().message.empty());
            EXPECT_EQ(store.currentWorkspacePath(), good);
            // Loading the tree shows that the earlier workspace can still be read, beyond its path
            // being remembered.
            const auto tree = loadWorkspaceTree(store);
            ASSERT_TRUE(tree.has_value()) << tree.error().message;
            EXPECT_EQ(tree->name, "Good");
            continue;
        }
        // What opens is read chapter by chapter; each either parses or fails with a message.
        const auto chapter = loadChapter(store, "series-1", "book-1", "chapter-1");
        if (!chapter) {
            EXPECT_FALSE(chapter.error().message.empty());
        } else if (const auto text = test::storedChapterText(chapter->content); !text) {
            EXPECT_FALSE(text.error().message.empty());
        }
        ASSERT_TRUE(openWorkspace(store, good).has_value());
    }
}

TEST_F(DamagedWorkspaceTest, ChapterContentThatIsNotADocumentFailsToLoadWithTheReason)
{
    struct Case
    {
        const char* name;
        std::string content;
        std::string reasonPart;
    };
    const std::vector<Case> cases{
        {"not JSON", "{\"root\": [1, 2", "parse error"},
        {"a leaf where a block belongs",
         R"({"root":{"type":"root","children":[{"type":"text","text":"x"}]}})", "text"},
        {"a node type outside the six",
         R"({"root":{"type":"root","children":[{"type":"table","children":[]}]}})", "table"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The content goes inside a single-quoted SQL literal, so a case must not contain a single
        // quote. Without a WHERE clause each run replaces what the previous case left.
        damageRows("UPDATE chapters SET content = '" + row.content + "'");
        ASSERT_TRUE(openWorkspace(store, damaged).has_value());
        const auto chapter = loadChapter(store, "series-1", "book-1", "chapter-1");
        // Either step may reject the content; both outcomes are folded into one result, so the
        // reason is checked wherever it arises.
        const auto text = chapter ? test::storedChapterText(chapter->content)
                                  : Result<std::string>(fail(chapter.error()));
        ASSERT_FALSE(text.has_value());
        EXPECT_NE(text.error().message.find(row.reasonPart), std::string::npos)
            << text.error().message;
        ASSERT_TRUE(openWorkspace(store, good).has_value());
    }
}

// A file from a newer version is never written by this one: refused for writing without a byte
// changed, the workspace open before stays open, and it reads as it is.
TEST_F(DamagedWorkspaceTest, AFileFromANewerVersionIsRefusedForWritingAndReadsAsItIs)
{
    damageRows("PRAGMA user_version = 99");
    // Taken after the version change, so later comparisons show only what the opens did.
    const std::string before = test::readFile(damaged);
    const auto refused = openWorkspace(store, damaged);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, newerVersionMessage(damaged));
    EXPECT_EQ(refused.error().kind, ErrorKind::NewerSchema);
    EXPECT_EQ(createWorkspace(store, damaged, "Mine").error().message,
              newerVersionMessage(damaged));
    EXPECT_EQ(store.currentWorkspacePath(), good);
    EXPECT_EQ(loadWorkspaceTree(store).value_or(WorkspaceTree{}).name, "Good");
    EXPECT_EQ(test::readFile(damaged), before);

    // The read-only open makes the damaged file current, so the chapter loaded next comes from it
    // and must match the text SetUp saved.
    const auto opened = openWorkspaceReadOnly(store, damaged);
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    EXPECT_EQ(opened->name, "Damaged");
    const auto chapter = loadChapter(store, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(chapter.has_value()) << chapter.error().message;
    EXPECT_EQ(test::storedChapterText(chapter->content).value_or(""), test::killTestText(400));
    EXPECT_EQ(test::readFile(damaged), before);
}

} // namespace
} // namespace fenn::store
