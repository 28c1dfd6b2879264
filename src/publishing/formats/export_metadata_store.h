#pragma once

#include "publishing/formats/export_metadata.h"
#include "store/store_access.h"

#include <QTimer>
#include <string>

namespace fenn::publishing {

// The three levels of export metadata in the workspace's key/value table, with the workspace
// level held in memory for the settings pane. No failure reaches the caller: each is written to
// the console as "[export-metadata] <action> failed:" and the error, and loads then give the
// defaults (workspace level) or an empty record (scopes).
class ExportMetadataStore
{
public:
    explicit ExportMetadataStore(store::Store& store);

    // The in-memory workspace level, changed in place by the settings pane. Starts as the
    // defaults (only `language` "en").
    ExportMetadata& workspaceExportMetadata() { return m_workspace; }
    const ExportMetadata& workspaceExportMetadata() const { return m_workspace; }

    // Replaces the whole in-memory record with the open workspace's stored one over the
    // defaults. A save still pending for the previous workspace is dropped, so none of its values
    // reach this one; call `flushWorkspaceExportMetadataSave` before a switch to keep them.
    void loadWorkspaceExportMetadata();

    // Stores the in-memory record 500 ms after the last call (a trailing debounce).
    void scheduleWorkspaceExportMetadataSave();
    // Writes a pending save at once; nothing when none is pending.
    void flushWorkspaceExportMetadataSave();
    bool hasPendingSave() const { return m_saveTimer.isActive(); }

    // A series or book record (keys from `seriesExportMetadataKey` / `bookExportMetadataKey`),
    // or an empty record when none is stored or it cannot be read.
    ExportMetadata loadScopedExportMetadata(const std::string& key);
    void saveScopedExportMetadata(const std::string& key, const ExportMetadata& metadata);

    // The merged record of one book: book, then series (non-empty values), then the in-memory
    // workspace level, then the defaults. Series and book records are read on every call.
    ExportMetadata resolveExportMetadata(const std::string& seriesSlug,
                                         const std::string& bookSlug);

    // What the DOCX and EPUB writers receive: the resolved record with `author` "Unknown" and
    // `language` "en" where they are absent.
    ExportMetadata bookExportMetadata(const std::string& seriesSlug, const std::string& bookSlug);

private:
    void saveWorkspaceExportMetadata();

    store::Store& m_store;
    ExportMetadata m_workspace = defaultExportMetadata();
    QTimer m_saveTimer;
};

} // namespace fenn::publishing
