// The child of the kill test: writes the first chapter of the workspace at argv[1] through the
// store, write after write from number argv[2] on, a snapshot after every tenth, and prints each
// number once that write (and its snapshot) is complete. It runs until it is killed.
#include "host/database.h"
#include "host/logging.h"
#include "reliability/kill_text.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/workspace_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    using namespace fenn;
    if (argc != 3)
        return 2;
    // Standard output carries only the reports the parent reads.
    host::logWarningsToStandardError();
    host::Database database;
    store::Store store(database);
    if (const auto opened = store::createWorkspace(store, argv[1], "Kill Test"); !opened) {
        std::fprintf(stderr, "open failed: %s\n", opened.error().message.c_str());
        return 1;
    }
    for (int number = std::atoi(argv[2]);; ++number) {
        const auto saved = store::saveChapterContent(store, "series-1", "book-1", "chapter-1",
                                                     test::killTestDocument(number));
        if (!saved) {
            std::fprintf(stderr, "save failed: %s\n", saved.error().message.c_str());
            return 1;
        }
        if (number % 10 == 0) {
            if (const auto snapshot =
                    store::snapshotChapter(store, "series-1", "book-1", "chapter-1");
                !snapshot) {
                std::fprintf(stderr, "snapshot failed: %s\n", snapshot.error().message.c_str());
                return 1;
            }
        }
        std::printf("%d\n", number);
        std::fflush(stdout);
    }
}
