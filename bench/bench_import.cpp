// EPUB import of a book of 1,000 chapters and 1,000,000 words written by our own EPUB writer,
// into a new workspace file, against the work no import can avoid: unzipping every entry and
// parsing each XML document with pugixml. A second floor adds what no import can avoid either:
// writing the same chapter rows into a workspace file in one transaction straight through
// SQLite's C API, and committing them.

#include "publishing/epub_import.h"
#include "publishing/epub_reader.h"
#include "publishing/epub_writer.h"
#include "store/schema.h"
#include "store/slug.h"
#include "timing.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <pugixml.hpp>
#include <sqlite3.h>
#include <zip.h>

namespace {

using namespace fenn;

constexpr int kRuns = 5;
// The three counts multiply to the 1,000 * 10 * 100 = 1,000,000 words that the header line prints,
// so a change to one of them changes the reported size as well.
constexpr int kChapters = 1000;
constexpr int kParagraphs = 10;
constexpr int kWordsPerParagraph = 100;

store::ChapterContent chapterDocument(int chapter)
{
    store::ChapterContent root{{"type", "root"}, {"children", store::ChapterContent::array()}};
    for (int p = 0; p < kParagraphs; ++p) {
        std::string words;
        // The text depends only on the chapter, paragraph and word numbers, so each run of the
        // program imports the same words. Chapter 1, paragraph 2, word 3 gives 31 + 14 + 3 = 48,
        // hence "word48".
        for (int w = 0; w < kWordsPerParagraph; ++w)
            words += fmt::format("{}word{}", w == 0 ? "" : " ", (chapter * 31 + p * 7 + w) % 997);
        // The outer braces around the text object make "children" an array of one object; without
        // them the value would be the object itself.
        root["children"].push_back(
            {{"type", "paragraph"}, {"children", {{{"type", "text"}, {"text", words}}}}});
    }
    return {{"root", root}};
}

// Builds the book once; main hands the same bytes to the import and to both floors. A failed build
// ends the program, as there would be nothing to time.
std::string makeBook()
{
    std::vector<store::BookChapterRecord> chapters;
    for (int c = 0; c < kChapters; ++c)
        chapters.push_back(
            {fmt::format("Chapter {}", c + 1), {}, store::chapterNodesOf(chapterDocument(c))});
    publishing::ExportMetadata metadata;
    metadata.author = "Bench Author";
    auto epub = publishing::buildEpub({"Bench Book", metadata, chapters, "urn:uuid:bench"},
                                      std::chrono::system_clock::now());
    if (!epub) {
        std::fprintf(stderr, "buildEpub failed: %s\n", epub.error().c_str());
        std::exit(1);
    }
    // `*epub` is not a local variable by itself, so without std::move the whole book would be
    // copied on return.
    return std::move(*epub);
}

// Every entry unzipped from memory; every XML and XHTML one parsed.
void unzipAndParse(const std::string& epub)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight out of `epub`, which has to
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(epub.data(), epub.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // stat.size is the unpacked size, so the string has its full length at once and a single
        // read is asked for the whole entry.
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        // An entry of no bytes, such as a folder, is still opened and closed but has nothing to
        // read.
        if (!bytes.empty())
            zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        const std::string_view name = stat.name;
        // Other entries are unzipped but not parsed. The name belongs to the archive, so the view
        // may be used only until zip_discard.
        if (name.ends_with(".xml") || name.ends_with(".opf") || name.ends_with(".xhtml")) {
            pugi::xml_document document;
            // The parsed document is used for nothing else, so DoNotOptimize keeps the compiler
            // from dropping the work being timed.
            benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
        }
    }
    // Closes the archive without writing anything back; the source, owned by the archive since it
    // was opened, goes with it.
    zip_discard(archive);
    zip_error_fini(&error);
}

// The workspace file the store has just created at `path`, on a connection of its own, with the
// rows the chapters hang from.
sqlite3* openForRows(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The ids are fixed at 1 so that insertChapterRows can write book_id 1 as a literal.
    sqlite3_exec(db,
                 "INSERT INTO workspace (id, name) VALUES (1, 'Bench Book');"
                 "INSERT INTO series (id, name, slug, position) VALUES (1, 'A', 'a', 0);"
                 "INSERT INTO books (id, series_id, name, slug, position) VALUES (1, 1, 'B', "
                 "'b', 0);",
                 nullptr, nullptr, nullptr);
    return db;
}

