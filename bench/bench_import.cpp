// EPUB import of a book of 1,000 chapters and 1,000,000 words written by our own EPUB writer,
// into a new workspace file, against the work no import can avoid: unzipping every entry and
// parsing each XML document with pugixml.

#include "publishing/epub_import.h"
#include "publishing/epub_reader.h"
#include "publishing/epub_writer.h"
#include "store/schema.h"
#include "timing.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <pugixml.hpp>
#include <zip.h>

namespace {

using namespace fenn;

constexpr int kRuns = 5;
constexpr int kChapters = 1000;
constexpr int kParagraphs = 10;
constexpr int kWordsPerParagraph = 100;

store::ChapterContent chapterDocument(int chapter)
{
    store::ChapterContent root{{"type", "root"}, {"children", store::ChapterContent::array()}};
    for (int p = 0; p < kParagraphs; ++p) {
        std::string words;
        for (int w = 0; w < kWordsPerParagraph; ++w)
            words += fmt::format("{}word{}", w == 0 ? "" : " ", (chapter * 31 + p * 7 + w) % 997);
        root["children"].push_back(
            {{"type", "paragraph"}, {"children", {{{"type", "text"}, {"text", words}}}}});
    }
    return {{"root", root}};
}

std::string makeBook()
{
    std::vector<store::ChapterRecord> chapters;
    for (int c = 0; c < kChapters; ++c)
        chapters.push_back({fmt::format("Chapter {}", c + 1), {}, chapterDocument(c)});
    publishing::ExportMetadata metadata;
    metadata.author = "Bench Author";
    auto epub = publishing::buildEpub({"Bench Book", metadata, chapters, "urn:uuid:bench"},
                                      std::chrono::system_clock::now());
    if (!epub) {
        std::fprintf(stderr, "buildEpub failed: %s\n", epub.error().c_str());
        std::exit(1);
    }
    return std::move(*epub);
}

// Every entry unzipped from memory; every XML and XHTML one parsed.
void unzipAndParse(const std::string& epub)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(epub.data(), epub.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!bytes.empty())
            zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        const std::string_view name = stat.name;
        if (name.ends_with(".xml") || name.ends_with(".opf") || name.ends_with(".xhtml")) {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
        }
    }
    zip_discard(archive);
    zip_error_fini(&error);
}

} // namespace

int main()
{
    const std::string epub = makeBook();
    QTemporaryDir dir;
    host::AppState app;
    store::Store store(app);
    int run = 0;
    std::string target;

    const auto times = bench::interleavedMedians(
        kRuns, [&] { target = dir.filePath(QString::number(run++) + ".fenn").toStdString(); },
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
    bench::printRatio(
        "  of it: reading the EPUB",
        bench::medianSeconds(kRuns, [&] { benchmark::DoNotOptimize(publishing::readEpub(epub)); }),
        times.floor, 2.0);
    bench::printFigure("  of it: opening a new workspace file", bench::medianSeconds(kRuns, [&] {
                           target = dir.filePath(QString::number(run++) + ".fenn").toStdString();
                           benchmark::DoNotOptimize(store::openWorkspaceDatabase(store, target));
                       }));

    return 0;
}
