/*
 * Ties the writing window together: the controller holds the state, and this code turns its
 * signals into widgets and the widgets' requests back into controller calls. The constructor makes
 * the long-lived services and the welcome dialog; the editor, sidebar and panels are built once,
 * when a workspace first opens, so many methods test for a missing widget. Each change of state
 * comes back through refresh(), while geometry and stacking are settled in relayout(). Pending
 * settings, metadata and progress are flushed before a workspace switch or close, ahead of the
 * backup that should contain them. Long work runs through the job runner, which can lock the page
 * and sidebar.
 */
#include "main_window.h"

#include "action_bar.h"
#include "app_resources.h"
#include "document/chapter_document_json.h"
#include "editor/chapter_editor.h"
#include "editor/chapter_find.h"
#include "editor/document_mapping.h"
#include "export_actions.h"
#include "host/app_identity.h"
#include "host/logging.h"
#include "layout_rules.h"
#include "notices.h"
#include "outcome_text.h"
#include "page_view.h"
#include "platform_menu_bar.h"
#include "publishing/export/book_export.h"
#include "publishing/formats/export_metadata_store.h"
#include "shell/dialogs/delete_confirmation.h"
#include "shell/dialogs/export_metadata_dialog.h"
#include "shell/dialogs/input_dialog.h"
#include "shell/dialogs/manuscript_import_dialog.h"
#include "shell/dialogs/qt_file_dialogs.h"
#include "shell/dialogs/welcome_dialog.h"
#include "shell/find/find_bar.h"
#include "shell/find/search_panel.h"
#include "shell/goals/statistics_view.h"
#include "shell/goals/target_dialog.h"
#include "shell/goals/writing_progress.h"
#include "shell/history/chapter_history_panel.h"
#include "shell/history/compare_view.h"
#include "shell/jobs/job_runner.h"
#include "shell/jobs/job_strip.h"
#include "shell/navigation/chapter_editor_port.h"
#include "shell/navigation/item_context_menu.h"
#include "shell/navigation/sidebar.h"
#include "shell/navigation/store_chapter_storage.h"
#include "shell/navigation/unsaved_text_prompt.h"
#include "shell/navigation/workspace_controller.h"
#include "shell/safety/backup_scheduler.h"
#include "shell/safety/damage_dialog.h"
#include "shell/safety/damage_monitor.h"
#include "shell/safety/kept_text_offers.h"
#include "shell/safety/restore_dialog.h"
#include "shell/safety/unsaved_text_keeper.h"
#include "shell/safety/workspace_rescue.h"
#include "shell/settings/backups_pane.h"
#include "shell/settings/settings_dialog.h"
#include "shell/settings/settings_store.h"
#include "shell/widgets/progress_bar.h"
#include "shell/widgets/theme.h"
#include "status_bar.h"
#include "store/chapter_history.h"
#include "store/file_utils.h"
#include "store/item_path.h"
#include "store/workspace_identity.h"
#include "trash_actions.h"
#include "window_shortcuts.h"
#include "workspace/backup_catalog.h"
#include "workspace/backup_settings.h"
#include "workspace_menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <fmt/format.h>

namespace fenn::shell {

namespace {

constexpr int kAnimationMs = 200;
constexpr int kOverlayPanelWidth = 288; // 18 rem
// The wait between two tries in handleLaunchRequest() while a dialog, a menu or a changing job
// holds the window.
constexpr int kLaunchRequestRetryMs = 100;

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The black backdrop at 50 % behind the overlay sidebar; a click closes it.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(QWidget* parent, std::function<void()> onClick)
        : QWidget(parent), m_onClick(std::move(onClick))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), theme::backdrop); }
    void mousePressEvent(QMouseEvent*) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

// Whether the focused widget takes Undo for text of its own (the editor, a find field).
bool focusUndoesItsText()
{
    // With no focused widget both casts give null, so the answer is false and Undo may go to a
    // deleted item instead.
    QWidget* focus = QApplication::focusWidget();
    if (const auto* line = qobject_cast<QLineEdit*>(focus))
        return line->isUndoAvailable();
    if (const auto* text = qobject_cast<QTextEdit*>(focus))
        return text->document()->isUndoAvailable();
    return false;
}

// Works for series, book and chapter nodes alike, as each has a name and a slug. The order is
// kept, so an index reported by a sidebar group can be used on the same node list in
// showItemMenu() and requestDeleteAt().
template <typename Nodes> std::vector<SidebarGroup::Item> itemsOf(const Nodes& nodes)
{
    std::vector<SidebarGroup::Item> items;
    for (const auto& node : nodes)
        items.push_back({node.name, node.slug});
    return items;
}

} // namespace

