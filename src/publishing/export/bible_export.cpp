/*
 * Exports the story bible of one series as a manuscript, with one chapter for each kind of entry.
 * exportSeriesBible loads the entries, their notes and the planned kinds from the store,
 * bibleChapters turns them into chapters, and the PDF or DOCX builder makes the bytes. The first
 * failure ends the export and is passed to the caller, so no partial product is returned.
 */
#include "publishing/export/bible_export.h"

#include "document/chapter_document_json.h"
#include "document/chapter_reader.h"
#include "publishing/export/docx_writer.h"
#include "publishing/export/pdf_writer.h"
#include "store/export_file_stem.h"
#include "store/workspace_tree_ops.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

namespace fenn::publishing {

namespace {

document::Block textBlock(const std::string& text, int format = 0,
                          document::BlockKind kind = document::BlockKind::Paragraph)
{
    document::Block block;
    block.kind = kind;
    if (kind == document::BlockKind::Heading)
        block.tag = "h2";
    document::TextLeaf leaf;
    leaf.text = text;
    leaf.format = format;
    block.children.push_back(std::move(leaf));
    return block;
}

} // namespace

// Works from its arguments alone. Entries keep their given order within a kind, and each
// contributes a heading, then its aliases, description and notes where present.
Result<std::vector<BookChapter>>
bibleChapters(const std::vector<store::BibleEntry>& entries,
              const std::unordered_map<std::int64_t, std::string>& notes,
              const std::vector<std::string>& kinds)
{
    // Listed kinds come first, then unlisted ones as they first appear: kinds {A, B} with entries
    // of B, C, A give A, B, C. `kinds` should not name a kind twice, since a chapter is built for
    // each mention.
    std::vector<std::string> order = kinds;
    for (const store::BibleEntry& entry : entries)
        if (std::ranges::find(order, entry.kind) == order.end())
            order.push_back(entry.kind);
    std::vector<BookChapter> chapters;
    for (const std::string& kind : order) {
        document::ChapterDocument part;
        for (const store::BibleEntry& entry : entries) {
            if (entry.kind != kind)
                continue;
            part.blocks.push_back(textBlock(entry.name, 0, document::BlockKind::Heading));
            if (!entry.aliases.empty()) {
                std::string also = "Also: ";
                for (std::size_t i = 0; i < entry.aliases.size(); ++i)
                    also += (i ? ", " : "") + entry.aliases[i];
                part.blocks.push_back(textBlock(also, document::kItalic));
            }
            if (!entry.description.empty())
                part.blocks.push_back(textBlock(entry.description));
            const auto stored = notes.find(entry.id);
            // No stored notes and a stored JSON null both mean that the entry has no page.
            if (stored == notes.end() || stored->second == "null")
                continue;
            auto page = document::parseChapterDocument(stored->second);
            // Unreadable notes stop the whole export rather than being left out silently; the
            // message names the entry so that it can be found.
            if (!page)
                return fail(ErrorKind::Damaged, fmt::format("the notes of '{}' cannot be read: {}",
                                                            entry.name, page.error().message));
            for (document::Block& block : page->blocks)
                part.blocks.push_back(std::move(block));
        }
        // Every entry adds at least its heading, so this is true only for a kind without entries,
        // which gets no chapter.
        if (part.blocks.empty())
            continue;
        // BookChapter takes the nodes that readChapterNodes produces, so the assembled document is
        // serialized and read back to get them.
        auto nodes = document::readChapterNodes(document::serializeChapterDocument(part));
        if (!nodes)
            return fail(std::move(nodes.error()));
        chapters.push_back({kind, std::move(*nodes)});
    }
    return chapters;
}

Result<ExportProduct> exportSeriesBible(BookExportFormat format, store::Store& store,
                                        const std::string& seriesSlug,
                                        const std::string& seriesName,
                                        const ExportMetadata& metadata)
{
    // Refused before the store is touched.
    if (format == BookExportFormat::Epub)
        return fail(ErrorKind::Unsupported, "a bible is exported as DOCX or PDF");
    // Only the success of the lookup matters here; the id is not used.
    if (auto series = store::seriesIdBySlug(store, seriesSlug); !series)
        return fail(std::move(series.error()));
    auto all = store::loadBibleEntries(store);
    if (!all)
        return fail(std::move(all.error()));
    std::vector<store::BibleEntry> entries;
    // An entry without a series slug is included in the bible of every series. Matching entries
    // are moved out, so `all` must not be read afterwards.
    for (store::BibleEntry& entry : *all)
        if (entry.seriesSlug == seriesSlug || entry.seriesSlug.empty())
            entries.push_back(std::move(entry));
    auto notes = store::loadBibleEntryNotes(store);
    if (!notes)
        return fail(std::move(notes.error()));
    auto lists = store::loadPlanLists(store);
    if (!lists)
        return fail(std::move(lists.error()));
    // `notes` is not narrowed to the series, but it is searched only by the ids of the kept
    // entries, so damaged notes elsewhere do not stop this export.
    auto chapters = bibleChapters(entries, *notes, lists->kinds);
    if (!chapters)
        return fail(std::move(chapters.error()));
    const std::string title = seriesName + " Bible";
    // Whatever is not PDF is built as DOCX, and the file extension below is chosen by the same
    // test. A new format needs a case in both places or a refusal at the top.
    auto built =
        format == BookExportFormat::Pdf
            ? buildManuscriptPdf(title, metadata, *chapters)
            : buildManuscriptDocx(title, metadata, *chapters, std::chrono::system_clock::now());
    if (!built)
        return fail(std::move(built.error()));
    return ExportProduct{std::move(*built),
                         store::exportFileStem(title) + (format == BookExportFormat::Pdf
                                                             ? std::string(".pdf")
                                                             : std::string(".docx"))};
}

} // namespace fenn::publishing
