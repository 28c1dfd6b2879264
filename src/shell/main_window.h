#pragma once

#include "item_requests.h"

#include <QMainWindow>

#include <memory>

class QVariantAnimation;

namespace fenn::host {
class AppState;
}
namespace fenn::store {
class FileDialogs;
class FileUtilities;
class Store;
} // namespace fenn::store
namespace fenn::editor {
class ChapterEditor;
class SettingsModel;
} // namespace fenn::editor

namespace fenn::shell {

class ChapterEditorPort;
class DeleteConfirmation;
class InputDialog;
class Notices;
class PageView;
class Sidebar;
class StatusBar;
class StoreChapterStorage;
class WelcomeDialog;
class WorkspaceController;

// The program's one window: "Fenn Orra", 1200 x 720 at start, at least 800 x 480. It shows the
// welcome dialog until the first workspace is open, then the workspace view (sidebar, page with
// the chapter editor, status bar and their dialogs), which stays for the rest of the run. The
// window draws and forwards; the workspace logic is the WorkspaceController's.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `dialogs` replaces the native file dialogs (tests); null means the platform's.
    explicit MainWindow(host::AppState& app, store::FileDialogs* dialogs = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    WorkspaceController& controller() const { return *m_controller; }
    editor::SettingsModel& settings() const { return *m_settings; }
    store::Store& store() const { return *m_store; }
    store::FileUtilities& files() const { return *m_files; }

    // Null until the first workspace is open.
    editor::ChapterEditor* editor() const { return m_editor; }
    Sidebar* sidebar() const { return m_sidebar; }
    StatusBar* statusBar() const { return m_statusBar; }
    PageView* page() const { return m_page; }
    WelcomeDialog* welcomeDialog() const { return m_welcome; }
    InputDialog* renameDialog() const { return m_renameDialog; }
    DeleteConfirmation* deleteConfirmation() const { return m_deleteConfirmation; }
    Notices* notices() const { return m_notices; }

    bool sidebarOpen() const { return m_sidebarOpen; }
    bool overlaySidebarOpen() const { return m_overlayOpen; }
    int sidebarWidth() const { return m_sidebarWidth; }
    void toggleSidebar();
    void setSidebarWidth(int width, bool animated);

    // The workspace menu, built afresh each time it opens (tests open it to read its entries).
    void showWorkspaceMenu(const QPoint& globalTopRight);

signals:
    // The export and import entries; the publishing actions connect to these.
    void exportBookRequested(const QString& format, const std::string& seriesSlug, const std::string& bookSlug);
    void exportWorkspaceRequested();
    void importEpubRequested();
    void metadataRequested(fenn::shell::ItemType type, const std::string& seriesSlug, const std::string& bookSlug);
    void historyRequested();
    void settingsRequested();
    void closing();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createWorkspaceView();
    void refresh();
    void relayout();
    void refreshSidebar();
    void syncDialogs();
    void showItemMenu(ItemType type, int index, const QPoint& at);
    void startWelcomeAction(bool create);

    std::unique_ptr<store::Store> m_store;
    std::unique_ptr<store::FileDialogs> m_ownDialogs;
    std::unique_ptr<store::FileUtilities> m_files;
    std::unique_ptr<editor::SettingsModel> m_settings;
    std::unique_ptr<StoreChapterStorage> m_storage;
    std::unique_ptr<ChapterEditorPort> m_editorPort;
    WorkspaceController* m_controller;

    QWidget* m_central;
    WelcomeDialog* m_welcome;
    Notices* m_notices;
    Sidebar* m_sidebar = nullptr;
    QWidget* m_sidebarBackdrop = nullptr;
    QWidget* m_column = nullptr;
    PageView* m_page = nullptr;
    StatusBar* m_statusBar = nullptr;
    editor::ChapterEditor* m_editor = nullptr;
    DeleteConfirmation* m_deleteConfirmation = nullptr;
    InputDialog* m_renameDialog = nullptr;

    bool m_sidebarOpen = true;
    bool m_overlayOpen = false;
    int m_sidebarWidth;
    double m_sidebarReveal = 1.0; // 0 hidden .. 1 shown, animated when collapsing
    QVariantAnimation* m_widthAnimation;
    QVariantAnimation* m_revealAnimation;
};

} // namespace fenn::shell
