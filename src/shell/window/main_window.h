#pragma once

#include "host/result.h"
#include "shell/navigation/item_requests.h"
#include "window_shortcuts.h"
#include "workspace/file_chooser.h"

#include <QMainWindow>
#include <memory>
#include <string>

class QVariantAnimation;

namespace fenn::host {
class Database;
}
namespace fenn::store {
class FileUtilities;
class Store;
} // namespace fenn::store
namespace fenn::workspace {
struct HistoryEntry;
}
namespace fenn::editor {
class ChapterEditor;
class SettingsModel;
} // namespace fenn::editor
namespace fenn::publishing {
class ExportMetadataStore;
enum class BookExportFormat;
} // namespace fenn::publishing

namespace fenn::shell {

class ChapterEditorPort;
class DeleteConfirmation;
class RestoreDialog;
class InputDialog;
class ManuscriptImportDialog;
class Notices;
class SettingsDialog;
class SettingsStore;
class BackupScheduler;
class ChapterHistoryPanel;
class CompareView;
class DamageDialog;
class DamageMonitor;
class KeptTextOffers;
class ModalOverlay;
class ActionBar;
class ExportMetadataDialog;
class FindBar;
class JobRunner;
class JobStrip;
class PageView;
class SearchPanel;
class Sidebar;
class StatisticsView;
class StatusBar;
class StoreChapterStorage;
class TrashActions;
class UnsavedTextKeeper;
class UnsavedTextPrompt;
class WelcomeDialog;
class WorkspaceController;
class WorkspaceRescue;
class WritingProgress;

// The program's one window: "Fenn Orra", 1200 x 720 at start, at least 800 x 480. It shows the
// welcome dialog until the first workspace is open, then the workspace view (sidebar, page with
// the chapter editor, status bar and their dialogs), which stays for the rest of the run. The
// window draws and forwards; the workspace logic is the WorkspaceController's.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `dialogs` replaces the native file dialogs (tests); null means the platform's.
    explicit MainWindow(host::Database& database, workspace::FileDialogs* dialogs = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    WorkspaceController& controller() const { return *m_controller; }
    editor::SettingsModel& settings() const { return *m_settings; }
    store::Store& store() const { return *m_store; }
    store::FileUtilities& files() const { return *m_files; }
    workspace::FileChooser& fileChooser() const { return *m_chooser; }
    SettingsStore& settingsStore() const { return *m_settingsStore; }
    publishing::ExportMetadataStore& exportMetadata() const { return *m_exportMetadata; }
    WritingProgress& progress() const { return *m_progress; }
    // The long work running off the window's thread, and the strip above the page that shows it.
    JobRunner& jobs() const { return *m_jobs; }
    JobStrip* jobStrip() const { return m_jobStrip; }
    DamageMonitor& damageMonitor() const { return *m_damageMonitor; }
    WorkspaceRescue& rescue() const { return *m_rescue; }
    BackupScheduler& backups() const { return *m_backups; }

    // Null until the first workspace is open.
    editor::ChapterEditor* editor() const { return m_editor; }
    Sidebar* sidebar() const { return m_sidebar; }
    StatusBar* statusBar() const { return m_statusBar; }
    PageView* page() const { return m_page; }
    WelcomeDialog* welcomeDialog() const { return m_welcome; }
    InputDialog* renameDialog() const { return m_renameDialog; }
    // The preview of a manuscript import, while the writer looks at it.
    ManuscriptImportDialog* manuscriptImportDialog() const { return m_manuscriptDialog; }
    DeleteConfirmation* deleteConfirmation() const { return m_deleteConfirmation; }
    // The Trash list and its questions; null until the first workspace is open.
    TrashActions* trash() const { return m_trash; }
    Notices* notices() const { return m_notices; }
    // Null until the first workspace is open, like the editor.
    SettingsDialog* settingsDialog() const { return m_settingsDialog; }
    ChapterHistoryPanel* historyPanel() const { return m_historyPanel; }
    CompareView* compareView() const { return m_compareView; }
    ActionBar* actionBar() const { return m_actionBar; }
    ExportMetadataDialog* metadataDialog() const { return m_metadataDialog; }
    FindBar* findBar() const { return m_findBar; }
    SearchPanel* searchPanel() const { return m_searchPanel; }
    StatisticsView* statisticsView() const { return m_statisticsView; }
    // Null until a workspace was found damaged.
    DamageDialog* damageDialog() const { return m_damageDialog; }
    // Null until "Restore from Backup…" was first chosen.
    RestoreDialog* restoreDialog() const { return m_restoreDialog; }
    // "Restore from Backup…": the backups of the open workspace, or from the welcome dialog of
    // every workspace.
    void openRestoreDialog(bool everyWorkspace);

    bool settingsOpen() const;
    void setSettingsOpen(bool open);
    bool historyOpen() const;
    void setHistoryOpen(bool open);
    // The saved version compared with the text on the page, in the page area in place of the
    // editor, until the writer goes back to the editor, restores, or another chapter is shown.
    void showComparison(const workspace::HistoryEntry& entry);
    void closeComparison();
    bool actionBarOpen() const;
    void setActionBarOpen(bool open);
    // Find in the chapter: the bar on the page, with its replace row when `replace`; a
    // comparison shown in the editor's place goes first.
    void openFindBar(bool replace);
    bool searchPanelOpen() const;
    void setSearchPanelOpen(bool open);
    bool statisticsOpen() const;
    // Opening reads the figures afresh.
    void setStatisticsOpen(bool open);

    bool sidebarOpen() const { return m_sidebarOpen; }
    bool overlaySidebarOpen() const { return m_overlayOpen; }
    int sidebarWidth() const { return m_sidebarWidth; }
    void toggleSidebar();
    // Expands or collapses the docked sidebar, also while the window shows it as an overlay.
    void toggleDockedSidebar();
    void setSidebarWidth(int width, bool animated);

    // The workspace menu, built afresh each time it opens (tests open it to read its entries).
    void showWorkspaceMenu(const QPoint& globalTopRight);

    // A launch of the app asks for this window, with a workspace file's absolute path or the
    // empty text (a later launch hands its request over): the window comes to the front and a
    // file is opened as Open Workspace does. While a dialog or menu runs its own event loop, or a
    // job changes the workspace, the request waits for it to end, so the workspace never changes
    // under it.
    void handleLaunchRequest(const QString& path);

signals:
    void metadataRequested(fenn::shell::ItemType type, const std::string& seriesSlug,
                           const std::string& bookSlug);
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
    // Today's words in the status bar and the books' target bars in the sidebar.
    void refreshProgress();
    void syncDialogs();
    void showItemMenu(ItemType type, int index, const QPoint& at);
    // The delete confirmation answered: the controller acts, and the keyboard goes back to the
    // sidebar's list.
    void answerDelete(bool confirmed);
    // The Delete key on the sidebar's item at `index`: the same question as the menu's Delete.
    void requestDeleteAt(ItemType type, int index);
    // Whether Undo now puts back the item just moved to the Trash: while the sidebar has the
    // keyboard, or the notice of the move shows and the focus holds no text of its own to undo.
    bool undoesDelete() const;
    void startWelcomeAction(bool create);
    void createPanels();
    void createSearchPanel();
    void setLayerOpen(ModalOverlay* layer, bool open);
    // Whether a dialog or the history panel covers the window.
    bool layerOpen() const;
    void openMetadata(ItemType type, const std::string& seriesSlug, const std::string& bookSlug);
    // The export entries of the workspace and book menus: the open chapter is saved first, the
    // save dialog asked, then the file built and written in the background (startExportJob); a
    // finished export names the file it wrote in a notice, a failure says why. While an export
    // runs another is refused with a notice, before its dialog.
    void exportBook(publishing::BookExportFormat format, const std::string& seriesSlug,
                    const std::string& bookSlug);
    // The same for the book selected in the sidebar (the workspace menu, the action bar).
    void exportSelectedBook(publishing::BookExportFormat format);
    void exportWorkspace();
    // Whether an export runs; then says so in a notice.
    bool refuseSecondExport();
    // While a job changes the workspace, the sidebar, the page and the search panel take no input
    // (the job strip says why); once it is done they do again.
    void followChangingJob();
    // Pending settings and metadata saves are written into the workspace they were made in.
    void flushPendingSaves();
    // The lasting warning above the notices: the open workspace is damaged, or text could not
    // be saved; nothing when neither.
    void refreshWarning();
    void showDamage(const QString& path);
    // The next text a crash left kept on disk, compared with its chapter's stored text in the
    // compare view, with Restore and Discard; nothing when there is none left.
    void offerKeptText();
    // The Backups pane in step with the installation's settings and the newest backup.
    void wireBackupsPane();
    void showNewestBackup();
    // Command+comma, Command+K, Command+S, Command+Shift+S and the sidebar toggle, wherever the
    // focus is (an application-wide event filter sees every key press first).
    void runWindowShortcut(WindowShortcut shortcut);
    void runFindShortcut(WindowShortcut shortcut);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<store::Store> m_store;
    std::unique_ptr<workspace::FileDialogs> m_ownDialogs;
    std::unique_ptr<UnsavedTextPrompt> m_unsavedPrompt;
    std::unique_ptr<store::FileUtilities> m_files;
    std::unique_ptr<workspace::FileChooser> m_chooser;
    std::unique_ptr<editor::SettingsModel> m_settings;
    std::unique_ptr<SettingsStore> m_settingsStore;
    std::unique_ptr<publishing::ExportMetadataStore> m_exportMetadata;
    std::unique_ptr<UnsavedTextKeeper> m_keeper;
    std::unique_ptr<KeptTextOffers> m_keptTexts;
    std::unique_ptr<StoreChapterStorage> m_storage;
    std::unique_ptr<ChapterEditorPort> m_editorPort;
    WorkspaceController* m_controller;
    WritingProgress* m_progress;
    JobRunner* m_jobs;
    JobStrip* m_jobStrip = nullptr;
    DamageMonitor* m_damageMonitor;
    WorkspaceRescue* m_rescue;
    BackupScheduler* m_backups;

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
    TrashActions* m_trash = nullptr;
    InputDialog* m_renameDialog = nullptr;
    ManuscriptImportDialog* m_manuscriptDialog = nullptr;
    SettingsDialog* m_settingsDialog = nullptr;
    ChapterHistoryPanel* m_historyPanel = nullptr;
    CompareView* m_compareView = nullptr;
    std::string m_comparedChapter; // the chapter key the compare view shows a version of
    ActionBar* m_actionBar = nullptr;
    ExportMetadataDialog* m_metadataDialog = nullptr;
    FindBar* m_findBar = nullptr;
    SearchPanel* m_searchPanel = nullptr;
    std::string m_metadataBook; // the path of the book the metadata dialog shows, if a book
    StatisticsView* m_statisticsView = nullptr;
    DamageDialog* m_damageDialog = nullptr;
    RestoreDialog* m_restoreDialog = nullptr;

    bool m_sidebarOpen = true;
    bool m_overlayOpen = false;
    int m_sidebarWidth;
    double m_sidebarReveal = 1.0; // 0 hidden .. 1 shown, animated when collapsing
    QVariantAnimation* m_widthAnimation;
    QVariantAnimation* m_revealAnimation;
};

} // namespace fenn::shell
