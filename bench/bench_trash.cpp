// The Trash, in the same run: moving a book of 1,000 chapters (a million words) to the Trash and
// restoring it, each against reading the tree of the workspace that holds it (the 10,000
// chapters of the large workspace and the book). Each move commits on its own, as the window's
// do, so its file syncs are in its time.

#include "bench_chapter.h"
#include "document/chapter_document_json.h"
#include "large_workspace.h"
#include "store/trash.h"
#include "store/workspace_tree_ops.h"
#include "timing.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <spdlog/spdlog.h>

namespace {

using namespace fenn;
constexpr int kRuns = 9;
// The slugs must match the rows addLongBook inserts. The last field stays empty because the
// address names a whole book, not a chapter in it.
const store::ItemAddress kBook{store::ItemKind::Book, "series-1", "long", {}};

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "bench_trash: %s\n", why.c_str());
    std::exit(1);
}

// Hands back the value moved out of the result, or ends the process with status 1, so a failed
// store call can't pass for a fast run.
template <typename T> T must(Result<T> result)
{
    if (!result)
        die(result.error().message);
    return std::move(*result);
}

void must(VoidResult result)
{
    if (!result)
        die(result.error().message);
}

// The book "Long" in the first series: 1,000 chapters of 1,000 words.
void addLongBook(store::Store& store)
{
    // Serialized once and bound as ?1 below, so all 1,000 rows hold the same text.
    const std::string chapter = document::serializeChapterDocument(bench::makeChapter(1000));
    // Position 10 puts the book after the ten the series already has, counting from 0 as the
    // chapters below do.
    must(store::storeRun(store,
                         "INSERT INTO books (series_id, name, slug, position) "
                         "SELECT id, 'Long', 'long', 10 FROM series WHERE slug = 'series-1'"));
    // The recursive table n yields 1 to 1000: i = 1 gives chapter-1 at position 0, i = 1000 gives
    // chapter-1000 at position 999. The book is matched by slug alone, so a second book called
    // "long" would get a full set of chapters too.
    must(store::storeRun(store,
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                         "i < 1000) INSERT INTO chapters (book_id, name, slug, position, content) "
                         "SELECT b.id, 'Chapter ' || i, 'chapter-' || i, i - 1, ?1 FROM books b, n "
                         "WHERE b.slug = 'long'",
                         {chapter}));
}

bool bookInTree(store::Store& store)
{
    const auto tree = must(store::loadWorkspaceTree(store));
    // Looks only in the first series, so series-1 must come first in the tree; front() also needs
    // at least one series.
    return std::ranges::any_of(tree.series.front().books,
                               [](const store::BookNode& book) { return book.slug == "long"; });
}

void moveBookToTrash(store::Store& store)
{
    // A move can return without an error and still carry no trashId, which counts as a failure
    // here.
    if (!must(store::moveToTrash(store, kBook)).trashId)
        die("the book was not moved");
}

void restoreBook(store::Store& store)
{
    // Taking the first entry is enough because this program trashes only the one book. The listing
    // that finds its id is part of the measured restore.
    const auto entries = must(store::listTrash(store));
    if (entries.empty())
        die("the Trash is empty");
    must(store::restoreFromTrash(store, entries.front().id));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    spdlog::set_level(spdlog::level::warn);
    QTemporaryDir folder;
    const std::string path = must(bench::makeLargeWorkspace(folder.path()));
    host::Database database;
    store::Store store(database);
    must(store::openWorkspace(store, path));
    addLongBook(store);
    const auto readTree = [&] { must(store::loadWorkspaceTree(store)); };

    // The first lambda puts the book back before a move, since the previous run left it in the
    // Trash. On the first run it is still in the tree and nothing is restored.
    const bench::Pair toTrash = bench::interleavedMedians(
        kRuns,
        [&] {
            if (!bookInTree(store))
                restoreBook(store);
        },
        [&] { moveBookToTrash(store); }, nullptr, readTree);
    // The mirror image: the book has to be in the Trash before a restore. The runs above end with
    // it there, so the first preparation moves nothing.
    const bench::Pair back = bench::interleavedMedians(
        kRuns,
        [&] {
            if (bookInTree(store))
                moveBookToTrash(store);
        },
        [&] { restoreBook(store); }, nullptr, readTree);

    // With a tree read of 40 ms, for example, a move of up to 80 ms meets the budget.
    bench::printBudget("move a 1,000-chapter book to the Trash", toTrash.ours, "reading the tree",
                       toTrash.reference, bench::times(toTrash.ours / toTrash.reference), "<= 2x",
                       toTrash.ours <= 2 * toTrash.reference);
    bench::printBudget("restore it from the Trash", back.ours, "reading the tree", back.reference,
                       bench::times(back.ours / back.reference), "<= 2x",
                       back.ours <= 2 * back.reference);
    // A missed budget shows only in the printed table; the exit status is nonzero only when a step
    // fails through die.
    return 0;
}
