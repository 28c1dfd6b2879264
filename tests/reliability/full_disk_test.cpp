#include "reliability/kill_text.h"
#include "store/chapter_content.h"
#include "store/workspace_file.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <cerrno>
#include <cstring>
#include <filesystem>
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
    ASSERT_GE(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0] == "failed: database or disk is full" ||
                lines[0] == "failed: disk I/O error")
        << lines[0].toStdString();
    // A product cut short by the limit names the system's reason, and leaves no file.
    EXPECT_EQ(lines[1].toStdString(),
              "product: cannot write '" + path + ".zip': " + std::strerror(EFBIG));
    EXPECT_FALSE(std::filesystem::exists(path + ".zip"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.root()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left beside the workspace";
    EXPECT_EQ(lines[2], "saved");

    host::Database database;
    Store store(database);
    ASSERT_TRUE(openWorkspace(store, path).has_value());
    const auto check = storeQuery(store, "PRAGMA integrity_check");
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(*check, (SqlRows{{nlohmann::json("ok")}}));
    const auto chapter = loadChapter(store, "series-1", "book-1", "chapter-1");
    ASSERT_TRUE(chapter.has_value()) << chapter.error().message;
    EXPECT_EQ(test::storedChapterText(chapter->content).value_or(""), test::killTestText(2000));
}

} // namespace
} // namespace fenn::store
