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

// A missing path or a folder, refused before anything opens (and so creates) it.
VoidResult refuseNoFile(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        return fail(ErrorKind::NotFound, path, fmt::format("no workspace file at '{}'", path));
    if (!info.isFile())
        return fail(ErrorKind::Unsupported, path, fmt::format("'{}' is not a file", path));
    return {};
}

} // namespace

Result<store::WorkspaceTree> openWorkspaceForWriting(store::Store& store, const std::string& path)
{
    if (auto present = refuseNoFile(path); !present)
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

Result<store::WorkspaceTree> openExistingWorkspace(store::Store& store, const std::string& path)
{
    if (auto present = refuseNoFile(path); !present)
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
