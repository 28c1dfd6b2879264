// The child of the Trash's kill test: in the workspace at argv[1] (made with a book of 1,000
// chapters the first time), moves that book to the Trash and back, over and over, and prints
// each move's number, from argv[2] on, once it is complete. It runs until it is killed.
#include "host/database.h"
#include "host/logging.h"
#include "reliability/kill_text.h"
#include "store/book_import.h"
#include "store/trash.h"
#include "store/workspace_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace fenn;

constexpr int kChapters = 1000;

bool holdsLongBook(const store::WorkspaceTree& tree)
{
    return std::ranges::any_of(tree.series.front().books,
                               [](const store::BookNode& book) { return book.slug == "long"; });
}

int failed(const char* what, const std::string& error)
{
    std::fprintf(stderr, "%s failed: %s\n", what, error.c_str());
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    // Standard output carries only the reports the parent reads.
    host::logWarningsToStandardError();
    host::Database database;
    store::Store store(database);
    auto tree = store::createWorkspace(store, argv[1], "Kill Test");
    if (!tree)
        return failed("open", tree.error().message);
    auto trashed = store::listTrash(store);
    if (!trashed)
        return failed("list", trashed.error().message);
    if (!holdsLongBook(*tree) && trashed->empty()) {
        std::vector<store::FilledChapter> chapters;
        for (int i = 1; i <= kChapters; ++i)
            chapters.push_back(
                {"Chapter " + std::to_string(i), test::killTestDocument(i % 40 + 1)});
        auto added = store::addFilledBook(store, {"series-1", {}}, "Long", chapters);
        if (!added)
            return failed("build", added.error().message);
        tree = std::move(added->tree);
    }
    for (int number = std::atoi(argv[2]);; ++number) {
        if (holdsLongBook(*tree)) {
            auto moved = store::moveToTrash(store, {store::ItemKind::Book, "series-1", "long", {}});
            if (!moved)
                return failed("delete", moved.error().message);
            tree = std::move(moved->tree);
        } else {
            auto entries = store::listTrash(store);
            if (!entries || entries->empty())
                return failed("restore", entries ? "the Trash is empty" : entries.error().message);
            auto restored = store::restoreFromTrash(store, entries->front().id);
            if (!restored)
                return failed("restore", restored.error().message);
            tree = std::move(restored->tree);
        }
        std::printf("%d\n", number);
        std::fflush(stdout);
    }
}
