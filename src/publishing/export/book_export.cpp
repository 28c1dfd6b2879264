#include "publishing/export/book_export.h"

#include "document/chapter_reader.h"
#include "host/logging.h"
#include "publishing/export/docx_writer.h"
#include "publishing/export/epub_writer.h"
#include "publishing/export/pdf_writer.h"
#include "publishing/export/workspace_archive.h"
#include "publishing/formats/book_chapter.h"
#include "publishing/formats/export_metadata_store.h"
#include "store/chapter_content.h"
#include "store/export_file_stem.h"
#include "store/workspace_tree_ops.h"

#include <fmt/format.h>
#include <map>
#include <set>
#include <tuple>

namespace fenn::publishing {
namespace {

Result<store::WrittenFile> offer(ExportServices services, const Result<std::string>& built,
                                 const std::string& title, std::string_view extension)
{
    if (!built)
        return fail(built.error());
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(built->data()), built->size());
    return services.files.saveProductFile(bytes,
                                          store::exportFileStem(title) + std::string(extension));
}

// Reads the book's chapters in order, builds the file from them and offers it.
template <typename Build>
Result<store::WrittenFile> exportBook(ExportServices services, const std::string& seriesSlug,
                                      const std::string& bookSlug, const std::string& bookName,
                                      std::string_view extension, Build build)
{
    auto records = store::loadBookChapters(services.store, seriesSlug, bookSlug);
    if (!records)
        return fail(records.error());
    const auto chapters = readBookChapters(std::move(*records), bookName);
    if (!chapters)
        return fail(chapters.error());
    return offer(services, build(*chapters), bookName, extension);
}

} // namespace

Result<store::WrittenFile> exportBookAsDocx(ExportServices services, const std::string& seriesSlug,
                                            const std::string& bookSlug,
                                            const ExportMetadata& metadata,
                                            const std::string& bookName)
{
    return exportBook(services, seriesSlug, bookSlug, bookName, ".docx", [&](const auto& chapters) {
        return buildManuscriptDocx(bookName, metadata, chapters, std::chrono::system_clock::now());
    });
}

Result<store::WrittenFile> exportBookAsEpub(ExportServices services, const std::string& seriesSlug,
                                            const std::string& bookSlug,
                                            const ExportMetadata& metadata,
                                            const std::string& bookName)
{
    return exportBook(services, seriesSlug, bookSlug, bookName, ".epub", [&](const auto& chapters) {
        return buildEpub(EpubBook{bookName, metadata, chapters, std::nullopt},
                         std::chrono::system_clock::now());
    });
}

Result<store::WrittenFile> exportBookAsPdf(ExportServices services, const std::string& seriesSlug,
                                           const std::string& bookSlug,
                                           const ExportMetadata& metadata,
                                           const std::string& bookName)
{
    return exportBook(services, seriesSlug, bookSlug, bookName, ".pdf", [&](const auto& chapters) {
        return buildManuscriptPdf(bookName, metadata, chapters);
    });
}

Result<ArchiveOutcome> exportWorkspaceArchive(ExportServices services)
{
    const auto tree = store::loadWorkspaceTree(services.store);
    if (!tree)
        return fail(tree.error());
    return exportWorkspaceArchive(services, *tree);
}

Result<ArchiveOutcome> exportWorkspaceArchive(ExportServices services,
                                              const store::WorkspaceTree& tree)
{
    // Each chapter is read, parsed and let go in turn; only its plain text is kept for the
    // archive, which takes it over.
    using Slugs = std::tuple<std::string, std::string, std::string>;
    std::map<Slugs, std::string> texts;
    std::set<Slugs> leftOutSlugs;
    ArchiveOutcome outcome;
    const auto leaveOut = [&](const store::WorkspaceChapterRecord& record,
                              const std::string& reason) -> VoidResult {
        leftOutSlugs.insert({record.seriesSlug, record.bookSlug, record.chapterSlug});
        outcome.leftOut.push_back({record.seriesName, record.bookName, record.chapterName, reason});
        return {};
    };
    auto read = store::forEachChapter(
        services.store, {}, {},
        [&](store::WorkspaceChapterRecord& record) -> VoidResult {
            auto content = document::readChapterNodes(record.content);
            if (!content)
                return leaveOut(record, content.error());
            texts.emplace(Slugs{std::move(record.seriesSlug), std::move(record.bookSlug),
                                std::move(record.chapterSlug)},
                          chapterPlainText(*content));
            return {};
        },
        leaveOut);
    if (!read)
        return fail(read.error());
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
        return std::move(found->second);
    };
    auto offered =
        offer(services, buildWorkspaceArchive(archived, textOf, std::chrono::system_clock::now()),
              tree.name, ".zip");
    if (!offered)
        return fail(std::move(offered.error()));
    outcome.file = std::move(*offered);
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
        break;
    }
    return "book";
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
    return {};
}

Result<store::WrittenFile> exportBookAs(BookExportFormat format, ExportServices services,
                                        const std::string& seriesSlug, const std::string& bookSlug,
                                        const ExportMetadata& metadata, const std::string& bookName)
{
    switch (format) {
    case BookExportFormat::Docx:
        return exportBookAsDocx(services, seriesSlug, bookSlug, metadata, bookName);
    case BookExportFormat::Epub:
        return exportBookAsEpub(services, seriesSlug, bookSlug, metadata, bookName);
    case BookExportFormat::Pdf:
        return exportBookAsPdf(services, seriesSlug, bookSlug, metadata, bookName);
    }
    return fail("unknown export format");
}

Result<store::WrittenFile> runBookExport(BookExportFormat format, ExportServices services,
                                         ExportMetadataStore& metadata,
                                         const store::WorkspaceTree& tree,
                                         const std::string& seriesSlug, const std::string& bookSlug,
                                         const std::function<void()>& saveOpenChapter)
{
    if (saveOpenChapter)
        saveOpenChapter();
    const std::string name = bookDisplayName(tree, seriesSlug, bookSlug);
    const ExportMetadata resolved = metadata.bookExportMetadata(seriesSlug, bookSlug);
    auto done = exportBookAs(format, services, seriesSlug, bookSlug, resolved, name);
    if (!done)
        host::reportActionFailure("workspace", fmt::format("export {}", formatWord(format)),
                                  done.error());
    return done;
}

Result<ArchiveOutcome> runWorkspaceArchiveExport(ExportServices services,
                                                 const std::function<void()>& saveOpenChapter)
{
    if (saveOpenChapter)
        saveOpenChapter();
    auto done = exportWorkspaceArchive(services);
    if (!done)
        host::reportActionFailure("workspace", "export", done.error());
    return done;
}

} // namespace fenn::publishing
