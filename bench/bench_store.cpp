// Workspace store on a large workspace: 10 series x 10 books x 100 chapters of a few hundred
// words each, plus one book of 1,000 chapters. The tree read is compared with the same query
// stepped through the SQLite C API into the same tree; structure operations on the big book
// with one tree read of the whole workspace (each operation ends with one).

#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/structure_ops.h"
#include "store/workspace_tree_ops.h"
#include "timing.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <sqlite3.h>

namespace {

using namespace fenn;
using namespace fenn::store;

// The table's heading in main spells out "7 runs" as text, so the two must be changed together.
constexpr int kRuns = 7;
constexpr const char* kBigSeries = "big";
constexpr const char* kBigBook = "long-book";

// Unwraps a result or ends the program, so that no time is ever reported for an operation that
// failed. The value is moved out, which spares copying a whole tree.
template <typename T> T must(Result<T> result, const char* what)
{
    if (!result) {
        std::fprintf(stderr, "%s failed: %s\n", what, result.error().c_str());
        std::exit(1);
    }
    return std::move(*result);
}

// The same for operations that return no value.
void must(VoidResult result, const char* what)
{
    if (!result) {
        std::fprintf(stderr, "%s failed: %s\n", what, result.error().c_str());
        std::exit(1);
    }
}

// A chapter of three paragraphs, about 300 words, in the stored document form.
std::string chapterText(int seed)
{
    ChapterContent root{{"type", "root"}, {"children", ChapterContent::array()}};
    for (int p = 0; p < 3; ++p) {
        std::string words;
        // The words depend only on the seed, paragraph and word number: seed 3, paragraph 1, word
        // 4 gives 21 + 13 + 4 = 38, hence "word38 ".
        for (int w = 0; w < 100; ++w)
            words += fmt::format("word{} ", (seed * 7 + p * 13 + w) % 997);
        root["children"].push_back({{"children",
                                     {{{"detail", 0},
                                       {"format", 0},
                                       {"mode", "normal"},
                                       {"style", ""},
                                       {"text", words},
                                       {"type", "text"},
                                       {"version", 1}}}},
                                    {"direction", nullptr},
                                    {"format", ""},
                                    {"indent", 0},
                                    {"type", "paragraph"},
                                    {"version", 1},
                                    {"textFormat", 0},
                                    {"textStyle", ""}});
    }
    // The content column takes the document as text, so the JSON is written out here.
    return ChapterContent{{"root", root}}.dump();
}

// Direct inserts in one transaction: far faster than the structure operations would be.
void fillWorkspace(Store& store)
{
    must(storeRun(store, "BEGIN"), "BEGIN");
    // Clears whatever initWorkspace has put there, so that the counts are exact. Chapters go
    // first, then books, then series, so no row is left pointing at a deleted parent.
    must(storeRun(store, "DELETE FROM chapters"), "clear");
    must(storeRun(store, "DELETE FROM books"), "clear");
    must(storeRun(store, "DELETE FROM series"), "clear");
    const std::string chapterSql =
        "INSERT INTO chapters (book_id, name, slug, position, content) VALUES (?, ?, ?, ?, ?)";
    const auto addBook = [&](std::int64_t seriesId, int b, const std::string& slug, int chapters) {
        must(storeRun(store,
                      "INSERT INTO books (series_id, name, slug, position) VALUES (?, ?, ?, ?)",
                      {seriesId, fmt::format("Book {}", b + 1), slug, b}),
             "book");
        // Has to be read before the first chapter is inserted, because that insert would replace
        // the last row id.
        const auto bookId = must(storeLastInsertRowId(store), "book id");
        for (int c = 0; c < chapters; ++c)
            must(storeRun(store, chapterSql,
                          {bookId, fmt::format("Chapter {}", c + 1),
                           fmt::format("chapter-{}", c + 1), c, chapterText(c)}),
                 "chapter");
    };
    const auto addSeries = [&](int s, const std::string& slug) {
        must(storeRun(store, "INSERT INTO series (name, slug, position) VALUES (?, ?, ?)",
                      {fmt::format("Series {}", s + 1), slug, s}),
             "series");
        return must(storeLastInsertRowId(store), "series id");
    };
    for (int s = 0; s < 10; ++s) {
        // Slugs run from series-1 to series-10. The book slugs below repeat in each series, so it
        // takes both slugs to name one book.
        const auto seriesId = addSeries(s, fmt::format("series-{}", s + 1));
        for (int b = 0; b < 10; ++b)
            addBook(seriesId, b, fmt::format("book-{}", b + 1), 100);
    }
    // The long book sits alone in an eleventh series. With 10 * 10 * 100 = 10,000 chapters before
    // it, the workspace comes to 11,000.
    addBook(addSeries(10, kBigSeries), 0, kBigBook, 1000);
    must(storeRun(store, "COMMIT"), "COMMIT");
}

// The floor: the same query stepped through the C API, folded into the same tree.
WorkspaceTree directTree(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    // Takes the SQL from the store itself, so the floor cannot drift away from the query it stands
    // for.
    sqlite3_prepare_v2(db, workspaceTreeQuery(), -1, &statement, nullptr);
    const auto text = [&](int column) {
        // The text is copied because SQLite's pointer holds only until the next step. The byte
        // count is asked for after the text, so it matches the UTF-8 form; a NULL column gives a
        // null pointer and becomes an empty string.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return std::string(data ? data : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    };
    WorkspaceTree tree;
    // -1 stands for "none yet", so the first row with a series or a book opens a new entry.
    std::int64_t seriesId = -1;
    std::int64_t bookId = -1;
    bool first = true;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The workspace name is taken from the first row alone, before the NULL checks, so a
        // workspace without series still gets its name.
        if (first)
            tree.name = text(0);
        first = false;
        if (sqlite3_column_type(statement, 1) == SQLITE_NULL)
            continue;
        // A new entry starts whenever the id differs from the row before: series ids 1, 1, 2 give
        // two entries. This works only while the query returns the rows of one series, and of one
        // book, next to each other.
        if (sqlite3_column_int64(statement, 1) != seriesId) {
            seriesId = sqlite3_column_int64(statement, 1);
            // Forgets the book of the previous series, so the new series starts with a book entry
            // of its own.
            bookId = -1;
            tree.series.push_back({text(2), text(3), {}});
        }
        if (sqlite3_column_type(statement, 4) == SQLITE_NULL)
            continue;
        // Fetched anew for each row, since adding a series may move the vector's elements and make
        // an older reference invalid.
        auto& books = tree.series.back().books;
        if (sqlite3_column_int64(statement, 4) != bookId) {
            bookId = sqlite3_column_int64(statement, 4);
            books.push_back({text(5), text(6), {}});
        }
        // A book without chapters keeps its entry, with an empty list.
        if (sqlite3_column_type(statement, 7) != SQLITE_NULL)
            books.back().chapters.push_back({text(7), text(8)});
    }
    sqlite3_finalize(statement);
    return tree;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("big.fenn").toStdString();
    host::AppState app;
    Store store(app);
    must(initWorkspace(store, path), "initWorkspace");
    fillWorkspace(store);

    sqlite3* db = nullptr;
    // A second, read-only connection to the file the store has open, so the floor cannot change
    // the data it reads.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);

    WorkspaceTree ours;
    WorkspaceTree floor;
    const double treeRead = bench::medianSeconds(
        kRuns, [&] { ours = must(loadWorkspaceTree(store), "loadWorkspaceTree"); });
    const double treeFloor = bench::medianSeconds(kRuns, [&] { floor = directTree(db); });
    // Closed before the structure operations, so the store writes with no second connection of
    // this program on the file.
    sqlite3_close(db);
    // The ratio means something only if both sides did the same work, so differing trees end the
    // program before any figure is printed.
    if (ours != floor) {
        std::fprintf(stderr, "the two tree reads differ\n");
        return 1;
    }

    // For operations that can be repeated without preparation. A failure in any run ends the
    // program through must.
    const auto timeOp = [&](const char* what, auto op) {
        return bench::medianSeconds(kRuns, [&] { benchmark::DoNotOptimize(must(op(), what)); });
    };
    // Every run passes the same name, so the operation has to accept a name the book already has.
    const double add = timeOp(
        "addChapter", [&] { return addChapter(store, kBigSeries, kBigBook, "Chapter 1001"); });
    std::string firstSlug;
    // Each run removes a chapter, so the slug of the one now in front is looked up again in the
    // callback before the delete. The book's slug is enough for the query, as no other series uses
    // it.
    const double remove = bench::medianSeconds(
        kRuns,
        [&] {
            firstSlug = must(storeQuery(store,
                                        "SELECT chapters.slug FROM chapters JOIN books ON "
                                        "books.id = chapters.book_id WHERE books.slug = ? "
                                        "ORDER BY chapters.position LIMIT 1",
                                        {kBigBook}),
                             "first chapter")
                            .at(0)
                            .at(0)
                            .get<std::string>();
        },
        [&] {
            benchmark::DoNotOptimize(
                must(deleteChapter(store, kBigSeries, kBigBook, firstSlug), "deleteChapter"));
        });
    // The chapter is moved by +1 again in each run. It starts near the middle of the book, so a
    // few moves do not bring it to the end.
    const double move = timeOp(
        "moveChapter", [&] { return moveChapter(store, kBigSeries, kBigBook, "chapter-500", +1); });
    // The same slug is used in every run, which works only because a rename leaves the slug as it
    // was.
    const double rename = timeOp("renameChapter", [&] {
        return renameChapter(store, kBigSeries, kBigBook, "chapter-500", "Renamed");
    });

    const double allChapters = timeOp("loadAllChapters", [&] { return loadAllChapters(store); });
    // Fills the history up to its limit first, so that the timed snapshots below meet a full
    // history from the first run on. The "15" in the printed label is plain text and does not
    // follow kHistoryLimit.
    for (int i = 0; i < kHistoryLimit; ++i)
        must(snapshotChapter(store, kBigSeries, kBigBook, "chapter-600"), "snapshotChapter");
    const double snapshot = bench::medianSeconds(kRuns, [&] {
        must(snapshotChapter(store, kBigSeries, kBigBook, "chapter-600"), "snapshotChapter");
    });

    bench::printHeader("Workspace store: 11,000 chapters, median of 7 runs");
    bench::printRatio("loadWorkspaceTree vs the same query via the C API", treeRead, treeFloor,
                      2.0);
    // From here on the tree read is the yardstick: if it takes 10 ms and addChapter 25 ms, the
    // ratio is 2.5.
    bench::printRatio("addChapter (1,000-chapter book) vs one tree read", add, treeRead, 3.0);
    bench::printRatio("deleteChapter of its first vs one tree read", remove, treeRead, 3.0);
    bench::printRatio("moveChapter vs one tree read", move, treeRead, 3.0);
    bench::printRatio("renameChapter vs one tree read", rename, treeRead, 3.0);
    bench::printFigure("loadAllChapters (11,000 documents read for the exports)", allChapters);
    bench::printFigure("snapshotChapter with 15 snapshots kept", snapshot);
    return 0;
}
