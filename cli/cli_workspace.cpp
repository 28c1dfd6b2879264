#include "cli/cli_workspace.h"

#include "store/store_access.h"
#include "store/workspace_file.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <fmt/format.h>

namespace fenn::cli {
namespace {

template <typename Nodes> std::string slugList(const Nodes& nodes)
{
    if (nodes.empty())
        return "none";
    std::string list;
    for (const auto& node : nodes)
        list += (list.empty() ? "" : ", ") + node.slug;
    return list;
}

// A missing path or a folder fails before anything is opened, so nothing is created.
VoidResult requireFile(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        return fail(ErrorKind::NotFound, path, fmt::format("no workspace file at '{}'", path));
    if (!info.isFile())
        return fail(ErrorKind::Unsupported, path, fmt::format("'{}' is not a file", path));
    return {};
}

} // namespace

Result<store::WorkspaceTree> openWorkspaceForChange(store::Store& store, const std::string& path)
{
    if (auto present = requireFile(path); !present)
        return fail(std::move(present.error()));
    return store::openWorkspace(store, path);
}

VoidResult requireScope(const store::WorkspaceTree& tree, const std::string& seriesSlug,
                        const std::string& bookSlug)
{
    if (seriesSlug.empty())
        return {};
    if (!bookSlug.empty())
        return requireBook(tree, seriesSlug, bookSlug);
    if (std::ranges::find(tree.series, seriesSlug, &store::SeriesNode::slug) == tree.series.end())
        return fail(ErrorKind::NotFound, fmt::format("series '{}' not found; series: {}",
                                                     seriesSlug, slugList(tree.series)));
    return {};
}

VoidResult requireItem(const store::WorkspaceTree& tree, const store::ItemAddress& item)
{
    if (item.kind == store::ItemKind::Series) {
        if (std::ranges::find(tree.series, item.series, &store::SeriesNode::slug) ==
            tree.series.end())
            return fail(ErrorKind::NotFound,
                        fmt::format("series '{}' not found; series: {}", item.series,
                                    slugList(tree.series)));
        return {};
    }
    if (auto present = requireBook(tree, item.series, item.book); !present)
        return present;
    if (item.kind == store::ItemKind::Book)
        return {};
    const auto& series = *std::ranges::find(tree.series, item.series, &store::SeriesNode::slug);
    const auto& book = *std::ranges::find(series.books, item.book, &store::BookNode::slug);
    if (std::ranges::find(book.chapters, item.chapter, &store::ChapterRef::slug) ==
        book.chapters.end())
        return fail(ErrorKind::NotFound,
                    fmt::format("chapter '{}' not found in book '{}'; chapters: {}",
                                item.chapter, item.book, slugList(book.chapters)));
    return {};
}

Result<store::WorkspaceTree> openExistingWorkspace(store::Store& store, const std::string& path)
{
    if (auto present = requireFile(path); !present)
        return fail(std::move(present.error()));
    // Reading never writes: the file is opened read-only, an older one brought up to date in a
    // copy in memory, and the app may have it open meanwhile.
    auto tree = store::openWorkspaceReadOnly(store, path);
    if (!tree)
        return tree;
    // A command reads the whole workspace once: memory-mapped reads spare SQLite a read call
    // per page (about 4,000 for a million-word book). An I/O error on the file then ends the
    // process instead of failing the read, and as every product is written beside its target
    // and renamed into place, nothing is left half-written.
    if (auto mapped = store::storeQuery(store, "PRAGMA mmap_size = 1073741824"); !mapped)
        return fail(std::move(mapped.error()));
    return tree;
}

VoidResult requireBook(const store::WorkspaceTree& tree, const std::string& seriesSlug,
                       const std::string& bookSlug)
{
    const auto series = std::ranges::find(tree.series, seriesSlug, &store::SeriesNode::slug);
    if (series == tree.series.end())
        return fail(ErrorKind::NotFound, fmt::format("series '{}' not found; series: {}",
                                                     seriesSlug, slugList(tree.series)));
    if (std::ranges::find(series->books, bookSlug, &store::BookNode::slug) == series->books.end())
        return fail(ErrorKind::NotFound,
                    fmt::format("book '{}' not found in series '{}'; books: {}", bookSlug,
                                seriesSlug, slugList(series->books)));
    return {};
}

} // namespace fenn::cli
