/*
 * Field changes go into the in-memory record and restart a single-shot timer, so a burst of edits
 * ends in one write of the whole serialized record.
 */
#include "workspace_export_metadata.h"

#include "host/logging.h"
#include "scoped_export_metadata.h"
#include "store/metadata.h"

namespace fenn::shell {

WorkspaceExportMetadata::WorkspaceExportMetadata(store::Store& store, QObject* parent)
    : QObject(parent), m_store(store)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &WorkspaceExportMetadata::save);
}

void WorkspaceExportMetadata::load()
{
    m_record = storedExportMetadata(m_store, publishing::kWorkspaceExportMetadataKey, "load")
                   .value_or(publishing::defaultExportMetadata());
}

void WorkspaceExportMetadata::setField(const std::string& field, const std::string& value)
{
    // The table pairs field names with member pointers. An unknown name changes nothing in the
    // record, though the timer still starts.
    for (const auto& [name, member] : publishing::kExportMetadataFields)
        if (name == field)
            m_record.*member = value;
    m_timer.start();
}

void WorkspaceExportMetadata::flushPendingSave()
{
    if (m_timer.isActive())
        save();
}

void WorkspaceExportMetadata::save()
{
    // Stops the timer for calls from flushPendingSave, which would otherwise be followed by a
    // second write.
    m_timer.stop();
    const std::string text = publishing::serializeExportMetadata(m_record);
    if (auto saved = store::setMetadata(m_store, publishing::kWorkspaceExportMetadataKey, text);
        !saved)
        host::reportActionFailure("export-metadata", "save", saved.error());
}

} // namespace fenn::shell
