/*
 * Builds finished export files in memory, for a single book or for the whole workspace. The book
 * exports share one template that loads the chapter records, parses them and hands them to the
 * builder of the chosen format; exportBookAs picks among them by enum value. The archive walks the
 * chapters one at a time instead, keeps their plain text under their slugs, drops unreadable ones
 * from a copy of the tree and gives tree and texts to the ZIP builder. A failure comes back as the
 * error of the step that failed, except that a parse failure during the archive's walk only leaves
 * that chapter out.
 */
#include "publishing/export/book_export.h"

#include "document/chapter_reader.h"
#include "publishing/export/docx_writer.h"
#include "publishing/export/epub_writer.h"
#include "publishing/export/pdf_writer.h"
#include "publishing/export/plan_texts.h"
#include "publishing/export/workspace_archive.h"
#include "publishing/formats/book_chapter.h"
#include "store/chapter_content.h"
#include "store/export_file_stem.h"
#include "store/workspace_tree_ops.h"

#include <map>
#include <set>
#include <tuple>

namespace fenn::publishing {
namespace {

// Turns a builder's result into a product; a failed build passes its error on and gets no name.
// `extension` carries its own dot, so a stem "Draft" with ".pdf" gives "Draft.pdf".
Result<ExportProduct> product(Result<std::string> built, const std::string& title,
                              std::string_view extension)
{
    if (!built)
        return fail(built.error());
    // The bytes are moved, since they hold the whole file.
    return ExportProduct{std::move(*built), store::exportFileStem(title) + std::string(extension)};
}

// Reads the book's chapters in order and builds the file from them; stops when asked while the
// chapters are read and once the file is built.
template <typename Build>
Result<ExportProduct> exportBook(store::Store& store, const std::string& seriesSlug,
                                 const std::string& bookSlug, const std::string& bookName,
                                 std::string_view extension, host::JobProgress* progress,
                                 Build build)
{
    // Has to outlive the load below, which is given its address. `progress` is null when the
    // caller passed none.
    host::StopRequests stops(progress);
    auto records = store::loadBookChapters(store, seriesSlug, bookSlug, &stops);
    if (!records)
        return fail(records.error());
    // Takes over the loaded records. An error here ends the export, unlike in the archive, which
    // goes on without a chapter it cannot parse.
    const auto chapters = readBookChapters(std::move(*records), bookName);
    if (!chapters)
        return fail(chapters.error());
    auto built = build(*chapters);
    // Asked only after a successful build, so a build error is reported as itself and not hidden
    // by a cancellation. A file finished after a stop request is thrown away.
    if (built && host::stopRequested(progress))
        return fail(host::cancelledError());
    return product(std::move(built), bookName, extension);
}

} // namespace

Result<ExportProduct> exportBookAsDocx(store::Store& store, const std::string& seriesSlug,
                                       const std::string& bookSlug, const ExportMetadata& metadata,
                                       const std::string& bookName, host::JobProgress* progress)
{
    // Capturing by reference is fine here: exportBook calls the lambda before it returns and does
    // not keep it.
    return exportBook(store, seriesSlug, bookSlug, bookName, ".docx", progress,
                      [&](const auto& chapters) {
                          return buildManuscriptDocx(bookName, metadata, chapters,
                                                     std::chrono::system_clock::now());
                      });
}

Result<ExportProduct> exportBookAsEpub(store::Store& store, const std::string& seriesSlug,
                                       const std::string& bookSlug, const ExportMetadata& metadata,
                                       const std::string& bookName, host::JobProgress* progress)
{
    return exportBook(store, seriesSlug, bookSlug, bookName, ".epub", progress,
                      [&](const auto& chapters) {
                          return buildEpub(EpubBook{bookName, metadata, chapters, std::nullopt},
                                           std::chrono::system_clock::now());
                      });
}

Result<ExportProduct> exportBookAsPdf(store::Store& store, const std::string& seriesSlug,
                                      const std::string& bookSlug, const ExportMetadata& metadata,
                                      const std::string& bookName, host::JobProgress* progress)
{
    // This builder also gets `progress`, which the DOCX and EPUB builders do not, so it can take
    // part in reporting while it works.
    return exportBook(store, seriesSlug, bookSlug, bookName, ".pdf", progress,
                      [&](const auto& chapters) {
                          return buildManuscriptPdf(bookName, metadata, chapters,
                                                    QThread::idealThreadCount(), progress);
                      });
}

Result<ArchiveOutcome> exportWorkspaceArchive(store::Store& store)
{
    const auto tree = store::loadWorkspaceTree(store);
    if (!tree)
        return fail(tree.error());
    // Calls the overload below with no progress, so an archive started this way is given nothing
    // to report to.
    return exportWorkspaceArchive(store, *tree);
}

Result<ArchiveOutcome> exportWorkspaceArchive(store::Store& store, const store::WorkspaceTree& tree,
                                              host::JobProgress* progress)
{
    // Each chapter is read, parsed and let go in turn; only its plain text is kept for the
    // archive, which takes it over.
    using Slugs = std::tuple<std::string, std::string, std::string>;
    // Keyed by series, book and chapter slug together, so the same chapter slug in two books makes
    // two entries.
    std::map<Slugs, std::string> texts;
    std::set<Slugs> leftOutSlugs;
    ArchiveOutcome outcome;
    // Serves both a chapter that does not parse and one the walk itself cannot give. It returns
    // success so that the walk carries on; the slugs are kept for pruning the tree, the display
    // names for the outcome.
    const auto leaveOut = [&](const store::WorkspaceChapterRecord& record,
                              const std::string& reason) -> VoidResult {
        leftOutSlugs.insert({record.seriesSlug, record.bookSlug, record.chapterSlug});
        outcome.leftOut.push_back({record.seriesName, record.bookName, record.chapterName, reason});
        return {};
    };
    auto read = store::forEachChapter(
        store, {}, {},
        [&](store::WorkspaceChapterRecord& record) -> VoidResult {
            auto content = document::readChapterNodes(record.content);
            if (!content)
                return leaveOut(record, content.error().message);
            // The slugs are moved out of the record only here, after the parse succeeded, because
            // leaveOut still needs them.
            texts.emplace(Slugs{std::move(record.seriesSlug), std::move(record.bookSlug),
                                std::move(record.chapterSlug)},
                          chapterPlainText(*content));
            return {};
        },
        leaveOut, progress);
    // Left-out chapters do not arrive here, as leaveOut reports success; an error that does ends
    // the whole archive.
    if (!read)
        return fail(read.error());
    // The caller's tree is const, so a copy is pruned. Books and series that lose all their
    // chapters stay in it.
    store::WorkspaceTree archived = tree;
    for (store::SeriesNode& series : archived.series)
        for (store::BookNode& book : series.books)
            std::erase_if(book.chapters, [&](const store::ChapterRef& chapter) {
                return leftOutSlugs.contains({series.slug, book.slug, chapter.slug});
            });
    const auto textOf = [&](std::string_view series, std::string_view book,
                            std::string_view chapter) -> std::optional<std::string> {
        const auto found =
            texts.find(Slugs{std::string(series), std::string(book), std::string(chapter)});
        if (found == texts.end())
            return std::nullopt;
        // Hands the text over instead of copying it, so each chapter may be asked for once only;
        // the map entry stays behind with a moved-from string.
        return std::move(found->second);
    };
    auto plans = readArchivePlanTexts(store);
    if (!plans)
        return fail(plans.error());
    auto built = product(
        buildWorkspaceArchive(archived, textOf, std::chrono::system_clock::now(), *plans),
        tree.name, ".zip");
    if (!built)
        return fail(std::move(built.error()));
    outcome.product = std::move(*built);
    return outcome;
}

std::string bookDisplayName(const store::WorkspaceTree& tree, const std::string& seriesSlug,
                            const std::string& bookSlug)
{
    for (const store::SeriesNode& series : tree.series) {
        if (series.slug != seriesSlug)
            continue;
        for (const store::BookNode& book : series.books)
            if (book.slug == bookSlug)
                return book.name;
        // The first series with the slug settles the search: a book missing there is not looked
        // for in later series.
        break;
    }
    return "book";
}

std::string suggestedBookFileName(BookExportFormat format, const std::string& bookName)
{
    // formatWord has no dot, so it is added here. The result must match the extensions the exports
    // pass to exportBook: "." and "epub" make the ".epub" of exportBookAsEpub.
    return store::exportFileStem(bookName) + "." + std::string(formatWord(format));
}

std::string suggestedArchiveFileName(const std::string& workspaceName)
{
    return store::exportFileStem(workspaceName) + ".zip";
}

std::string_view formatWord(BookExportFormat format)
{
    switch (format) {
    case BookExportFormat::Docx:
        return "docx";
    case BookExportFormat::Epub:
        return "epub";
    case BookExportFormat::Pdf:
        return "pdf";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new format is not handled above.
    return {};
}

Result<ExportProduct> exportBookAs(BookExportFormat format, store::Store& store,
                                   const std::string& seriesSlug, const std::string& bookSlug,
                                   const ExportMetadata& metadata, const std::string& bookName,
                                   host::JobProgress* progress)
{
    switch (format) {
    case BookExportFormat::Docx:
        return exportBookAsDocx(store, seriesSlug, bookSlug, metadata, bookName, progress);
    case BookExportFormat::Epub:
        return exportBookAsEpub(store, seriesSlug, bookSlug, metadata, bookName, progress);
    case BookExportFormat::Pdf:
        return exportBookAsPdf(store, seriesSlug, bookSlug, metadata, bookName, progress);
    }
    return fail("unknown export format");
}

} // namespace fenn::publishing
