#pragma once

#include "publishing/export_metadata.h"

#include <QObject>
#include <QTimer>

namespace fenn::store {
class Store;
}

namespace fenn::shell {

// The workspace-level export metadata record: read from each workspace when it is opened (the
// defaults when none is stored or it cannot be read), changed in memory at once and written 500 ms
// after the last change into the workspace open then. Failures reach the console as
// "[export-metadata] load failed:" / "[export-metadata] save failed:".
class WorkspaceExportMetadata : public QObject
{
    Q_OBJECT
public:
    explicit WorkspaceExportMetadata(store::Store& store, QObject* parent = nullptr);

    const publishing::ExportMetadata& record() const { return m_record; }
    void load();
    // Sets one field ("author" ...) and restarts the 500 ms save timer.
    void setField(const std::string& field, const std::string& value);
    // Writes a pending save now (before another workspace opens, on closing).
    void flushPendingSave();

private:
    void save();

    store::Store& m_store;
    publishing::ExportMetadata m_record = publishing::defaultExportMetadata();
    QTimer m_timer;
};

} // namespace fenn::shell
