// Text that cannot be saved survives the program: while another program keeps every write out,
// the editor's text is also kept on disk, and a kill (a crash, a power cut) leaves it there whole
// for the next open.

#include "host/database.h"
#include "reliability/kill_text.h"
#include "store/chapter_content.h"
#include "store/workspace_file.h"
#include "store/workspace_identity.h"
#include "support/temp_dir.h"
#include "workspace/kept_texts.h"

#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace fenn::workspace {
namespace {

TEST(UnsavedTextTest, TextKeptWhileSavesFailSurvivesAKill)
{
    test::TempDir dir;
    const std::string path = dir.path("w.fenn");
    std::string id;
    {
        host::Database app;
        store::Store store(app);
        ASSERT_TRUE(store::createWorkspace(store, path, "W").has_value());
        id = store::workspaceId(store).value().value();
    }
    // Another program reading the workspace holds a read transaction: every write waits, then
    // fails.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM chapters;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    QProcess child;
    child.start(FENN_KILL_UNSAVED, {QString::fromStdString(path), "Typed while locked out"});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForReadyRead(60000)) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.readLine().trimmed().toStdString(), "kept");
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    const auto kept = keptTexts(id);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().chapterKey, "series-1/book-1/chapter-1");
    EXPECT_EQ(kept.front().chapterName, "Chapter 1");
    const auto text = test::storedChapterText(kept.front().storedText);
    ASSERT_TRUE(text.has_value()) << text.error().message;
    EXPECT_EQ(text->rfind("Typed while locked out", 0), 0u) << *text;

    host::Database app;
    store::Store store(app);
    ASSERT_TRUE(store::openWorkspaceReadOnly(store, path).has_value());
    EXPECT_EQ(store::loadChapter(store, "series-1", "book-1", "chapter-1")->content, "null")
        << "nothing reached the workspace";
}

} // namespace
} // namespace fenn::workspace