// Members that need only the store are made in the initialiser list; the QObject helpers follow in
// the body, with the window as parent. The store and the storage must outlive the editor, which
// the destructor sees to.
MainWindow::MainWindow(host::Database& database, workspace::FileDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), m_store(std::make_unique<store::Store>(database)),
      m_settings(std::make_unique<editor::SettingsModel>()),
      m_settingsStore(std::make_unique<SettingsStore>(*m_store, *m_settings)),
      m_exportMetadata(std::make_unique<publishing::ExportMetadataStore>(*m_store)),
      m_keeper(std::make_unique<UnsavedTextKeeper>([this](const editor::ChapterAddress& address) {
          // The controller is created later, in the constructor's body, so this lambda reads the
          // pointer when it is called and must not be called before then. It names a chapter from
          // the tree as it stands at that moment.
          return chapterName(m_controller->state().workspaceTree,
                             {address.seriesSlug, address.bookSlug, address.chapterSlug});
      })),
      m_keptTexts(std::make_unique<KeptTextOffers>()),
      m_storage(std::make_unique<StoreChapterStorage>(*m_store)), m_central(new QWidget),
      m_sidebarWidth(kSidebarDefaultWidth), m_widthAnimation(new QVariantAnimation(this)),
      m_revealAnimation(new QVariantAnimation(this))
{
    registerResources();
    // A caller may supply its own file dialogs and then keeps ownership of them; without any, the
    // window makes Qt's and owns them. The chooser below holds whichever was picked.
    if (!dialogs) {
        m_ownDialogs = std::make_unique<QtFileDialogs>(this);
        dialogs = m_ownDialogs.get();
    }
    m_files = std::make_unique<store::FileUtilities>(*m_store);
    m_chooser = std::make_unique<workspace::FileChooser>(*dialogs, *m_files);
    m_controller = new WorkspaceController(*m_store, *m_chooser, this);
    m_progress = new WritingProgress(*m_store, this);
    m_jobs = new JobRunner(this);
    m_controller->setJobs(m_jobs);
    m_damageMonitor = new DamageMonitor(database, this);
    m_rescue = new WorkspaceRescue(*m_controller, *m_chooser, this);
    m_backups = new BackupScheduler(workspace::loadBackupSettings(), this);
    m_storage->setKeeper(m_keeper.get());
    // Connects chapter writes to the writing progress: what the storage reports as written, with
    // its day, is passed on to be counted, so the editor itself needs no knowledge of goals.
    m_storage->setOnWritten([this](const editor::ChapterAddress& address,
                                   const editor::ChapterWrite& write,
                                   QDate day) { m_progress->written(address, write, day); });
    m_unsavedPrompt = std::make_unique<MessageBoxUnsavedTextPrompt>(this);
    m_controller->setUnsavedTextPrompt(m_unsavedPrompt.get());

    setWindowTitle(host::kProductName);
    setObjectName("main");
    resize(1200, 720);
    setMinimumSize(800, 480);
    qApp->setStyleSheet(theme::applicationStyleSheet());
    QPalette dark = palette();
    dark.setColor(QPalette::Window, theme::background);
    dark.setColor(QPalette::WindowText, theme::foreground);
    setPalette(dark);
    setAutoFillBackground(true);
    setCentralWidget(m_central);
    installPlatformMenuBar(*this);

    m_welcome = new WelcomeDialog(m_central);
    m_notices = new Notices(m_central);
    connect(m_welcome, &WelcomeDialog::newWorkspaceRequested, this,
            [this] { startWelcomeAction(true); });
    connect(m_welcome, &WelcomeDialog::openExistingRequested, this,
            [this] { startWelcomeAction(false); });
    connect(m_welcome, &WelcomeDialog::restoreRequested, this, [this] { openRestoreDialog(true); });

    m_widthAnimation->setDuration(kAnimationMs);
    connect(m_widthAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                m_sidebarWidth = value.toInt();
                relayout();
            });
    m_revealAnimation->setDuration(kAnimationMs);
    connect(m_revealAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                m_sidebarReveal = value.toDouble();
                relayout();
            });

    // The one route from state to widgets: the controller changes its state and emits changed, and
    // refresh() brings the window into line with it.
    connect(m_controller, &WorkspaceController::changed, this, &MainWindow::refresh);
    // Slots on one signal run in the order they were connected, so these connections are a
    // sequence for a workspace switch: flush what is pending, close the comparison, then back up.
    // Moving the backup up would let it miss the flushed values.
    connect(m_controller, &WorkspaceController::aboutToSwitchWorkspace, this,
            &MainWindow::flushPendingSaves);
    connect(m_controller, &WorkspaceController::aboutToChangeWorkspace, this,
            &MainWindow::flushPendingSaves);
    connect(m_controller, &WorkspaceController::aboutToSwitchWorkspace, this,
            &MainWindow::closeComparison);
    // After the pending saves above, so that the backup holds them.
    connect(m_controller, &WorkspaceController::aboutToSwitchWorkspace, m_backups,
            &BackupScheduler::backUpIfChanged);
    // Runs for the first workspace and for each later one. The stores are loaded before the view
    // is built and before the settings dialog is given their values, so the dialog starts from
    // this workspace's data and not from the previous one's.
    connect(m_controller, &WorkspaceController::workspaceOpened, this, [this] {
        m_exportMetadata->loadWorkspaceExportMetadata();
        m_settingsStore->loadSettings();
        m_progress->load();
        // The view is built only once and reused for later workspaces. The first pass also creates
        // m_settingsDialog, which the next lines use without a check.
        if (!m_editor)
            createWorkspaceView();
        m_settingsDialog->setWorkspaceMetadata(m_exportMetadata->workspaceExportMetadata());
        m_settingsDialog->setGoals(m_progress->goals());
        refresh();
        refreshWarning();
        m_damageMonitor->watch(m_controller->state().workspacePath);
        // The id comes as an optional inside a result, so two value_or steps are needed: the first
        // turns a failed read into no id, the second turns no id into the empty string.
        const std::string id =
            store::workspaceId(*m_store).value_or(std::nullopt).value_or(std::string());
        m_keeper->follow(id);
        // Once the workspace is drawn: texts a crash left kept on disk are offered.
        QTimer::singleShot(0, this, [this, id] {
            // The zero timer fires only after control returns to the event loop, and another
            // workspace may have been opened by then. Its id would differ, and texts kept for this
            // one must not be offered there.
            if (m_keeper->workspaceId() != id)
                return;
            m_keptTexts->load(id, m_controller->state().workspaceTree);
            offerKeptText();
        });
    });
    connect(m_backups, &BackupScheduler::backedUp, this, [this](const QString& path, bool asked) {
        // Both kinds of backup update the line in the settings, but a notice appears only for one
        // that was asked for, so the others do not interrupt the writing.
        if (asked)
            m_notices->show(
                QStringLiteral("Backed up as '%1'").arg(fileNameOf(path.toStdString())));
        showNewestBackup();
    });
    connect(m_backups, &BackupScheduler::failed, this,
            [this](const QString& text) { m_notices->showFailure(text); });
    connect(m_rescue, &WorkspaceRescue::wordsCounted, this,
            [this](const std::string& path, std::int64_t words) {
                // Word counts arrive later, one path at a time, and the restore dialog is created
                // only on its first use, so a count may have nowhere to go.
                if (m_restoreDialog)
                    m_restoreDialog->setWords(path, words);
            });
    connect(m_damageMonitor, &DamageMonitor::damageFound, this,
            [this](const QString& path) { showDamage(path); });
    connect(m_rescue, &WorkspaceRescue::noticeRequested, this,
            [this](const QString& text) { m_notices->show(text); });
    connect(m_rescue, &WorkspaceRescue::failureReported, this,
            [this](const QString& text) { m_notices->showFailure(text); });
    connect(m_progress, &WritingProgress::changed, this, &MainWindow::refreshProgress);
    connect(m_progress, &WritingProgress::goalReached, this,
            [this](const QString& text) { m_notices->show(text); });
    connect(m_controller, &WorkspaceController::movedToTrash, m_notices, &Notices::showUndoable);
    connect(m_controller, &WorkspaceController::undoExpired, m_notices, &Notices::dismissUndoable);
    connect(m_notices, &Notices::undoRequested, m_controller, &WorkspaceController::undoDelete);
    connect(m_controller, &WorkspaceController::noticeRequested, this,
            [this](const QString& notice, bool windowFill) {
                m_notices->show(notice, windowFill ? Notices::Fill::WindowBackground
                                                   : Notices::Fill::Popover);
            });
    // Until a workspace is open the welcome dialog is all there is: it tells what went wrong.
    connect(m_controller, &WorkspaceController::failureReported, this, [this](const QString& text) {
        if (m_controller->state().workspaceLoaded)
            m_notices->showFailure(text);
        else
            m_welcome->setFailure(text);
    });
    // The window answers its own signals. The sidebar's settings button re-emits
    // settingsRequested, and the item menu emits the other two, so each request ends in one
    // handler wherever it was raised.
    connect(this, &MainWindow::settingsRequested, this, [this] { setSettingsOpen(true); });
    connect(this, &MainWindow::historyRequested, this, [this] { setHistoryOpen(true); });
    connect(this, &MainWindow::metadataRequested, this, &MainWindow::openMetadata);
    // The window-wide shortcuts see every key press first, whichever widget has the focus.
    qApp->installEventFilter(this);
    // Starting comes last because anything the controller emits from here on, a failure or an
    // opened workspace included, reaches only the slots connected by then.
    m_controller->start();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // Work still running is stopped (what it changed is undone) before what it reports to goes.
    m_jobs->stopAllAndWait();
    // The editor goes before the storage and store it writes through.
    m_controller->setEditor(nullptr);
    // Left to QMainWindow, the central widget would be deleted in the base class's destructor,
    // after this class's members are gone. The editor inside it refers to m_storage and
    // m_settings, so it is deleted here while both still exist.
    delete m_central;
    // relayout() tests this pointer, so a late call returns instead of reaching deleted widgets.
    m_central = nullptr;
}

// Hides the welcome dialog while the file is chosen and brings it back when nothing was opened, be
// it a cancelled choice or a failure.
void MainWindow::startWelcomeAction(bool create)
{
    m_welcome->hide();
    // The old failure text is cleared before the action and not after it, because failureReported
    // may set a new one during the call, which the reopened dialog should then show.
    m_welcome->setFailure({});
    const bool opened = create ? m_controller->newWorkspace() : m_controller->openWorkspace();
    if (!opened)
        m_welcome->open();
}

