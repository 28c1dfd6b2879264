// Find and replace, each against the work it cannot do without, in the same run:
// - searching a workspace of 1,000 chapters (1,000,000 words, a name 5,000 times) against the
//   bulk read of all its chapters' stored text that the search starts with;
// - find as you type in a shown 100,000-word chapter, every match of a common word found and
//   highlighted, against QTextDocument::find stepping through the same document;
// - Replace All of the name across the workspace (5,000 matches, each changed chapter kept as a
//   snapshot first) against saving those chapters once, each as the editor saves a chapter.

#include "bench_chapter.h"
#include "document/chapter_document_json.h"
#include "editor/chapter_editor.h"
#include "editor/chapter_find.h"
#include "store/chapter_content.h"
#include "store/store_access.h"
#include "store/store_transaction.h"
#include "store/workspace_file.h"
#include "timing.h"
#include "workspace/workspace_search.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <cstdlib>
#include <spdlog/spdlog.h>

namespace {

using namespace fenn;
constexpr int kRuns = 5;
constexpr int kNamesPerChapter = 5;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "bench_find: %s\n", why.c_str());
    std::exit(1);
}

template <typename T> T ok(Result<T> result)
{
    if (!result)
        die(result.error().message);
    return std::move(*result);
}

void ok(VoidResult result)
{
    if (!result)
        die(result.error().message);
}

// A chapter of 1,000 words whose paragraphs open with the name "Mara", five of them.
std::string chapterWithName()
{
    document::ChapterDocument chapter = bench::makeChapter(1000);
    int named = 0;
    for (document::Block& block : chapter.blocks) {
        auto* first = block.children.empty()
                          ? nullptr
                          : std::get_if<document::TextLeaf>(&block.children.front());
        if (!first || named == kNamesPerChapter)
            continue;
        first->text = "Mara " + first->text.substr(first->text.find(' ') + 1);
        ++named;
    }
    return document::serializeChapterDocument(chapter);
}

// 10 series of 10 books of 10 chapters, written straight into the tables.
void fillWorkspace(store::Store& store, const std::string& chapterText)
{
    const auto count = [](int n) {
        return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(n) + ") ";
    };
    for (const char* table : {"chapters", "books", "series"})
        ok(store::storeRun(store, std::string("DELETE FROM ") + table));
    ok(store::storeRun(store, count(10) + "INSERT INTO series (name, slug, position) "
                                          "SELECT 'Series ' || i, 'series-' || i, i - 1 FROM n"));
    ok(store::storeRun(store, count(10) + "INSERT INTO books (series_id, name, slug, position) "
                                          "SELECT s.id, 'Book ' || i, 'book-' || i, i - 1 "
                                          "FROM series s, n"));
    ok(store::storeRun(store,
                       count(10) + "INSERT INTO chapters (book_id, name, slug, position, content) "
                                   "SELECT b.id, 'Chapter ' || i, 'chapter-' || i, i - 1, ?1 "
                                   "FROM books b, n",
                       {chapterText}));
}

void restore(store::Store& store, const std::string& chapterText)
{
    ok(store::storeRun(store, "UPDATE chapters SET content = ?", {chapterText}));
    ok(store::storeRun(store, "DELETE FROM chapter_history"));
}

// Every chapter's stored text, read in bulk as the exports and the search read it.
std::vector<store::WorkspaceChapterRecord> allChapters(store::Store& store)
{
    std::vector<store::WorkspaceChapterRecord> records;
    ok(store::forEachChapter(store, {}, {}, [&](store::WorkspaceChapterRecord& record) {
        records.push_back(std::move(record));
        return VoidResult{};
    }));
    return records;
}

