// The child of the full-disk test: stores a small chapter in the workspace at argv[1], then
// limits the size of any file it writes (RLIMIT_FSIZE, SIGXFSZ ignored so a write past the limit
// fails with EFBIG instead of ending the process) and saves a large one, which must fail. The
// text stays in memory; with the limit lifted the same save is tried again. Prints
// "failed: <error>" and "saved" (or "saved too early", "failed again: <error>"). Under the limit
// it also writes a product larger than it to argv[1] + ".zip" and prints "product: <error>".
#include "host/database.h"
#include "host/logging.h"
#include "reliability/kill_text.h"
#include "store/chapter_content.h"
#include "store/file_utils.h"
#include "store/workspace_file.h"

#include <QFileInfo>
#include <QString>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

bool setFileSizeLimit(rlim_t bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace fenn;
    if (argc != 2)
        return 2;
    // Standard output carries only the reports the parent reads.
    host::logWarningsToStandardError();
    host::Database database;
    store::Store store(database);
    if (!store::createWorkspace(store, argv[1], "Full Disk") ||
        !store::saveChapterContent(store, "series-1", "book-1", "chapter-1",
                                   test::killTestDocument(3)))
        return 1;
    std::signal(SIGXFSZ, SIG_IGN);
    const auto size = static_cast<rlim_t>(QFileInfo(QString::fromUtf8(argv[1])).size());
    if (!setFileSizeLimit(size))
        return 1;
    const store::ChapterContent pending = test::killTestDocument(2000);
    if (auto saved = store::saveChapterContent(store, "series-1", "book-1", "chapter-1", pending);
        saved) {
        std::printf("saved too early\n");
        return 0;
    } else {
        std::printf("failed: %s\n", saved.error().message.c_str());
    }
    // The product's path stands for one the writer chose in the save dialog.
    store::FileUtilities files(store);
    const std::string productPath = std::string(argv[1]) + ".zip";
    files.grant(productPath);
    const std::vector<std::uint8_t> product(size + 4096, 'x');
    const auto written = files.writeFileBytes(productPath, product);
    std::printf("product: %s\n", written ? "written" : written.error().message.c_str());
    if (!setFileSizeLimit(RLIM_INFINITY))
        return 1;
    if (auto saved = store::saveChapterContent(store, "series-1", "book-1", "chapter-1", pending);
        !saved) {
        std::printf("failed again: %s\n", saved.error().message.c_str());
        return 0;
    }
    std::printf("saved\n");
    return 0;
}