// Builds the page, the sidebar and their connections. The order follows the dependencies: the
// editor comes before the find bar and the port that take it, the compare view and the port before
// createPanels(), which hands them on, and relayout() last, since it uses nearly all of these.
void MainWindow::createWorkspaceView()
{
    m_sidebarBackdrop = new Backdrop(m_central, [this] {
        m_overlayOpen = false;
        relayout();
    });
    m_sidebar = new Sidebar(m_central);
    m_column = new QWidget(m_central);
    auto* columnLayout = new QVBoxLayout(m_column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    m_page = new PageView;
    m_statusBar = new StatusBar;
    columnLayout->addWidget(m_page, 1);
    columnLayout->addWidget(m_statusBar);

    m_editor = new editor::ChapterEditor(*m_storage, *m_settings);
    // The editor sets its own serif face and size; the page gives it paper and ink.
    m_editor->setObjectName("chapterEditor");
    m_editor->setStyleSheet(
        QStringLiteral("QTextEdit#chapterEditor { background: transparent; color: %1; "
                       "border: none; selection-background-color: rgba(34, 211, 238, 0.35); "
                       "selection-color: %1; }")
            .arg(theme::css(theme::pageText)));
    m_page->setEditor(m_editor);
    m_findBar = new FindBar(*m_editor);
    m_page->setFindBar(m_findBar);
    m_compareView = new CompareView;
    m_page->setCompareView(m_compareView);
    // Closing a recovered text without an answer skips it and offers the next one, whereas closing
    // a history comparison just closes it. The text is skipped before the view closes, so that
    // offerKeptText() does not find the same one again.
    connect(m_compareView, &CompareView::closeRequested, this, [this] {
        if (m_compareView->showsKeptText())
            m_keptTexts->skipCurrent();
        closeComparison();
        if (m_compareView->showsKeptText())
            offerKeptText();
    });
    connect(m_compareView, &CompareView::keptRestoreRequested, this, [this] {
        // On failure the comparison stays open with the recovered text in it, so the writer can
        // still read it, try again or discard it.
        if (auto restored = m_keptTexts->restoreCurrent(*m_store); !restored) {
            host::reportActionFailure("editor", "restore kept text", restored.error());
            m_notices->showFailure(QStringLiteral("The recovered text could not be restored: %1")
                                       .arg(text(restored.error().message)));
            return;
        }
        // The restore works on the store and not on the editor, so the page has to load the
        // chapter again. Without this it would go on showing the text from before the restore.
        m_editorPort->reload();
        closeComparison();
        m_notices->show(QStringLiteral("The recovered text is the chapter's text now; the text "
                                       "before is kept in its history"));
        offerKeptText();
    });
    connect(m_compareView, &CompareView::keptDiscardRequested, this, [this] {
        // Discarding moves past the text before the next offer is looked for; in the other order
        // the same text would be offered again.
        m_keptTexts->discardCurrent();
        closeComparison();
        offerKeptText();
    });
    m_editorPort = std::make_unique<ChapterEditorPort>(*m_editor, *m_storage);
    // One callback feeds two readers: the status bar gets the counts of the text on the page, and
    // the progress gets them with the chapter's key and the words written in this session.
    m_editor->setOnWordCount([this](int count) {
        const editor::ChapterSession& session = m_editor->session();
        const document::TextCounts& counts = session.textCounts();
        m_statusBar->setWordCount(count, counts.characters, counts.charactersWithoutSpaces);
        // Only a chapter that can be written counts towards its book.
        const bool writable = session.hasChapter() && !session.unreadableReason();
        // An empty key tells the progress that no countable chapter is open. It is sent when there
        // is no chapter and when the chapter's text cannot be read, so the zero or partial count
        // of such a page is not credited to a book.
        m_progress->setOpenChapter(writable ? session.loadedKey() : std::string(),
                                   {count, counts.characters, counts.charactersWithoutSpaces},
                                   session.wordsWritten());
    });
    m_editor->setOnFormatChange(
        [this](bool bold, bool italic) { m_statusBar->setFormat(bold, italic); });
    m_controller->setEditor(m_editorPort.get());
    // While some text could not be written, a lasting notice says so; it goes once it is saved.
    connect(&m_editor->session(), &editor::ChapterSession::saveStateChanged, this,
            &MainWindow::refreshWarning);
    // The key is set after the callbacks and the save-state connection are in place, so whatever
    // loading the first chapter reports already reaches the status bar, the progress and the
    // warning.
    m_editor->setChapterKey(m_controller->chapterKey());

    m_deleteConfirmation = new DeleteConfirmation(m_central);
    connect(m_deleteConfirmation, &DeleteConfirmation::confirmed, this,
            [this] { answerDelete(true); });
    connect(m_deleteConfirmation, &DeleteConfirmation::cancelled, this,
            [this] { answerDelete(false); });
    m_trash = new TrashActions(m_central, *m_controller);
    connect(m_trash, &TrashActions::closed, this, [this] { m_editor->setFocus(); });
    // The trash lists items of the workspace being left, so it closes before the switch.
    connect(m_controller, &WorkspaceController::aboutToSwitchWorkspace, m_trash,
            &TrashActions::close);

    auto& controller = *m_controller;
    connect(m_sidebar->seriesGroup(), &SidebarGroup::itemClicked, &controller,
            &WorkspaceController::selectSeries);
    connect(m_sidebar->booksGroup(), &SidebarGroup::itemClicked, &controller,
            &WorkspaceController::selectBook);
    connect(m_sidebar->chaptersGroup(), &SidebarGroup::itemClicked, &controller,
            &WorkspaceController::selectChapter);
    connect(m_sidebar->seriesGroup(), &SidebarGroup::addClicked, &controller,
            &WorkspaceController::addSeries);
    connect(m_sidebar->booksGroup(), &SidebarGroup::addClicked, &controller,
            &WorkspaceController::addBook);
    connect(m_sidebar->chaptersGroup(), &SidebarGroup::addClicked, &controller,
            &WorkspaceController::addChapter);
    // Makes one slot per sidebar group. The inner lambda copies the type, because it outlives both
    // this call and this method; the index it receives counts within that group's own list.
    // deleteFor below works the same way.
    const auto menuFor = [this](ItemType type) {
        return [this, type](int index, const QPoint& at) { showItemMenu(type, index, at); };
    };
    connect(m_sidebar->seriesGroup(), &SidebarGroup::itemContextMenuRequested, this,
            menuFor(ItemType::Series));
    connect(m_sidebar->booksGroup(), &SidebarGroup::itemContextMenuRequested, this,
            menuFor(ItemType::Book));
    connect(m_sidebar->chaptersGroup(), &SidebarGroup::itemContextMenuRequested, this,
            menuFor(ItemType::Chapter));
    const auto deleteFor = [this](ItemType type) {
        return [this, type](int index) { requestDeleteAt(type, index); };
    };
    connect(m_sidebar->seriesGroup(), &SidebarGroup::itemDeleteRequested, this,
            deleteFor(ItemType::Series));
    connect(m_sidebar->booksGroup(), &SidebarGroup::itemDeleteRequested, this,
            deleteFor(ItemType::Book));
    connect(m_sidebar->chaptersGroup(), &SidebarGroup::itemDeleteRequested, this,
            deleteFor(ItemType::Chapter));
    connect(m_sidebar, &Sidebar::trashClicked, m_trash, &TrashActions::open);
    connect(m_sidebar, &Sidebar::workspaceMenuRequested, this, &MainWindow::showWorkspaceMenu);
    connect(m_sidebar, &Sidebar::settingsClicked, this, &MainWindow::settingsRequested);
    connect(m_sidebar, &Sidebar::toggleClicked, this, &MainWindow::toggleSidebar);
    // Widths asked for by the sidebar apply at once, so the panel keeps up with a drag; the reset
    // to the default is a single jump and is animated instead.
    connect(m_sidebar, &Sidebar::widthRequested, this,
            [this](int width) { setSidebarWidth(width, false); });
    connect(m_sidebar, &Sidebar::widthResetRequested, this,
            [this] { setSidebarWidth(kSidebarDefaultWidth, true); });

    connect(m_statusBar, &StatusBar::toggleBold, m_editor, &editor::ChapterEditor::toggleBold);
    connect(m_statusBar, &StatusBar::toggleItalic, m_editor, &editor::ChapterEditor::toggleItalic);
    connect(m_statusBar, &StatusBar::insertHeading, m_editor,
            &editor::ChapterEditor::insertHeading);
    connect(m_statusBar, &StatusBar::insertSceneBreak, m_editor,
            &editor::ChapterEditor::insertSceneBreak);
    connect(m_statusBar, &StatusBar::toggleSidebar, this, &MainWindow::toggleSidebar);

    // A child added to a parent that is already visible stays hidden until it is shown. The
    // backdrop is shown here as well, and the relayout() below then hides it unless the overlay
    // sidebar is open.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_column, m_sidebarBackdrop, m_sidebar})
        widget->show();
    m_jobStrip = new JobStrip(*m_jobs, m_central);
    connect(m_jobStrip, &JobStrip::resized, this, &MainWindow::relayout);
    connect(m_jobs, &JobRunner::changed, this, &MainWindow::followChangingJob);
    createPanels();
    // Children created later lie above earlier ones, and the welcome dialog and the notices date
    // from the constructor. Raising them puts them back over the new page and panels.
    m_welcome->raise();
    m_notices->raise();
    // relayout() tests only the sidebar and the central widget before using the column, the job
    // strip, the trash and the delete confirmation, so it is called here, where they all exist.
    relayout();
}

// Creates the dialogs and panels that lie over the page, as children of the central widget. It
// relies on the editor, the port and the compare view already made by createWorkspaceView().
void MainWindow::createPanels()
{
    m_settingsDialog = new SettingsDialog(m_central, *m_settingsStore);
    m_settingsDialog->setLogFilePath(text(host::logFilePath()));
    wireBackupsPane();
    connect(m_settingsDialog, &SettingsDialog::dismissed, this, [this] { setSettingsOpen(false); });
    connect(m_settingsDialog, &SettingsDialog::goalsEdited, m_progress, &WritingProgress::setGoals);
    connect(m_settingsDialog, &SettingsDialog::workspaceMetadataEdited, this,
            [this](const std::string& field, const QString& value) {
                // The dialog's edit goes straight into the stored record in memory, and writing it
                // is only scheduled. flushPendingSaves() writes it early when the workspace is
                // switched or closed.
                publishing::setExportMetadataField(m_exportMetadata->workspaceExportMetadata(),
                                                   field, value.toStdString());
                m_exportMetadata->scheduleWorkspaceExportMetadataSave();
            });
    // The panel gets two callbacks in place of the editor: one to save what is on the page, one to
    // run once the chapter's text has been replaced. The second reloads the page and closes a
    // comparison, whose current side would be out of date.
    m_historyPanel = new ChapterHistoryPanel(
        m_central, *m_store, [this] { return m_editorPort->saveCurrentState(); },
        [this] {
            m_editorPort->reload();
            closeComparison();
        });
    // A comparison makes a round trip: the panel names a history entry, showComparison() displays
    // it, and the view's restore request goes back to the panel, so restoring has one
    // implementation wherever it is asked for.
    connect(m_historyPanel, &ChapterHistoryPanel::compareRequested, this,
            &MainWindow::showComparison);
    connect(m_compareView, &CompareView::restoreRequested, m_historyPanel,
            &ChapterHistoryPanel::restore);

    ActionBarHandlers handlers;
    editor::ChapterEditor* editor = m_editor;
    handlers.onToggleBold = [editor] { editor->toggleBold(); };
    handlers.onToggleItalic = [editor] { editor->toggleItalic(); };
    handlers.onInsertSceneBreak = [editor] { editor->insertSceneBreak(); };
    handlers.onInsertHeading = [editor] { editor->insertHeading(); };
    handlers.onAlignLeft = [editor] { editor->alignLeft(); };
    handlers.onAlignCenter = [editor] { editor->alignCenter(); };
    handlers.onAlignRight = [editor] { editor->alignRight(); };
    handlers.onAlignJustify = [editor] { editor->alignJustify(); };
    handlers.onFind = [this] { openFindBar(false); };
    handlers.onFindAndReplace = [this] { openFindBar(true); };
    handlers.onFindInWorkspace = [this] { setSearchPanelOpen(true); };
    handlers.onSave = [this] { m_controller->save(); };
    handlers.onSaveAs = [this] { m_controller->saveAs(); };
    handlers.onImportManuscript = [this] { m_controller->importManuscript(); };
    // The settings are copied, changed and handed over whole. Going through the settings store
    // instead of changing the model directly leaves it to one object to apply and save them.
    handlers.onToggleTypewriter = [this] {
        editor::AppSettings next = m_settings->settings();
        next.typewriterMode = !next.typewriterMode;
        m_settingsStore->change(next);
    };
    handlers.onRestoreChapter = [this] { setHistoryOpen(true); };
    handlers.onToggleSidebar = [this] { toggleDockedSidebar(); };
    handlers.onOpenSettings = [this] { setSettingsOpen(true); };
    handlers.onExportPdf = [this] { exportSelectedBook(publishing::BookExportFormat::Pdf); };
    handlers.onOpenStatistics = [this] { setStatisticsOpen(true); };
    m_actionBar = new ActionBar(m_central, std::move(handlers));
    m_statisticsView = new StatisticsView(m_central);
    connect(m_statisticsView, &StatisticsView::dismissed, this,
            [this] { setStatisticsOpen(false); });
    // The lambdas hold a reference to the store object itself, which the window owns and which
    // outlives the dialog, as the destructor deletes the central widget first.
    publishing::ExportMetadataStore& metadata = *m_exportMetadata;
    m_metadataDialog = new ExportMetadataDialog(
        m_central,
        [&metadata](const std::string& key) { return metadata.loadScopedExportMetadata(key); },
        [&metadata](const std::string& key, const publishing::ExportMetadata& record) {
            metadata.saveScopedExportMetadata(key, record);
        });
    connect(m_metadataDialog, &ExportMetadataDialog::dismissed, this,
            [this] { setLayerOpen(m_metadataDialog, false); });
    connect(m_metadataDialog, &ExportMetadataDialog::wordTargetEdited, this,
            [this](std::int64_t words) {
                // m_metadataBook is empty while the dialog shows a series, which has no word
                // target here, so nothing is recorded for it. openMetadata() keeps the field in
                // step with the dialog.
                if (!m_metadataBook.empty())
                    m_progress->setTarget(m_metadataBook, words);
            });
    connect(m_actionBar, &ActionBar::dismissed, this, [this] { setActionBarOpen(false); });
    createSearchPanel();
}

// Gives the search panel its access to the window as a set of functions, so that it depends on
// neither the controller nor the editor. They read the state when called, and so follow a change
// of workspace or chapter.
void MainWindow::createSearchPanel()
{
    SearchPanelHost host;
    // A store without a file gives the empty string here. The path is asked for at each use,
    // because Save As can move the workspace to another file.
    host.workspacePath = [this] { return m_store->database().filePath().value_or(std::string()); };
    host.selection = [this] { return m_controller->state().selection; };
    // Searching the stored file alone would miss recent typing, so the panel can also ask for the
    // chapters that are not saved yet.
    host.unsavedTexts = [this] { return m_editorPort->unsavedChapters(); };
    // Before a replace: the window does not write while it runs, so everything pending goes now.
    host.saveAll = [this] {
        // Two groups of pending data are involved: flushPendingSaves() covers settings, metadata
        // and progress, and saveAllNow() the chapter texts. The panel gets the outcome of the
        // second.
        flushPendingSaves();
        return m_editorPort->saveAllNow();
    };
    // Used after the stored text has changed under the page: the editor loads it afresh, and a
    // comparison drawn from the old text is closed.
    host.reloadChapter = [this] {
        m_editorPort->reload();
        closeComparison();
    };
    host.showMatch = [this](const workspace::ChapterPlace& place, const workspace::FoundMatch& match) {
        // The order matters: the chapter must be loaded before a paragraph number means anything
        // in it, the comparison must make way for the page, and the focus comes last, so that
        // typing acts on the selected match.
        m_controller->openChapter({place.seriesSlug, place.bookSlug, place.chapterSlug});
        closeComparison();
        m_findBar->find().selectInParagraph(match.paragraph, match.range);
        m_editor->setFocus();
    };
    host.notice = [this](const QString& text) { m_notices->show(text); };
    host.failure = [this](const QString& text) { m_notices->showFailure(text); };
    m_searchPanel = new SearchPanel(*m_jobs, std::move(host), m_central);
    connect(m_searchPanel, &SearchPanel::closed, this, [this] {
        // The page takes back the space the panel held. Doing this on the signal covers closing
        // from inside the panel as well as through setSearchPanelOpen().
        relayout();
        m_editor->setFocus();
    });
    connect(m_controller, &WorkspaceController::aboutToSwitchWorkspace, m_searchPanel,
            &SearchPanel::clear);
}

// Writes what is still waiting on a delay: settings, workspace metadata, progress and edits in the
// metadata dialog. Chapter texts are not included; they go through the controller or the editor
// port. The dialog is tested because the first workspace opens before it exists.
void MainWindow::flushPendingSaves()
{
    m_settingsStore->flushPendingSave();
    m_exportMetadata->flushWorkspaceExportMetadataSave();
    m_progress->flushPendingSave();
    if (m_metadataDialog)
        m_metadataDialog->flushPendingSave();
}

void MainWindow::refreshWarning()
{
    // Damage takes precedence over a failed save, because saving is not tried again in a damaged
    // file and the other message promises that it will be.
    if (m_controller->state().damaged) {
        m_notices->setWarning(
            QStringLiteral("%1 is damaged: nothing more is written into it. Recover what can be "
                           "read from the workspace menu.")
                .arg(QLatin1Char('\'') + fileNameOf(m_controller->state().workspacePath) +
                     QLatin1Char('\'')));
        return;
    }
    // Before the first workspace there is no editor and so no error. The empty text set below
    // removes an earlier warning, so this method can be called at any change to bring the notice
    // up to date.
    const auto& error = m_editor ? m_editor->session().saveError() : std::nullopt;
    m_notices->setWarning(
        error ? QStringLiteral("Not saved: %1. Your text is kept and saving is tried again.")
                    .arg(text(*error))
              : QString());
}

// Reacts to a damaged file. The controller is told first and decides what the path means: if its
// state does not report damage afterwards, nothing here is stopped or shown.
void MainWindow::showDamage(const QString& path)
{
    m_controller->markDamaged(path.toStdString());
    if (!m_controller->state().damaged)
        return;
    // Backups stop before the dialog offers the newest one, so that no copy of the damaged file is
    // added while the writer decides.
    m_backups->stopForDamage();
    if (!m_damageDialog) {
        m_damageDialog = new DamageDialog(m_central);
        connect(m_damageDialog, &DamageDialog::recoverRequested, m_rescue,
                &WorkspaceRescue::recoverOpenWorkspace);
        // The backups are listed again when the button is pressed, since those found when the
        // dialog opened may have changed. The front entry is taken as the newest, as in
        // showNewestBackup().
        connect(m_damageDialog, &DamageDialog::newestBackupRequested, this, [this] {
            const auto backups = workspace::listBackups(m_backups->workspaceFolder().toStdString());
            if (!backups.empty())
                m_rescue->restoreBackup(backups.front().path);
        });
    }
    const bool hasBackup =
        !workspace::listBackups(m_backups->workspaceFolder().toStdString()).empty();
    m_damageDialog->showFor(fileNameOf(m_controller->state().workspacePath), hasBackup);
    refreshWarning();
}

// Shows the next recovered text beside the stored one, or returns when none is left. It is called
// after opening a workspace and again after each restore, discard or skip, so several texts are
// worked through one by one.
void MainWindow::offerKeptText()
{
    const workspace::KeptText* kept = m_keptTexts->current();
    if (!kept || !m_editor)
        return;
    // The stored key is split into series, book and chapter and the chapter is opened first,
    // because the comparison below reads its other side from the editor.
    const editor::ChapterAddress address = editor::splitChapterKey(kept->chapterKey);
    m_controller->openChapter({address.seriesSlug, address.bookSlug, address.chapterSlug});
    const auto recovered = document::parseChapterDocument(kept->storedText);
    const document::ChapterDocument stored = m_editor->session().unreadableReason()
                                                 ? document::emptyChapterDocument()
                                                 : editor::readChapter(*m_editor->document());
    // Saved after all (the program ended between the save and letting the text go): nothing to
    // offer.
    if (document::serializeChapterDocument(*recovered) ==
        document::serializeChapterDocument(stored)) {
        // The discard has to come before the repeated call, which looks at whatever current()
        // gives next; the other way round it would meet the same text again.
        m_keptTexts->discardCurrent();
        offerKeptText();
        return;
    }
    m_compareView->showKeptText(keptTextTitle(*kept, QDateTime::currentDateTimeUtc()),
                                document::compareChapters(*recovered, stored),
                                editor::surfaceMetrics(m_settings->settings()));
    // Remembered after openChapter(), so the key is that of the compared chapter. refresh() closes
    // the comparison once the controller's key differs from it.
    m_comparedChapter = m_controller->chapterKey();
    m_findBar->close();
    m_page->showCompareView(true);
}

// Lists backups to restore, either of the open workspace or of all of them. The dialog is created
// at first use and kept, because restoring is offered from the welcome dialog too, before the
// panels exist.
void MainWindow::openRestoreDialog(bool everyWorkspace)
{
    if (!m_restoreDialog) {
        m_restoreDialog = new RestoreDialog(m_central);
        connect(m_restoreDialog, &RestoreDialog::restoreRequested, m_rescue,
                &WorkspaceRescue::restoreBackup);
    }
    // Without a loaded workspace there is none whose backups could be singled out, so all are
    // listed whatever the caller asked for.
    const bool all = everyWorkspace || !m_controller->state().workspaceLoaded;
    auto backups = all ? workspace::listAllBackups(
                             workspace::backupFolder(m_backups->settings()).toStdString())
                       : workspace::listBackups(m_backups->workspaceFolder().toStdString());
    // Counting is started before the list is moved into the dialog, which leaves this variable
    // unusable. The numbers come back through wordsCounted and are matched to the entries by path.
    m_rescue->countWords(backups);
    m_restoreDialog->showBackups(std::move(backups), all);
}

void MainWindow::wireBackupsPane()
{
    BackupsPane* pane = m_settingsDialog->backupsPane();
    pane->setSettings(m_backups->settings());
    connect(pane, &BackupsPane::settingsEdited, this,
            [this](const workspace::BackupSettings& settings) {
                // A failed save is logged, yet the new settings still take effect in the
                // scheduler, so the choice holds for this run even if it could not be stored.
                if (auto saved = workspace::saveBackupSettings(settings); !saved)
                    host::reportActionFailure("settings", "save backups", saved.error());
                m_backups->setSettings(settings);
                showNewestBackup();
            });
    connect(pane, &BackupsPane::chooseFolderRequested, this, [this, pane] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Backup Folder"), workspace::backupFolder(m_backups->settings()));
        // An empty folder name means the dialog was cancelled, and the settings stay as they were.
        if (folder.isEmpty())
            return;
        workspace::BackupSettings settings = m_backups->settings();
        settings.folder = folder;
        pane->setSettings(settings);
        // Setting the pane's values in code is followed by its own signal, so a chosen folder
        // passes through the same handler above as an edit made in the pane: saved, given to the
        // scheduler and reflected in the newest-backup line.
        emit pane->settingsEdited(settings);
    });
    connect(pane, &BackupsPane::backUpNowRequested, m_backups, &BackupScheduler::backUpNow);
    connect(pane, &BackupsPane::showBackupsRequested, this, [this] {
        QString folder = m_backups->workspaceFolder();
        // Falls back to the general backup folder when this workspace has no folder yet. mkpath
        // then creates whichever was chosen if it is missing, so the file manager has something to
        // open.
        if (folder.isEmpty() || !QFileInfo::exists(folder))
            folder = workspace::backupFolder(m_backups->settings());
        QDir().mkpath(folder);
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
}

// Reads the folder each time instead of remembering the last backup, so files added or removed in
// the meantime are reflected. A backup can finish before the settings dialog exists, hence the
// test.
void MainWindow::showNewestBackup()
{
    if (!m_settingsDialog)
        return;
    const auto backups = workspace::listBackups(m_backups->workspaceFolder().toStdString());
    m_settingsDialog->backupsPane()->setNewestBackup(
        backups.empty() ? QStringLiteral("This workspace has no backup yet.")
                        : QStringLiteral("Newest backup: %1").arg(backupTimeText(backups.front())));
}

// Opens the metadata dialog for a series or a book. The slugs are looked up in the current tree,
// and one that is no longer there ends the call without opening anything.
void MainWindow::openMetadata(ItemType type, const std::string& seriesSlug,
                              const std::string& bookSlug)
{
    if (!m_metadataDialog)
        return;
    const auto& tree = m_controller->state().workspaceTree;
    const auto series = std::find_if(tree.series.begin(), tree.series.end(),
                                     [&](const auto& node) { return node.slug == seriesSlug; });
    if (series == tree.series.end())
        return;
    std::string label = "Series: " + series->name;
    std::string key = publishing::seriesExportMetadataKey(seriesSlug);
    // Cleared first and filled again only for a book that was found, so a word target edited in
    // the dialog cannot land on the book shown before.
    m_metadataBook.clear();
    if (type == ItemType::Book) {
        const auto book = std::find_if(series->books.begin(), series->books.end(),
                                       [&](const auto& node) { return node.slug == bookSlug; });
        if (book == series->books.end())
            return;
        label = "Book: " + book->name;
        key = publishing::bookExportMetadataKey(seriesSlug, bookSlug);
        m_metadataBook = store::bookPath(seriesSlug, bookSlug);
    }
    // The dialog gets the item's own key and, beside it, the workspace's record. A series passes
    // no target at all, which differs from a book whose target is zero.
    m_metadataDialog->openFor(
        text(label), key, m_exportMetadata->workspaceExportMetadata(),
        m_metadataBook.empty() ? std::nullopt : std::optional(m_progress->target(m_metadataBook)));
}

// Asked before the save dialog appears, so the writer does not pick a file for an export that
// would then be turned down. It shows the notice itself; callers just return on true.
bool MainWindow::refuseSecondExport()
{
    const JobRunner::Job* running = m_jobs->find(JobKind::Export);
    if (running)
        m_notices->show(jobRefusedText(running->description));
    return running != nullptr;
}

void MainWindow::exportBook(publishing::BookExportFormat format, const std::string& seriesSlug,
                            const std::string& bookSlug)
{
    if (refuseSecondExport())
        return;
    // The same words label the save of the open chapter that precedes the export, for instance
    // "export docx". The lambda keeps its own copy, so the pointer from c_str() is valid during
    // the call.
    const std::string action = fmt::format("export {}", publishing::formatWord(format));
    auto job = prepareBookExport(format, {*m_store, *m_chooser}, *m_exportMetadata,
                                 m_controller->state().workspaceTree, seriesSlug, bookSlug,
                                 [this, action] { m_controller->saveOpenChapter(action.c_str()); });
    // An empty result, as after a cancelled file dialog, ends the export without a notice.
    // Otherwise the job is moved along, and the work leaves the window's thread.
    if (job)
        startExportJob(*m_jobs, *m_notices, std::move(*job));
}

void MainWindow::exportSelectedBook(publishing::BookExportFormat format)
{
    // The selection may name no book; finding the book and reporting a missing one is left to the
    // preparation, so this needs no check of its own.
    const auto& selection = m_controller->state().selection;
    exportBook(format, selection.seriesSlug, selection.bookSlug);
}

void MainWindow::exportWorkspace()
{
    if (refuseSecondExport())
        return;
    auto job =
        prepareWorkspaceArchiveExport({*m_store, *m_chooser}, m_controller->state().workspaceTree,
                                      [this] { m_controller->saveOpenChapter("export"); });
    if (job)
        startExportJob(*m_jobs, *m_notices, std::move(*job));
}

bool MainWindow::settingsOpen() const
{
    // The panels do not exist before the first workspace opens, so a missing one counts as closed
    // here and in the queries below.
    return m_settingsDialog && m_settingsDialog->isVisible();
}
bool MainWindow::historyOpen() const
{
    return m_historyPanel && m_historyPanel->isOpen();
}
bool MainWindow::actionBarOpen() const
{
    return m_actionBar && m_actionBar->isVisible();
}
bool MainWindow::statisticsOpen() const
{
    return m_statisticsView && m_statisticsView->isVisible();
}

bool MainWindow::searchPanelOpen() const
{
    return m_searchPanel && m_searchPanel->isOpen();
}

bool MainWindow::layerOpen() const
{
    // For the rename and import dialogs the pointer alone is the test, because syncDialogs()
    // creates them open and clears the pointer when they go. The others live on while hidden and
    // are asked for visibility. The search panel is left out: it lies beside the page and does not
    // block shortcuts.
    return settingsOpen() || historyOpen() || actionBarOpen() ||
           (m_metadataDialog && m_metadataDialog->isVisible()) || m_renameDialog ||
           m_manuscriptDialog || (m_deleteConfirmation && m_deleteConfirmation->isVisible()) ||
           (m_trash && m_trash->isOpen());
}

// Closing a dialog gives the keyboard back to the editor.
void MainWindow::setLayerOpen(ModalOverlay* layer, bool open)
{
    // Asking for the state a layer already has does nothing; in particular, closing a hidden one
    // does not pull the keyboard to the editor. A null layer covers calls made before the panels
    // exist.
    if (!layer || open == layer->isVisible())
        return;
    if (open) {
        layer->open();
        return;
    }
    layer->hide();
    m_editor->setFocus();
}

void MainWindow::setSettingsOpen(bool open)
{
    // The newest-backup line is brought up to date at each opening, since backup files can change
    // on disk without a signal.
    if (open)
        showNewestBackup();
    setLayerOpen(m_settingsDialog, open);
}
void MainWindow::setActionBarOpen(bool open)
{
    setLayerOpen(m_actionBar, open);
}
void MainWindow::setStatisticsOpen(bool open)
{
    // The figures are taken at the moment of opening, so the words written just before are in
    // them.
    if (open && m_statisticsView)
        m_statisticsView->showStatistics(m_progress->statistics());
    setLayerOpen(m_statisticsView, open);
}

void MainWindow::openFindBar(bool replace)
{
    if (!m_findBar)
        return;
    // The find bar works on the editor's text, so a comparison standing in its place is closed
    // first and the matches can be seen.
    closeComparison();
    m_findBar->open(replace);
}

void MainWindow::setSearchPanelOpen(bool open)
{
    if (!m_searchPanel)
        return;
    // Opening needs its own relayout(); closing gets one through the panel's closed signal,
    // connected in createSearchPanel().
    if (open) {
        m_searchPanel->open();
        relayout();
    } else if (m_searchPanel->isOpen()) {
        m_searchPanel->close();
    }
}

void MainWindow::setHistoryOpen(bool open)
{
    if (!m_historyPanel)
        return;
    m_historyPanel->setOpen(open);
    if (!open)
        m_editor->setFocus();
}

// Compares a stored snapshot with the text on the page. Both sides are documents in memory, so
// nothing is saved or changed by looking.
void MainWindow::showComparison(const workspace::HistoryEntry& entry)
{
    // Failing to load and failing to parse are folded into one result, so a single check reports
    // either and leaves the page as it was. The local name hides the helper text() inside this
    // method.
    const auto text = store::loadSnapshot(*m_store, entry.id);
    const Result<document::ChapterDocument> snapshot =
        text ? document::parseChapterDocument(*text) : fail(text.error());
    if (!snapshot) {
        host::reportActionFailure("history", "compare", snapshot.error());
        return;
    }
    // The text on the page, unsaved typing included; a chapter that cannot be read has none.
    const document::ChapterDocument current = m_editor->session().unreadableReason()
                                                  ? document::emptyChapterDocument()
                                                  : editor::readChapter(*m_editor->document());
    m_compareView->showComparison(entry, document::compareChapters(*snapshot, current),
                                  editor::surfaceMetrics(m_settings->settings()),
                                  QDateTime::currentDateTimeUtc());
    m_comparedChapter = m_controller->chapterKey();
    // Closing the history gives the focus to the editor, so this has to happen before the compare
    // view takes the focus at the end.
    setHistoryOpen(false);
    m_findBar->close();
    m_page->showCompareView(true);
    m_compareView->textView()->setFocus();
}

void MainWindow::closeComparison()
{
    // Does nothing unless a comparison is showing, so callers can use it freely before they touch
    // the page. The page is tested too, as the switch signal that leads here is connected before
    // the page exists.
    if (!m_page || !m_page->compareViewShown())
        return;
    m_page->showCompareView(false);
    m_editor->setFocus();
}

// Sees the events of the whole application before their receivers do. Undo of a deletion is tried
// first, then the window's shortcuts; returning true ends the event there, and anything else goes
// on to the focused widget.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter also receives events for objects that are not widgets and for other windows, such
    // as a file dialog. isWidgetType() makes the cast valid, and comparing the window keeps
    // shortcuts out of those dialogs.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && m_editor &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        // Undo is taken only when undoesDelete() agrees; otherwise the key travels on, and the
        // editor or text field undoes its own typing.
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) && undoesDelete()) {
            event->accept();
            if (type == QEvent::KeyPress)
                m_controller->undoDelete();
            return true;
        }
        if (const auto shortcut = windowShortcutFor(*static_cast<QKeyEvent*>(event))) {
            // Accepting the override keeps platform shortcuts off the key; the press that
            // follows runs the action, once.
            event->accept();
            if (type == QEvent::KeyPress)
                runWindowShortcut(*shortcut);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Locks the sidebar, the page and the search panel while a job changes the workspace, and unlocks
// them afterwards.
void MainWindow::followChangingJob()
{
    const bool changing = m_jobs->changingJob() != nullptr;
    // The sidebar's enabled state stands for all three parts, so repeated signals from the runner
    // during one job return here. When a job starts, the sidebar is still enabled and changing is
    // true, the two sides differ, and the work goes on.
    if (!m_sidebar || m_sidebar->isEnabled() == !changing)
        return;
    // The window stays painted and answers, and the strip says why: nothing that writes to the
    // workspace can be reached until the job is done.
    for (QWidget* part : std::initializer_list<QWidget*>{m_sidebar, m_column, m_searchPanel})
        if (part)
            part->setEnabled(!changing);
    // Qt takes the focus from a widget that is disabled, so it is handed back to the editor when
    // the lock ends.
    if (!changing)
        m_editor->setFocus();
}

// Decides whether Undo means the last deletion. Either the focus is inside the sidebar, or the
// undo notice is showing and the focused widget has no text of its own to undo. The sidebar must
// exist, which the filter's test for the editor ensures.
bool MainWindow::undoesDelete() const
{
    if (!m_controller->canUndoDelete() || layerOpen())
        return false;
    return m_sidebar->isAncestorOf(QApplication::focusWidget()) ||
           (m_notices->undoableShown() && !focusUndoesItsText());
}

void MainWindow::runWindowShortcut(WindowShortcut shortcut)
{
    // While a job changes the workspace only the sidebar's toggle acts; the rest would write.
    if (m_jobs->changingJob() && shortcut != WindowShortcut::ToggleSidebar)
        return;
    // There is no default case, so a compiler that warns about incomplete switches points out a
    // newly added shortcut here.
    switch (shortcut) {
    case WindowShortcut::ToggleSettings:
        setSettingsOpen(!settingsOpen());
        break;
    case WindowShortcut::ToggleActionBar:
        setActionBarOpen(!actionBarOpen());
        break;
    case WindowShortcut::Save:
        m_controller->save();
        break;
    case WindowShortcut::SaveAs:
        m_controller->saveAs();
        break;
    case WindowShortcut::ToggleSidebar:
        toggleSidebar();
        break;
    case WindowShortcut::Find:
    case WindowShortcut::FindAndReplace:
    case WindowShortcut::FindInWorkspace:
    case WindowShortcut::FindNext:
    case WindowShortcut::FindPrevious:
        runFindShortcut(shortcut);
        break;
    }
}

void MainWindow::runFindShortcut(WindowShortcut shortcut)
{
    // Searching belongs to the page: not while a dialog or panel covers it.
    if (layerOpen())
        return;
    switch (shortcut) {
    case WindowShortcut::Find:
        openFindBar(false);
        break;
    case WindowShortcut::FindAndReplace:
        openFindBar(true);
        break;
    case WindowShortcut::FindInWorkspace:
        setSearchPanelOpen(true);
        break;
    // The comparison closes before the step, so the match is shown on the page and not behind the
    // view. Stepping does not open the find bar.
    case WindowShortcut::FindNext:
        closeComparison();
        m_findBar->findNext();
        break;
    case WindowShortcut::FindPrevious:
        closeComparison();
        m_findBar->findPrevious();
        break;
    // The other shortcuts are handled in runWindowShortcut(); this case only completes the switch.
    default:
        break;
    }
}

// Brings the window into line with the controller's state and may run at any time. It goes from
// what exists from the start to what exists later: progress and welcome dialog, then the sidebar
// and page, then the panels, with a return at each stage not yet built.
void MainWindow::refresh()
{
    const ShellState& state = m_controller->state();
    m_progress->treeChanged(state.workspaceTree);
    // The dialog is opened only when it is not showing already, because this runs on each change
    // and should not open it again under the writer's hands.
    if (state.welcomeOpen && !m_welcome->isVisible())
        m_welcome->open();
    else if (!state.welcomeOpen)
        m_welcome->hide();
    if (!m_sidebar)
        return;
    refreshSidebar();
    const auto& tree = state.workspaceTree;
    const QString chapter = text(chapterName(tree, state.selection));
    m_page->setTitle(chapter);
    m_statusBar->setBreadcrumb(text(breadcrumb(tree, state.selection)), chapter);
    syncDialogs();
    if (!m_settingsDialog)
        return;
    m_settingsDialog->setWorkspacePath(text(state.workspacePath));
    // Another workspace opened, or Save As continuing in a copy: the backups follow the file.
    if (m_backups->followedPath() != state.workspacePath)
        m_backups->follow(
            state.workspacePath, state.workspaceTree.name,
            store::workspaceId(*m_store).value_or(std::nullopt).value_or(std::string()));
    m_settingsDialog->setCoreVersion(text(state.coreVersion));
    m_historyPanel->setChapter(state.selection.seriesSlug, state.selection.bookSlug,
                               state.selection.chapterSlug);
    // A comparison belongs to one chapter. Selecting another, or losing this one, makes the key
    // differ from the remembered one and closes the view.
    if (m_controller->chapterKey() != m_comparedChapter)
        closeComparison();
}

// Fills the three lists from the tree. Books are those of the selected series and chapters those
// of the selected book, so a change of selection higher up replaces the lists below it.
void MainWindow::refreshSidebar()
{
    const ShellState& state = m_controller->state();
    const auto& tree = state.workspaceTree;
    m_sidebar->setWorkspaceName(text(tree.name));
    m_sidebar->seriesGroup()->setItems(itemsOf(tree.series), state.selection.seriesSlug);
    m_sidebar->booksGroup()->setItems(itemsOf(bookList(tree, state.selection)),
                                      state.selection.bookSlug);
    m_sidebar->chaptersGroup()->setItems(itemsOf(chapterList(tree, state.selection)),
                                         state.selection.chapterSlug);
    m_sidebar->setTrashCount(m_controller->trashCount());
    // The progress is set after the items, because it is attached to the books by slug and the
    // list has just been replaced.
    refreshProgress();
}

// Runs after each refill of the sidebar and whenever the progress changes by itself, which can
// happen before the sidebar exists.
void MainWindow::refreshProgress()
{
    if (!m_sidebar)
        return;
    const GoalProgress today = m_progress->today();
    const GoalProgress session = m_progress->session();
    m_statusBar->setToday(today.words, today.goal,
                          QStringLiteral("Today: %1 words\nThis session: %2 words")
                              .arg(progressText(today), progressText(session)));
    const Selection& selection = m_controller->state().selection;
    for (const store::BookNode& book : bookList(m_controller->state().workspaceTree, selection)) {
        // Only the books of the selected series are listed and updated. One without progress is
        // given no fraction and an empty text, so a bar from an earlier target does not remain.
        const auto progress = m_progress->bookProgress(selection.seriesSlug, book.slug);
        m_sidebar->booksGroup()->setProgress(
            book.slug,
            progress ? std::optional(progressFraction(progress->words, progress->goal))
                     : std::nullopt,
            progress ? QStringLiteral("%1 words").arg(progressText(*progress)) : QString());
    }
}

// Makes the dialogs follow the state: a request without a dialog opens one, a dialog without a
// request is removed, and a matching pair is left alone. It can therefore run on each refresh
// without disturbing a dialog in use.
void MainWindow::syncDialogs()
{
    const ShellState& state = m_controller->state();
    if (state.renameTarget && !m_renameDialog) {
        const auto& request = *state.renameTarget;
        m_renameDialog = new InputDialog(
            m_central, renameTitle(request.type), text(request.currentName), "Name",
            [this](const QString& name) { m_controller->confirmRename(name.toStdString()); },
            [this] { m_controller->cancelRename(); });
    } else if (!state.renameTarget && m_renameDialog) {
        m_renameDialog->hide();
        // The state may be cleared from within the dialog's own callback, so the dialog can still
        // be on the call stack. deleteLater() waits for the event loop, and clearing the pointer
        // lets layerOpen() and the next request see it as gone at once.
        m_renameDialog->deleteLater();
        m_renameDialog = nullptr;
    }
    if (state.manuscriptImport && !m_manuscriptDialog) {
        m_manuscriptDialog = new ManuscriptImportDialog(
            m_central, *state.manuscriptImport, state.workspaceTree,
            [this](const ManuscriptImportChoice& choice) {
                m_controller->confirmManuscriptImport(choice);
            },
            [this] { m_controller->cancelManuscriptImport(); });
        connect(m_manuscriptDialog, &ManuscriptImportDialog::previewRequested, m_controller,
                &WorkspaceController::previewManuscriptRule);
        // Previews travel from the dialog to the controller and back by signal. Qt drops both
        // connections when the dialog is destroyed, so a preview that comes late finds no
        // receiver.
        connect(m_controller, &WorkspaceController::previewReady, m_manuscriptDialog,
                &ManuscriptImportDialog::showPreview);
    } else if (!state.manuscriptImport && m_manuscriptDialog) {
        m_manuscriptDialog->hide();
        m_manuscriptDialog->deleteLater();
        m_manuscriptDialog = nullptr;
        m_editor->setFocus();
    }
    // Unlike the two dialogs above, the confirmation is a single lasting widget that is shown and
    // hidden, so its visibility is what gets compared with the state.
    if (state.deleteTarget && !m_deleteConfirmation->isVisible())
        m_deleteConfirmation->showFor(
            deleteTitle(text(state.deleteTarget->name)),
            deleteMessage(state.deleteTarget->type, state.deleteTargetHolds), "Move to Trash");
    else if (!state.deleteTarget)
        m_deleteConfirmation->hide();
}

// Builds the context menu for one entry, or for a list's empty space. Which handlers are set
// depends on the type: targets for books and chapters, metadata for series and books, exports for
// books, history for chapters.
void MainWindow::showItemMenu(ItemType type, int index, const QPoint& at)
{
    const ShellState& state = m_controller->state();
    const auto& tree = state.workspaceTree;
    const auto& selection = state.selection;
    std::string slug;
    std::string name;
    int count = 0;
    // The lambda is generic because the three lists hold different node types. It records the size
    // even when the index is outside the list; slug and name then stay empty.
    const auto pick = [&](const auto& nodes) {
        count = int(nodes.size());
        if (index >= 0 && index < count) {
            slug = nodes[std::size_t(index)].slug;
            name = nodes[std::size_t(index)].name;
        }
    };
    if (type == ItemType::Series)
        pick(tree.series);
    else if (type == ItemType::Book)
        pick(bookList(tree, selection));
    else
        pick(chapterList(tree, selection));
    if (slug.empty() && count == 0)
        return;

    // An item carries the slugs of its parents only: a series none, a book its series, a chapter
    // both its series and its book.
    const std::string seriesSlug = type == ItemType::Series ? std::string() : selection.seriesSlug;
    const std::string bookSlug = type == ItemType::Chapter ? selection.bookSlug : std::string();
    ItemMenuHandlers handlers;
    // Values are copied into the handlers because the tree can be replaced while the menu is open
    // or the action runs, and a reference to a node would then dangle.
    handlers.onRename = [=, this] {
        m_controller->requestRename({type, slug, seriesSlug, bookSlug, name});
    };
    handlers.onDelete = [=, this] {
        m_controller->requestDelete({type, slug, seriesSlug, bookSlug, name});
    };
    handlers.onMoveUp = [=, this] { m_controller->moveItem(type, slug, -1); };
    handlers.onMoveDown = [=, this] { m_controller->moveItem(type, slug, +1); };
    if (type != ItemType::Series) {
        handlers.onSetTarget = [=, this] {
            const std::string path = type == ItemType::Book
                                         ? store::bookPath(seriesSlug, slug)
                                         : store::chapterPath(seriesSlug, bookSlug, slug);
            openTargetDialog(
                m_central, text(name), m_progress->target(path),
                [this, path](std::int64_t words) { m_progress->setTarget(path, words); });
        };
    }
    if (type != ItemType::Chapter) {
        handlers.onMetadata = [=, this] {
            // The item's own slug moves with its type: a series "s1" is sent as ("s1", empty), a
            // book "b1" inside it as ("s1", "b1").
            emit metadataRequested(type, type == ItemType::Series ? slug : seriesSlug,
                                   type == ItemType::Book ? slug : std::string());
        };
    }
    if (type == ItemType::Book) {
        handlers.onExportEpub = [=, this] {
            exportBook(publishing::BookExportFormat::Epub, seriesSlug, slug);
        };
        handlers.onExportDocx = [=, this] {
            exportBook(publishing::BookExportFormat::Docx, seriesSlug, slug);
        };
        handlers.onExportPdf = [=, this] {
            exportBook(publishing::BookExportFormat::Pdf, seriesSlug, slug);
        };
    }
    if (type == ItemType::Chapter) {
        handlers.onRestore = [=, this] {
            // The chapter is selected first, because the history panel shows the chapter that
            // refresh() last gave it.
            m_controller->selectChapter(slug);
            emit historyRequested();
        };
    }
    ItemContextMenu menu(index, count, handlers, this);
    // exec() runs until the menu closes, so the menu and its handlers can live on the stack.
    menu.exec(at);
}

void MainWindow::answerDelete(bool confirmed)
{
    // Copied before the answer is given, because confirming or cancelling clears the target in the
    // state, and its type is still needed to find the right list.
    const auto request = m_controller->state().deleteTarget;
    if (confirmed)
        m_controller->confirmDelete();
    else
        m_controller->cancelDelete();
    if (!request)
        return;
    // The keyboard goes back to the list the item was in (Undo works from there).
    SidebarGroup* group = request->type == ItemType::Series ? m_sidebar->seriesGroup()
                          : request->type == ItemType::Book ? m_sidebar->booksGroup()
                                                            : m_sidebar->chaptersGroup();
    group->focusSelected();
}

void MainWindow::requestDeleteAt(ItemType type, int index)
{
    const ShellState& state = m_controller->state();
    const auto& selection = state.selection;
    // Builds the request from an index. One outside the list, as from an empty list or one that
    // has just shrunk, gives nothing, and no confirmation is asked for.
    const auto request = [&](const auto& nodes, std::string seriesSlug,
                             std::string bookSlug) -> std::optional<DeleteRequest> {
        if (index < 0 || std::size_t(index) >= nodes.size())
            return std::nullopt;
        const auto& node = nodes[std::size_t(index)];
        return DeleteRequest{type, node.slug, std::move(seriesSlug), std::move(bookSlug),
                             node.name};
    };
    // Each type passes its own list and just the parents it has, matching the slugs used by
    // showItemMenu().
    const auto asked =
        type == ItemType::Series ? request(state.workspaceTree.series, {}, {})
        : type == ItemType::Book
            ? request(bookList(state.workspaceTree, selection), selection.seriesSlug, {})
            : request(chapterList(state.workspaceTree, selection), selection.seriesSlug,
                      selection.bookSlug);
    if (asked)
        m_controller->requestDelete(*asked);
}

void MainWindow::showWorkspaceMenu(const QPoint& globalTopRight)
{
    auto& controller = *m_controller;
    WorkspaceMenuActions actions;
    actions.save = [&controller] { controller.save(); };
    actions.saveAs = [&controller] { controller.saveAs(); };
    actions.renameWorkspace = [&controller] {
        // The workspace itself has no slug and no parents, so its type and current name are all
        // the request carries.
        controller.requestRename(
            {ItemType::Workspace, {}, {}, {}, controller.state().workspaceTree.name});
    };
    actions.newWorkspace = [&controller] { controller.newWorkspace(); };
    actions.openWorkspace = [&controller] { controller.openWorkspace(); };
    actions.restoreFromBackup = [this] { openRestoreDialog(false); };
    actions.openStatistics = [this] { setStatisticsOpen(true); };
    actions.exportBookAsEpub = [this] { exportSelectedBook(publishing::BookExportFormat::Epub); };
    actions.exportBookAsDocx = [this] { exportSelectedBook(publishing::BookExportFormat::Docx); };
    actions.exportBookAsPdf = [this] { exportSelectedBook(publishing::BookExportFormat::Pdf); };
    actions.exportWorkspaceAsZip = [this] { exportWorkspace(); };
    actions.importEpub = [&controller] { controller.importEpub(); };
    actions.importManuscript = [&controller] { controller.importManuscript(); };
    // The entry for recovery is given an action only while the open workspace is marked as
    // damaged.
    if (controller.state().damaged)
        actions.recoverWhatCanBeRead = [this] { m_rescue->recoverOpenWorkspace(); };
    WorkspaceMenu menu(actions, this);
    menu.exec(globalTopRight);
}

// Answers a later launch of the app: brings this window forward and opens the file it names, if
// any.
void MainWindow::handleLaunchRequest(const QString& path)
{
    // Opening another workspace underneath a modal dialog, an open menu or a changing job would
    // pull the state from under it. The request is put off and tried again every 100 ms until the
    // way is free, with the path copied into the timer's lambda.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        m_jobs->changingJob()) {
        QTimer::singleShot(kLaunchRequestRetryMs, this,
                           [this, path] { handleLaunchRequest(path); });
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A launch that names no file merely brings the window to the front.
    if (!path.isEmpty())
        m_controller->openNamedWorkspace(path.toStdString());
}

// Chooses by the window's width: at 700 px it opens or closes the overlay and leaves the docked
// state alone; from 768 px on it toggles the docked panel.
void MainWindow::toggleSidebar()
{
    if (!m_sidebar)
        return;
    if (width() < kOverlaySidebarWidth) {
        m_overlayOpen = !m_overlayOpen;
        relayout();
        return;
    }
    toggleDockedSidebar();
}

void MainWindow::toggleDockedSidebar()
{
    if (!m_sidebar)
        return;
    m_sidebarOpen = !m_sidebarOpen;
    m_revealAnimation->stop();
    // The animation starts from where the panel is now, not from an end, so toggling in mid-slide
    // turns it around without a jump: closing at 0.6 runs from 0.6 to 0.
    m_revealAnimation->setStartValue(m_sidebarReveal);
    m_revealAnimation->setEndValue(m_sidebarOpen ? 1.0 : 0.0);
    m_revealAnimation->start();
    refresh();
    relayout();
}

void MainWindow::setSidebarWidth(int width, bool animated)
{
    const int target = clampSidebarWidth(width);
    // A running animation is stopped even for an immediate change, because its next step would
    // overwrite the width set here.
    m_widthAnimation->stop();
    if (!animated) {
        m_sidebarWidth = target;
        relayout();
        return;
    }
    m_widthAnimation->setStartValue(m_sidebarWidth);
    m_widthAnimation->setEndValue(target);
    m_widthAnimation->start();
}

// Works out the layout and applies it, then puts the layers in order. It runs on each resize and
// animation step, so it reads the current values and keeps nothing back beyond closing the overlay
// when the window becomes wide.
void MainWindow::relayout()
{
    if (!m_sidebar || !m_central)
        return;
    const QSize size = m_central->size();
    // The page gives way to the part of the sidebar that is showing: a width of 250 at a reveal of
    // 0.5 counts as 125.
    const int shownWidth = int(m_sidebarWidth * m_sidebarReveal);
    // While the panel slides shut it is already marked as closed, so the reveal is tested too.
    // Without that the page would jump to its full width at the first step.
    const WindowLayout layout =
        windowLayout(size, shownWidth, m_sidebarOpen || m_sidebarReveal > 0, searchPanelOpen());

    if (layout.overlaySidebar) {
        m_sidebar->setOverlay(true);
        m_sidebar->setGeometry(0, 0, kOverlayPanelWidth, size.height());
        m_sidebar->setVisible(m_overlayOpen);
        m_sidebarBackdrop->setGeometry(0, 0, size.width(), size.height());
        m_sidebarBackdrop->setVisible(m_overlayOpen);
    } else {
        // The overlay is forgotten once the sidebar is docked, so narrowing the window again does
        // not bring it up unasked.
        m_overlayOpen = false;
        m_sidebarBackdrop->hide();
        m_sidebar->setOverlay(false);
        // Collapsing slides the panel out to the left.
        const int hiddenBy = int((1.0 - m_sidebarReveal) * (m_sidebarWidth + 16));
        // With width 250 and reveal 0.5, hiddenBy is 133: the left edge moves from 16 to -117,
        // while widening by the same 133 keeps the right edge at 141, where the layout put it. If
        // the layout has no sidebar, the same margins are used, 112 being 80 above plus 32 below.
        m_sidebar->setGeometry(
            layout.sidebar.isEmpty()
                ? QRect(16 - hiddenBy, 80, m_sidebarWidth, std::max(0, size.height() - 112))
                : layout.sidebar.translated(-hiddenBy, 0).adjusted(0, 0, hiddenBy, 0));
        m_sidebar->setVisible(m_sidebarReveal > 0);
    }
    m_column->setGeometry(layout.pageColumn);
    if (searchPanelOpen())
        m_searchPanel->setGeometry(layout.searchPanel);
    m_page->setCompact(layout.compact, layout.pageInset, layout.pageTopInset);
    m_statusBar->setCompact(layout.compact);
    // Whenever the sidebar is not shown, the status bar offers the control that shows it.
    m_statusBar->setSidebarToggleVisible(layout.overlaySidebar ? !m_overlayOpen : !m_sidebarOpen);
    // Notices stand on the page, clear of its edges and of the status bar below it.
    m_notices->setArea(layout.pageColumn.adjusted(0, 0, 0, -m_statusBar->sizeHint().height()));
    // What runs in the background stands in the band above the page, or on the page's top where
    // there is no band.
    const QSize strip(m_jobStrip->minimumWidth(),
                      m_jobStrip->heightForWidth(m_jobStrip->minimumWidth()));
    // Centred on the page column. With the column's top at 80, a strip 40 high lands at 80 - 40 -
    // 12 = 28; in compact mode the top is 0, the sum is negative, and the strip stays 8 px from
    // the edge.
    m_jobStrip->setGeometry(layout.pageColumn.center().x() - strip.width() / 2,
                            std::max(8, layout.pageColumn.top() - strip.height() - 12),
                            strip.width(), strip.height());
    // Each raise() puts a widget above those raised before it, so the order of these calls is the
    // stacking order: search panel, backdrop, sidebar, then dialogs, with the job strip and the
    // notices on top where they can be read over anything open.
    if (searchPanelOpen())
        m_searchPanel->raise();
    m_sidebarBackdrop->raise();
    m_sidebar->raise();
    if (m_deleteConfirmation->isVisible())
        m_deleteConfirmation->raise();
    m_trash->raise();
    if (m_renameDialog)
        m_renameDialog->raise();
    if (m_manuscriptDialog)
        m_manuscriptDialog->raise();
    for (QWidget* layer : std::initializer_list<QWidget*>{
             m_historyPanel, m_settingsDialog, m_metadataDialog, m_statisticsView, m_actionBar})
        if (layer && layer->isVisible())
            layer->raise();
    m_jobStrip->raise();
    m_notices->raise();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Resizes can arrive before the view is built; relayout() then returns without doing anything.
    relayout();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape gets this far only if the focused widget did not use it. It closes the overlay
    // sidebar and is otherwise passed on.
    if (event->key() == Qt::Key_Escape && m_overlayOpen) {
        m_overlayOpen = false;
        relayout();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Work still running stops first (a change it was making is undone), so that the saves
    // below find the file free.
    m_jobs->stopAllAndWait();
    // Closing never loses typed text: whatever is not saved yet is written now, and text that
    // cannot be written is not let go without the writer's word.
    if (!m_controller->prepareToClose()) {
        // The close is called off and the window stays open with its text. Jobs stopped above are
        // not started again.
        event->ignore();
        return;
    }
    flushPendingSaves();
    // The window goes at once; the workspace's last backup is made before the program ends.
    hide();
    // Follows the flush so that the last backup contains those values, and comes before closing is
    // emitted, while the workspace is still in place.
    m_backups->finishBeforeQuit();
    emit closing();
    QMainWindow::closeEvent(event);
}

} // namespace fenn::shell
