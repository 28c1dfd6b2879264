/*
 * Builds the workspace menu once, in its constructor, from a set of handlers. Each entry's
 * triggered signal calls its own copy of a handler, so the actions passed in need not outlive the
 * constructor.
 */
#include "workspace_menu.h"

namespace fenn::shell {

WorkspaceMenu::WorkspaceMenu(const WorkspaceMenuActions& actions, QWidget* parent) : QMenu(parent)
{
    setMinimumWidth(200);
    const auto entry = [this](const QString& text, const std::function<void()>& handler) {
        connect(addAction(text), &QAction::triggered, this, [handler] {
            // An empty std::function throws when called, so an entry without a handler does
            // nothing.
            if (handler)
                handler();
        });
    };
    // Decided at construction: a menu already built does not gain or lose this entry when the
    // workspace's state changes.
    if (actions.recoverWhatCanBeRead) {
        entry("Recover What Can Be Read\u2026", actions.recoverWhatCanBeRead);
        addSeparator();
    }
    entry("Save", actions.save);
    entry("Save As", actions.saveAs);
    entry("Rename Workspace", actions.renameWorkspace);
    addSeparator();
    entry("New Workspace", actions.newWorkspace);
    entry("Open Workspace", actions.openWorkspace);
    entry("Restore from Backup\u2026", actions.restoreFromBackup);
    addSeparator();
    entry("Statistics", actions.openStatistics);
    addSeparator();
    entry("Export Book as EPUB", actions.exportBookAsEpub);
    entry("Export Book as DOCX", actions.exportBookAsDocx);
    entry("Export Book as PDF", actions.exportBookAsPdf);
    entry("Export Workspace as Zip", actions.exportWorkspaceAsZip);
    addSeparator();
    entry("Import EPUB", actions.importEpub);
    entry("Import Manuscript\u2026", actions.importManuscript);
}

} // namespace fenn::shell
