/*
 * Keeps the workspace's export metadata in memory and moves it to and from the store, while series
 * and book records are read and written directly. Edits to the in-memory record are saved only
 * after scheduleWorkspaceExportMetadataSave(), which starts a single-shot timer that ends in
 * saveWorkspaceExportMetadata(). A pending save lives only in that timer, so it has to be flushed
 * before another workspace is loaded or the object is destroyed. The store is held by reference
 * and must outlive the object.
 */
#include "publishing/formats/export_metadata_store.h"

#include "host/logging.h"
#include "store/metadata.h"

namespace fenn::publishing {
namespace {

constexpr int kSaveDelayMs = 500;
constexpr const char* kArea = "export-metadata";

} // namespace

ExportMetadataStore::ExportMetadataStore(store::Store& store) : m_store(store)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    QObject::connect(&m_saveTimer, &QTimer::timeout, [this] { saveWorkspaceExportMetadata(); });
}

void ExportMetadataStore::loadWorkspaceExportMetadata()
{
    m_saveTimer.stop();
    // Set before anything is read, so that each early return below leaves the defaults and not the
    // previous workspace's values.
    m_workspace = defaultExportMetadata();
    const auto stored = store::getMetadata(m_store, kWorkspaceExportMetadataKey);
    if (!stored) {
        host::reportActionFailure(kArea, "load", stored.error());
        return;
    }
    // Nothing stored yet is an ordinary case, so it is not reported.
    if (!*stored)
        return;
    const auto parsed = parseExportMetadata(**stored);
    if (!parsed) {
        host::reportActionFailure(kArea, "load", parsed.error());
        return;
    }
    // Every stored member overlays the defaults, an empty string included.
    ExportMetadata loaded = *parsed;
    // The parsed record is taken whole, which keeps its otherMembers for the next save; language
    // is the one default it could lack.
    if (!loaded.language)
        loaded.language = m_workspace.language;
    m_workspace = std::move(loaded);
}

void ExportMetadataStore::scheduleWorkspaceExportMetadataSave()
{
    // Starting a running timer restarts it: calls at 0, 300 and 600 ms lead to one save at 1100
    // ms.
    m_saveTimer.start();
}

void ExportMetadataStore::flushWorkspaceExportMetadataSave()
{
    if (!m_saveTimer.isActive())
        return;
    m_saveTimer.stop();
    saveWorkspaceExportMetadata();
}

void ExportMetadataStore::saveWorkspaceExportMetadata()
{
    // Serialises the record as it is when the timer fires, so edits made after the scheduling call
    // are included. A failed write is reported but not scheduled again.
    const auto saved = store::setMetadata(m_store, kWorkspaceExportMetadataKey,
                                          serializeExportMetadata(m_workspace));
    if (!saved)
        host::reportActionFailure(kArea, "save", saved.error());
}

ExportMetadata ExportMetadataStore::loadScopedExportMetadata(const std::string& key)
{
    const auto stored = store::getMetadata(m_store, key);
    if (!stored) {
        host::reportActionFailure(kArea, "loadScoped", stored.error());
        // An empty record makes this level drop out of the merge, so the book falls back on the
        // broader levels.
        return {};
    }
    if (!*stored)
        return {};
    auto parsed = parseExportMetadata(**stored);
    if (!parsed) {
        host::reportActionFailure(kArea, "loadScoped", parsed.error());
        return {};
    }
    return std::move(*parsed);
}

void ExportMetadataStore::saveScopedExportMetadata(const std::string& key,
                                                   const ExportMetadata& metadata)
{
    // Written at once, without the workspace level's delay.
    const auto saved = store::setMetadata(m_store, key, serializeExportMetadata(metadata));
    if (!saved)
        host::reportActionFailure(kArea, "saveScoped", saved.error());
}

ExportMetadata ExportMetadataStore::resolveExportMetadata(const std::string& seriesSlug,
                                                          const std::string& bookSlug)
{
    // Read afresh on each call, while m_workspace may hold edits that are not saved yet.
    const ExportMetadata series = loadScopedExportMetadata(seriesExportMetadataKey(seriesSlug));
    const ExportMetadata book =
        loadScopedExportMetadata(bookExportMetadataKey(seriesSlug, bookSlug));
    // Qualified because the member function of the same name hides the free one here.
    return publishing::resolveExportMetadata(m_workspace, series, book);
}

ExportMetadata ExportMetadataStore::bookExportMetadata(const std::string& seriesSlug,
                                                       const std::string& bookSlug)
{
    return withWriterFallbacks(resolveExportMetadata(seriesSlug, bookSlug));
}

} // namespace fenn::publishing
