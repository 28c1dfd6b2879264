#include "epub_import.h"

#include "document/chapter_document_json.h"
#include "epub_reader.h"
#include "publishing/formats/export_metadata.h"
#include "store/book_import.h"
#include "store/metadata.h"
#include "store/schema.h"
#include "store/slug.h"
#include "store/store_transaction.h"
#include "store/structure_rows.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"

#include <cstdint>
#include <filesystem>

namespace fenn::publishing {

namespace {

using store::ChapterContent;
using store::Store;

// The workspace row named `title`: renamed when the file has one, inserted otherwise (a new
// file), with no default series.
VoidResult nameWorkspace(Store& store, const std::string& title)
{
    auto existing = store::storeQuery(store, "SELECT name FROM workspace WHERE id = 1");
    if (!existing)
        return fail(std::move(existing.error()));
    if (existing->empty())
        return store::storeRun(store, "INSERT INTO workspace (id, name) VALUES (1, ?)", {title});
    return store::storeRun(store, "UPDATE workspace SET name = ? WHERE id = 1", {title});
}

struct AddedSeries
{
    std::string seriesSlug;
    std::string bookSlug;
    std::int64_t bookId;
};

// A new last series named `author` whose only book is named `title` and holds no chapters yet.
// Made the way a new series is (with "Book 1" > "Chapter 1"), then the book renamed and its
// default chapter removed.
Result<AddedSeries> addAuthorSeries(Store& store, const std::string& author,
                                    const std::string& title)
{
    auto series = store::newItem(store, author, {store::ItemKind::Series});
    if (!series)
        return fail(std::move(series.error()));
    auto seriesId = store::insertSeries(store, series->name, series->slug, series->position);
    if (!seriesId)
        return fail(std::move(seriesId.error()));
    constexpr const char* kBookSlug = "book-1";
    auto bookId = store::insertBook(store, *seriesId, "Book 1", kBookSlug, 0);
    if (!bookId)
        return fail(std::move(bookId.error()));
    if (auto seeded = store::seedFirstChapter(store, *bookId); !seeded)
        return fail(std::move(seeded.error()));
    if (auto renamed =
            store::storeRun(store, "UPDATE books SET name = ? WHERE id = ?", {title, *bookId});
        !renamed)
        return fail(std::move(renamed.error()));
    // The chapter was made a moment ago and holds nothing: it is removed, not put in the Trash.
    if (auto emptied = store::storeRun(store, "DELETE FROM chapters WHERE book_id = ?", {*bookId});
        !emptied)
        return fail(std::move(emptied.error()));
    return AddedSeries{series->slug, kBookSlug, *bookId};
}

// The book's export metadata from the EPUB's: its author, publisher, language, description,
// subject and rights, so that the book exported again names them instead of the fallbacks.
VoidResult storeBookExportMetadata(Store& store, const AddedSeries& added, const EpubContent& epub)
{
    ExportMetadata record;
    for (const auto& [name, field] :
         {std::pair{"creator", "author"}, std::pair{"publisher", "publisher"},
          std::pair{"language", "language"}, std::pair{"description", "description"},
          std::pair{"subject", "subject"}, std::pair{"rights", "rights"}})
        if (const std::string* value = epubMetadata(epub, name))
            setExportMetadataField(record, field, *value);
    if (record == ExportMetadata{})
        return {};
    return store::setMetadata(store, bookExportMetadataKey(added.seriesSlug, added.bookSlug),
                              serializeExportMetadata(record));
}

VoidResult addChapters(Store& store, std::int64_t bookId, const std::vector<EpubChapter>& chapters,
                       host::JobProgress* progress)
{
    store::ChapterInserter inserter(store, bookId);
    std::int64_t done = 0;
    for (const EpubChapter& chapter : chapters) {
        if (host::stopRequested(progress))
            return fail(host::cancelledError());
        if (auto added =
                inserter.add(chapter.name, importedChapterText(chapter.blocks, chapter.direction));
            !added)
            return added;
        host::reportProgress(progress, ++done, std::int64_t(chapters.size()));
    }
    return {};
}

VoidResult buildWorkspace(Store& store, const EpubContent& epub, host::JobProgress* progress)
{
    const std::string* title = epubMetadata(epub, "title");
    const std::string* author = epubMetadata(epub, "creator");
    const std::string bookName = store::trimName(title ? *title : "Untitled");
    if (auto named = nameWorkspace(store, bookName); !named)
        return named;
    for (const auto& [key, value] : epub.metadata) {
        if (auto stored = store::setMetadata(store, key, value); !stored)
            return stored;
    }
    auto added =
        addAuthorSeries(store, store::trimName(author ? *author : "Unknown Author"), bookName);
    if (!added)
        return fail(std::move(added.error()));
    if (auto stored = storeBookExportMetadata(store, *added, epub); !stored)
        return stored;
    return addChapters(store, added->bookId, epub.chapters, progress);
}

} // namespace

std::string importedChapterText(std::vector<document::Block> blocks, document::Direction direction)
{
    // The editor reads no document without blocks: a chapter without text gets its one empty
    // paragraph.
    document::ChapterDocument imported = document::emptyChapterDocument();
    imported.direction = direction;
    if (!blocks.empty())
        imported.blocks = std::move(blocks);
    return serializeChapterDocument(imported);
}

namespace {

// The build half of the import: the book already read, the target opened and filled. A target
// joined (held open by this process) is neither checked for another holder nor migrated: its
// holder did both.
VoidResult buildImportedWorkspace(Store& store, const EpubContent& content,
                                  const std::string& targetPath,
                                  host::DbAccess access = host::DbAccess::Exclusive,
                                  host::JobProgress* progress = nullptr)
{
    const bool joined = access == host::DbAccess::Joined;
    if (!joined)
        if (auto free = store::refuseHeldElsewhere(store, targetPath); !free)
            return free;
    std::error_code ignored;
    const bool created = !std::filesystem::exists(targetPath, ignored);
    auto built = [&]() -> VoidResult {
        if (auto opened = joined ? store.database().open(targetPath, access)
                                 : store::openWorkspaceDatabase(store, targetPath);
            !opened)
            return opened;
        // One transaction: a failure leaves the target as it was when opened.
        return store::inTransaction(store,
                                    [&] { return buildWorkspace(store, content, progress); });
    }();
    if (!built) {
        store::returnToCurrentWorkspace(store);
        // A file the import created holds nothing of value: nothing of it is left behind.
        if (created)
            for (const char* suffix : {"", "-journal"})
                std::filesystem::remove(targetPath + suffix, ignored);
    }
    return built;
}

} // namespace

Result<std::vector<std::string>> importEpubIntoWorkspace(Store& store, std::string_view epub,
                                                         const std::string& targetPath)
{
    // The whole EPUB is read before the target is touched: a damaged book changes nothing.
    auto content = readEpub(epub);
    if (!content)
        return fail(std::move(content.error()));
    if (auto built = buildImportedWorkspace(store, *content, targetPath); !built)
        return fail(std::move(built.error()));
    return std::move(content->readAsHtml);
}

Result<std::vector<std::string>> buildEpubWorkspace(Store& store, const std::string& epubPath,
                                                    std::string_view epub,
                                                    const std::string& targetPath,
                                                    host::DbAccess access,
                                                    host::JobProgress* progress)
{
    auto content = readEpub(epub);
    if (!content)
        return fail(fileError(ErrorKind::CannotRead, epubPath, std::move(content.error())));
    if (host::stopRequested(progress))
        return fail(host::cancelledError());
    auto built = buildImportedWorkspace(store, *content, targetPath, access, progress);
    if (!built) {
        if (built.error().kind == ErrorKind::Cancelled)
            return fail(std::move(built.error()));
        return fail(fileError(ErrorKind::CannotWrite, targetPath, std::move(built.error())));
    }
    if (auto closed = store.database().close(); !closed)
        return fail(std::move(closed.error()));
    return std::move(content->readAsHtml);
}

Result<ImportedWorkspace> importEpubWorkspace(Store& store, const std::string& epubPath,
                                              std::string_view epub, const std::string& targetPath)
{
    // Each failure names the file it concerns: the book that could not be read, or the
    // workspace file that could not be written.
    auto content = readEpub(epub);
    if (!content)
        return fail(fileError(ErrorKind::CannotRead, epubPath, std::move(content.error())));
    if (auto imported = buildImportedWorkspace(store, *content, targetPath); !imported)
        return fail(fileError(ErrorKind::CannotWrite, targetPath, std::move(imported.error())));
    auto tree = store::loadWorkspaceTree(store);
    if (!tree) {
        store::returnToCurrentWorkspace(store);
        return fail(std::move(tree.error()));
    }
    store.setCurrentWorkspacePath(targetPath);
    return ImportedWorkspace{std::move(*tree), targetPath, std::move(content->readAsHtml)};
}

} // namespace fenn::publishing
