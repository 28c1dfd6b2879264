#include "reliability/kill_text.h"
#include "store/chapter_content.h"
#include "store/workspace_file.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace fenn::store {
namespace {

// A disk that fills up during a save: the save fails with SQLite's own message, the file keeps
// the last good text, and the next save once there is room writes the text that was kept.
TEST(FullDiskTest, AFailedSaveKeepsTheFileAndTheNextSaveWritesTheText)
{
    test::TempDir dir;
    const std::string path = dir.path("full.fenn");
    QProcess child;
    child.start(FENN_FULL_DISK_WRITER, {QString::fromStdString(path)});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
    ASSERT_GE(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0] == "failed: database or disk is full" ||
                lines[0] == "failed: disk I/O error")
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], "saved");

    host::AppState app;
    Store store(app);
    ASSERT_TRUE(openWorkspace(store, path).has_value());
    const auto check = storeQuery(store, "PRAGMA integrity_check");
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(*check, (SqlRows{{nlohmann::json("ok")}}));
    const auto chapter = loadChapter(store, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(chapter.has_value()) << chapter.error();
    EXPECT_EQ(test::storedChapterText(chapter->content).value_or(""), test::killTestText(2000));
}

} // namespace
} // namespace fenn::store
