#include "publishing/export/workspace_archive.h"

#include "publishing/formats/archive_entry_names.h"
#include "publishing/formats/zip_writer.h"

#include <nlohmann/json.hpp>

namespace fenn::publishing {
namespace {

using Json = nlohmann::ordered_json;

Json namedNode(const std::string& name, const std::string& slug)
{
    Json node = Json::object();
    node["name"] = name;
    node["slug"] = slug;
    return node;
}

} // namespace

std::string chapterPlainText(const document::ChapterNodes& content)
{
    // Every string "text" in document order, where a node with text is not looked into further,
    // and each paragraph or heading with "children" after the first line begins a new one. A
    // line break is the line feed a block's plain text has there: words on either side of it
    // stay apart.
    std::string out;
    bool lineStarted = false;
    const auto& nodes = content.nodes;
    for (std::size_t i = 0; i < nodes.size();) {
        const document::ChapterNode& node = nodes[i];
        if ((node.flags & document::kNodeHasText) != 0) {
            lineStarted = true;
            out += content.textOf(node);
            i = node.end;
            continue;
        }
        if (node.type == document::NodeType::LineBreak) {
            lineStarted = true;
            out += '\n';
            i = node.end;
            continue;
        }
        if ((node.flags & document::kNodeHasChildren) != 0 &&
            (node.type == document::NodeType::Paragraph ||
             node.type == document::NodeType::Heading)) {
            if (lineStarted)
                out += '\n';
            lineStarted = true;
        }
        ++i; // into its children, or on to what follows
    }
    return out;
}

std::string workspaceManifestJson(const store::WorkspaceTree& tree)
{
    Json manifest = Json::object();
    manifest["name"] = tree.name;
    Json series = Json::array();
    for (const store::SeriesNode& seriesNode : tree.series) {
        Json books = Json::array();
        for (const store::BookNode& book : seriesNode.books) {
            Json chapters = Json::array();
            for (const store::ChapterRef& chapter : book.chapters)
                chapters.push_back(namedNode(chapter.name, chapter.slug));
            Json bookJson = namedNode(book.name, book.slug);
            bookJson["chapters"] = std::move(chapters);
            books.push_back(std::move(bookJson));
        }
        Json seriesJson = namedNode(seriesNode.name, seriesNode.slug);
        seriesJson["books"] = std::move(books);
        series.push_back(std::move(seriesJson));
    }
    manifest["series"] = std::move(series);
    return manifest.dump(2, ' ', false, Json::error_handler_t::replace);
}

Result<std::string> buildWorkspaceArchive(const store::WorkspaceTree& tree,
                                          const ChapterTextLookup& textOf, ExportTime exportTime)
{
    constexpr const char* kManifestName = "manifest.json";
    std::string manifest = workspaceManifestJson(tree);
    ZipWriter zip(toTimeT(exportTime), 0);
    // Slugs come from the file: they name entries only in their safe form (the manifest keeps
    // them as they are).
    ArchiveEntryNames names{kManifestName};
    for (const store::SeriesNode& series : tree.series) {
        std::string seriesFolder;
        for (const store::BookNode& book : series.books) {
            if (book.chapters.empty())
                continue;
            if (seriesFolder.empty()) {
                seriesFolder = names.add("", series.slug) + "/";
                zip.addFolder(seriesFolder);
            }
            const std::string bookFolder = seriesFolder + names.add(seriesFolder, book.slug) + "/";
            zip.addFolder(bookFolder);
            for (const store::ChapterRef& chapter : book.chapters) {
                zip.addStored(bookFolder + names.add(bookFolder, chapter.slug, ".txt"),
                              textOf(series.slug, book.slug, chapter.slug).value_or(""));
            }
        }
    }
    zip.addStored(kManifestName, std::move(manifest));
    return zip.finish();
}

} // namespace fenn::publishing
