/*
 * Sets up logging in a temporary folder, opens a database with quotes in its name, then checks the
 * line this logged and the size of the log after heavy writing.
 */
#include "host/logging.h"
#include "host/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace fenn::host {
namespace {

TEST(LoggingTest, OpenIsLoggedWithTheQuotedPathAndTheFileStaysSmall)
{
    test::TempDir dir;
    ASSERT_TRUE(setupLogging(dir.path("logs")).has_value());
    EXPECT_EQ(logFilePath(), dir.path("logs/fenn-orra.log"));
    Database database;
    const std::string path = dir.path("say \"hi\".fenn");
    ASSERT_TRUE(database.open(path).has_value());
    // The file is read back from disk next, so lines still buffered have to be written out first.
    moduleLogger("fenn_host::store_bridge")->flush();

    const std::string log = test::readFile(dir.path("logs/fenn-orra.log"));
    const std::regex line(R"(\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[fenn_host::store_bridge\]\[info\] db_open path=".*say \\"hi\\"\.fenn")");
    EXPECT_TRUE(std::regex_search(log, line)) << log;

    auto logger = moduleLogger("test");
    // Each line has at least 34 characters, so 2000 of them would exceed 68,000 bytes if all were
    // kept.
    for (int i = 0; i < 2000; ++i)
        logger->debug("filler line {} of the rotation test", i);
    logger->flush();
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path("logs"))) {
        ++files;
        EXPECT_LE(entry.file_size(), 40000u);
    }
    EXPECT_EQ(files, 1u);
}

} // namespace
} // namespace fenn::host
