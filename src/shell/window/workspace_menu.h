#pragma once

#include <QMenu>

#include <functional>

namespace fenn::shell {

// The handlers behind the workspace menu's entries, in menu order.
struct WorkspaceMenuActions
{
    std::function<void()> save;
    std::function<void()> saveAs;
    std::function<void()> renameWorkspace;
    std::function<void()> newWorkspace;
    std::function<void()> openWorkspace;
    std::function<void()> restoreFromBackup;
    std::function<void()> openStatistics;
    std::function<void()> exportBookAsEpub;
    std::function<void()> exportBookAsDocx;
    std::function<void()> exportBookAsPdf;
    std::function<void()> exportWorkspaceAsZip;
    std::function<void()> importEpub;
    std::function<void()> importManuscript;
    // Only while the open workspace is damaged: its entry comes first.
    std::function<void()> recoverWhatCanBeRead;
};

// The menu of the sidebar's header button, at least 200 px wide; no entry is ever disabled.
class WorkspaceMenu : public QMenu
{
    Q_OBJECT
public:
    explicit WorkspaceMenu(const WorkspaceMenuActions& actions, QWidget* parent = nullptr);
};

} // namespace fenn::shell