void benchWorkspace(const QString& folder)
{
    host::Database database;
    store::Store store(database);
    ok(store::createWorkspace(store, QDir(folder).filePath("Saga.fenn").toStdString(), "Saga"));
    const std::string chapterText = chapterWithName();
    fillWorkspace(store, chapterText);
    const document::TextMatcher name = ok(document::TextMatcher::create("Mara", {}));

    std::size_t found = 0;
    const bench::Pair searching = bench::interleavedMedians(
        kRuns, nullptr, [&] { found = ok(workspace::searchChapters(store, name, {})).matchCount(); },
        nullptr, [&] { allChapters(store); });
    bench::printBudget("search 1,000 chapters, 1,000,000 words", searching.ours,
                       "reading their stored text", searching.reference,
                       bench::times(searching.ours / searching.reference), "<= 1.5x",
                       searching.ours <= 1.5 * searching.reference);
    std::printf("  (%zu matches)\n", found);

    // The texts the replace writes, saved as the editor saves a chapter: one write each.
    std::vector<store::WorkspaceChapterRecord> replacedTexts = allChapters(store);
    for (store::WorkspaceChapterRecord& record : replacedTexts) {
        document::ChapterDocument chapter = ok(document::parseChapterDocument(record.content));
        ok(document::replaceInChapter(chapter, name, "Nell"));
        record.content = document::serializeChapterDocument(chapter);
    }
    const auto saveAll = [&] {
        for (const store::WorkspaceChapterRecord& record : replacedTexts)
            ok(store::saveChapterContent(store, record.seriesSlug, record.bookSlug,
                                         record.chapterSlug, record.content));
        return VoidResult();
    };
    std::size_t replaced = 0;
    const auto restoreText = [&] { restore(store, chapterText); };
    const bench::Pair replacing = bench::interleavedMedians(
        kRuns, restoreText,
        [&] { replaced = ok(workspace::replaceInChapters(store, name, "Nell", {})).replaced; },
        restoreText, [&] { ok(saveAll()); });
    bench::printBudget("Replace All, 5,000 matches in 1,000 chapters", replacing.ours,
                       "saving those chapters", replacing.reference,
                       bench::times(replacing.ours / replacing.reference), "<= 3x",
                       replacing.ours <= 3 * replacing.reference);
    // Each save above commits on its own, as the editor's do; the same writes in one transaction
    // are the floor of what a replace must write.
    const double batched =
        bench::medianSeconds(kRuns, restoreText, [&] { ok(store::inTransaction(store, saveAll)); });
    std::printf("  (%zu replaced, each chapter kept as a snapshot first; the same writes in one "
                "transaction take %s, the replace %s that)\n",
                replaced, bench::duration(batched).c_str(),
                bench::times(replacing.ours / batched).c_str());
}

void benchChapter()
{
    bench::OneChapter storage;
    storage.storedText = document::serializeChapterDocument(bench::makeChapter(100000));
    editor::SettingsModel settings;
    editor::ChapterEditor editor(storage, settings);
    editor.resize(900, 700);
    editor.show();
    editor.switchWorkspace(storage, "s/b/c");
    QTextDocument& document = *editor.document();
    document.documentLayout()->blockBoundingRect(document.lastBlock());
    QCoreApplication::processEvents();
    auto* find = new editor::ChapterFind(editor, QColor(0, 0, 255, 40), QColor(0, 0, 255, 120));
    find->show();

    std::size_t highlighted = 0;
    std::size_t stepped = 0;
    const bench::Pair typing = bench::interleavedMedians(
        kRuns, [&] { static_cast<void>(find->setQuery({}, {})); },
        [&] {
            static_cast<void>(find->setQuery("the", {}));
            highlighted = find->matchCount();
        },
        nullptr,
        [&] {
            stepped = 0;
            for (QTextCursor at = document.find("the"); !at.isNull(); at = document.find("the", at))
                ++stepped;
        });
    bench::printBudget("find as you type, 100,000-word chapter", typing.ours, "QTextDocument::find",
                       typing.reference, bench::times(typing.ours / typing.reference), "<= 2x",
                       typing.ours <= 2 * typing.reference);
    std::printf("  (every \"the\": %zu found and highlighted, %zu stepped through)\n", highlighted,
                stepped);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    spdlog::set_level(spdlog::level::warn);
    QTemporaryDir folder;
    benchWorkspace(folder.path());
    benchChapter();
    return 0;
}
