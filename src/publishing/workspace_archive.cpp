/*
 * Packs a workspace into a zip archive: a text file for each chapter under its series and book
 * folders, then a JSON manifest. Chapter text comes from a recursive walk that starts at the
 * content's `root` and appends straight to the string the zip writer hands out; `chapterPlainText`
 * uses the same walk for a single chapter. The manifest is built from names and slugs alone and
 * does not look at chapter content.
 */
#include "publishing/workspace_archive.h"

#include "publishing/chapter_blocks.h"
#include "publishing/zip_writer.h"

namespace fenn::publishing {
namespace {

using Json = nlohmann::ordered_json;

// Appends the text of `node` and its descendants; `lineStarted` tells whether a line exists yet,
// so that each paragraph or heading after the first begins with a line feed.
void appendLines(std::string& out, const Json& node, bool& lineStarted)
{
    if (!node.is_object())
        return;
    // A node with a text string ends the walk here: children it may also have are not visited.
    if (const auto text = node.find("text"); text != node.end() && text->is_string()) {
        lineStarted = true;
        out += text->get_ref<const std::string&>();
        return;
    }
    const auto children = node.find("children");
    if (children == node.end())
        return;
    if (const auto type = node.find("type");
        type != node.end() && (*type == "paragraph" || *type == "heading")) {
        // Paragraphs "A", an empty one and "B" give "A", a blank line and "B", as the empty one
        // still adds its line feed. A paragraph without a `children` key has returned above and
        // adds none.
        if (lineStarted)
            out += '\n';
        lineStarted = true;
    }
    if (!children->is_array())
        return;
    const auto& nodes = children->get_ref<const Json::array_t&>();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Looks ahead in two steps: node 4 is prefetched at i = 0 and its members at i = 2. Adding
        // to `i` instead of subtracting from the unsigned size keeps the test right for short
        // arrays.
        if (i + 4 < nodes.size())
            detail::prefetchNode(nodes[i + 4]);
        if (i + 2 < nodes.size())
            detail::prefetchMembers(nodes[i + 2]);
        appendLines(out, nodes[i], lineStarted);
    }
}

void appendChapterPlainText(std::string& out, const store::ChapterContent& content)
{
    if (!content.is_object())
        return;
    const auto root = content.find("root");
    if (root == content.end())
        return;
    bool lineStarted = false;
    appendLines(out, *root, lineStarted);
}

Json namedNode(const std::string& name, const std::string& slug)
{
    // The JSON type keeps insertion order, so name and slug come before the list the caller adds.
    Json node = Json::object();
    node["name"] = name;
    node["slug"] = slug;
    return node;
}

} // namespace

std::string chapterPlainText(const store::ChapterContent& content)
{
    std::string text;
    appendChapterPlainText(text, content);
    return text;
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
    // Bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw.
    return manifest.dump(2, ' ', false, Json::error_handler_t::replace);
}

Result<std::string> buildWorkspaceArchive(const store::WorkspaceTree& tree,
                                          const ChapterContentLookup& contentOf,
                                          ExportTime exportTime)
{
    ZipWriter zip(toTimeT(exportTime), 0);
    for (const store::SeriesNode& series : tree.series) {
        bool seriesFolderWritten = false;
        for (const store::BookNode& book : series.books) {
            // A book without chapters gets no folder, nor does a series that has only such books;
            // the manifest still lists them.
            if (book.chapters.empty())
                continue;
            if (!seriesFolderWritten) {
                zip.addFolder(series.slug + "/");
                seriesFolderWritten = true;
            }
            const std::string bookFolder = series.slug + "/" + book.slug + "/";
            zip.addFolder(bookFolder);
            for (const store::ChapterRef& chapter : book.chapters) {
                std::string& text = zip.beginStored(bookFolder + chapter.slug + ".txt");
                // A chapter whose lookup gives null still gets its file, left empty. The text has
                // to be complete before `endStored`.
                if (const store::ChapterContent* content =
                        contentOf(series.slug, book.slug, chapter.slug))
                    appendChapterPlainText(text, *content);
                zip.endStored();
            }
        }
    }
    zip.addStored("manifest.json", workspaceManifestJson(tree));
    return zip.finish();
}

} // namespace fenn::publishing
