#pragma once

#include "host/result.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"
#include "workspace/kept_texts.h"

#include <QDateTime>
#include <QString>
#include <deque>
#include <string>

namespace fenn::shell {

// The label of the snapshot that keeps a chapter's stored text when a recovered text replaces it.
inline constexpr const char* kKeptTextSnapshotLabel = "Before recovered text";

// The texts a crash left kept on disk (workspace/kept_texts.h) that the open workspace's chapters
// can take back, offered one at a time, the oldest first.
class KeptTextOffers
{
public:
    // Reads them afresh for the workspace with `workspaceId`: those whose chapter is in `tree`
    // and whose text can be read (a damaged one is left out, and the log says so).
    void load(const std::string& workspaceId, const store::WorkspaceTree& tree);

    // The text offered now, or null when there is none.
    const workspace::KeptText* current() const;
    // Makes the current text its chapter's text, the stored one kept as a snapshot first, in one
    // transaction; then lets it go. Fails with the store's error and keeps it.
    [[nodiscard]] VoidResult restoreCurrent(store::Store& store);
    // Lets the current text go: its file is removed.
    void discardCurrent();
    // Not now: it stays on disk, offered again at the next open.
    void skipCurrent();

private:
    std::string m_workspaceId;
    std::deque<workspace::KeptText> m_waiting;
};

// "Unsaved text of “Chapter 3” from 14:02 was recovered", with the day too when it was not
// `now`'s.
QString keptTextTitle(const workspace::KeptText& text, const QDateTime& now);

} // namespace fenn::shell