// The chapter rows of the import, inserted with one prepared statement in one transaction.
void insertChapterRows(sqlite3* db, const std::vector<publishing::EpubChapter>& chapters,
                       const std::vector<std::string>& contents)
{
    // Without BEGIN each insert would commit by itself, and the floor would measure a thousand
    // commits in place of one.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO chapters (book_id, name, slug, position, content) "
                       "VALUES (1, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        // The index keeps slugs apart even where two names slugify alike: the row at i = 4 ends in
        // "-4".
        const std::string slug = fmt::format("{}-{}", store::slugify(chapters[i].name), i);
        // SQLITE_STATIC makes SQLite keep the pointer and not a copy, so name, slug and content
        // must stay in place until the step is done; `slug` lives to the end of this pass.
        sqlite3_bind_text(insert, 1, chapters[i].name.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, slug.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(i));
        sqlite3_bind_text64(insert, 4, contents[i].data(), contents[i].size(), SQLITE_STATIC,
                            SQLITE_UTF8);
        sqlite3_step(insert);
        // Makes the statement ready to run again. The old bindings stay, but the next pass
        // replaces all four before it steps.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace

int main()
{
    const std::string epub = makeBook();
    // Declared before the store, so destroyed after it; the workspace files are removed together
    // with the folder.
    QTemporaryDir dir;
    host::AppState app;
    store::Store store(app);
    int run = 0;
    std::string target;
    // Names 0.fenn, 1.fenn and so on. The counter is never set back, so no later measurement meets
    // a file that an earlier one has filled.
    const auto newTarget = [&] {
        target = dir.filePath(QString::number(run++) + ".fenn").toStdString();
    };

    const auto times = bench::interleavedMedians(
        kRuns, newTarget,
        [&] {
            if (auto imported = publishing::importEpubIntoWorkspace(store, epub, target);
                !imported) {
                std::fprintf(stderr, "import failed: %s\n", imported.error().c_str());
                std::exit(1);
            }
        },
        nullptr, [&] { unzipAndParse(epub); });

    bench::printHeader(
        fmt::format("EPUB import: {} chapters, {} words, {:.1f} MiB EPUB, median of {}", kChapters,
                    kChapters * kParagraphs * kWordsPerParagraph,
                    static_cast<double>(epub.size()) / (1 << 20), kRuns)
            .c_str());
    bench::printRatio("import into a new workspace file", times.ours, times.floor, 2.0);
    // Reading is held against the same floor as the whole import, so the two ratios can be
    // compared directly.
    bench::printRatio(
        "  of it: reading the EPUB",
        bench::medianSeconds(kRuns, [&] { benchmark::DoNotOptimize(publishing::readEpub(epub)); }),
        times.floor, 2.0);
    bench::printFigure("  of it: opening a new workspace file", bench::medianSeconds(kRuns, [&] {
                           newTarget();
                           benchmark::DoNotOptimize(store::openWorkspaceDatabase(store, target));
                       }));

    // Read and converted to stored text ahead of the measurements below, so that the row floors
    // only write.
    const auto book = publishing::readEpub(epub);
    std::vector<std::string> contents;
    for (const publishing::EpubChapter& chapter : book->chapters)
        contents.push_back(publishing::importedChapterText(chapter.paragraphs));
    // Shared by the callbacks below: one opens the connection, the other fills and closes it, so
    // each run needs both in that order.
    sqlite3* db = nullptr;
    bench::printFigure("  of it: the chapter rows alone (C API, one commit)",
                       bench::medianSeconds(
                           kRuns,
                           [&] {
                               newTarget();
                               static_cast<void>(store::openWorkspaceDatabase(store, target));
                               db = openForRows(target);
                           },
                           [&] {
                               insertChapterRows(db, book->chapters, contents);
                               sqlite3_close(db);
                           }));
    // The second floor does its steps one after the other, in a new file for each run. The texts
    // in `contents` are ready beforehand, so making them is not part of it.
    const auto withWrite = bench::interleavedMedians(
        kRuns, newTarget,
        [&] {
            if (auto imported = publishing::importEpubIntoWorkspace(store, epub, target); !imported)
                std::exit(1);
        },
        newTarget,
        [&] {
            unzipAndParse(epub);
            static_cast<void>(store::openWorkspaceDatabase(store, target));
            db = openForRows(target);
            insertChapterRows(db, book->chapters, contents);
            sqlite3_close(db);
        });
    bench::printRatio("import against unzip + parse + new file + rows", withWrite.ours,
                      withWrite.floor, 2.0);

    return 0;
}
