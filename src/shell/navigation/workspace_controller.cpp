/*
 * Carries out the window's actions on the open workspace, from selecting and renaming to importing
 * and closing. Store calls that change the structure hand back a new tree, which replaces the one
 * in m_state; changed() then tells listeners to read the state again. Rename, delete and
 * manuscript import take two steps: a request is parked in m_state, and the confirm takes it out.
 * Before text could be let go, the editor saves, and what stays unsaved is put to the writer. Jobs
 * work without the controller; their finish callbacks change m_state.
 */
#include "workspace_controller.h"

#include "document/chapter_reader.h"
#include "editor/chapter_storage.h"
#include "epub_import_action.h"
#include "host/database.h"
#include "host/logging.h"
#include "publishing/export/workspace_archive.h"
#include "publishing/import/manuscript_import.h"
#include "selection_after_delete.h"
#include "shell/jobs/job_connection.h"
#include "shell/jobs/job_runner.h"
#include "store/chapter_history.h"
#include "store/export_file_stem.h"
#include "store/file_utils.h"
#include "store/file_identity.h"
#include "store/structure_ops.h"
#include "store/trash.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"
#include "trash_texts.h"
#include "workspace/file_dialogs.h"
#include "workspace/workspace_check.h"
#include "workspace/workspace_copy.h"

#include <QString>
#include <variant>

namespace fenn::shell {

namespace {

void logFailure(const char* action, const Error& error)
{
    host::reportActionFailure("workspace", action, error);
}

// The add methods select this slug, which relies on the store putting a new item at the end of its
// list. An empty list gives an empty slug.
template <typename Nodes>
std::string lastSlug(const Nodes& nodes)
{
    return nodes.empty() ? std::string() : nodes.back().slug;
}

} // namespace

// The part after the last slash, without the ending in any letter case: "/books/Novel.FENN" gives
// "Novel", and "Novel.txt" stays as it is. The 5 is the length of ".fenn".
std::string workspaceNameFromPath(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    QString name = QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
    if (name.endsWith(".fenn", Qt::CaseInsensitive))
        name.chop(5);
    return name.toStdString();
}

WorkspaceController::WorkspaceController(store::Store& store, workspace::FileChooser& files,
                                         QObject* parent)
    : QObject(parent), m_store(store), m_files(files)
{
}

// May be null: the methods that use the editor check for it first.
void WorkspaceController::setEditor(EditorPort* editor) { m_editor = editor; }

// For failures the writer must hear of. Where the action can go on or nothing was lost, callers
// use logFailure alone, which shows nothing in the window.
void WorkspaceController::reportFailure(const char* logAction, FileAction action,
                                        const QString& subject, const Error& error)
{
    logFailure(logAction, error);
    emit failureReported(failureText(action, subject, error));
}

// No workspace is loaded yet; the welcome view stays open until adoptWorkspace closes it.
void WorkspaceController::start()
{
    m_state.coreVersion = store::getAppVersion();
    m_state.welcomeOpen = true;
    emit changed();
}

// Keeps the editor in step with the selection. It is called only when the chapter key differs from
// the shown one, so selecting the same chapter again does not load it anew. After a workspace
// switch it is called in any case: both workspaces can hold the same slugs, so an equal key does
// not mean the same chapter.
void WorkspaceController::setSelection(Selection selection, bool workspaceSwitched)
{
    m_state.selection = std::move(selection);
    const std::string key = chapterKey();
    if (m_editor && (workspaceSwitched || key != m_shownKey)) {
        if (workspaceSwitched)
            m_editor->switchWorkspace(key);
        else
            m_editor->showChapter(key);
    }
    m_shownKey = key;
    emit changed();
}

void WorkspaceController::selectSeries(const std::string& slug)
{
    setSelection(shell::selectSeries(m_state.workspaceTree, slug));
}

void WorkspaceController::selectBook(const std::string& slug)
{
    setSelection(shell::selectBook(m_state.workspaceTree, m_state.selection, slug));
}

void WorkspaceController::selectChapter(const std::string& slug)
{
    setSelection(shell::selectChapter(m_state.selection, slug));
}

// Takes a whole selection, so a jump to a chapter of another book is one change with one signal.
void WorkspaceController::openChapter(const Selection& selection)
{
    setSelection(selection);
}

// On failure the old tree stays and the error is only logged. On success the tree is replaced
// without a signal, so the caller must emit changed(), directly or through setSelection.
bool WorkspaceController::applyTree(Result<store::WorkspaceTree> tree, const char* action)
{
    if (!tree) {
        logFailure(action, tree.error());
        return false;
    }
    m_state.workspaceTree = std::move(*tree);
    return true;
}

void WorkspaceController::addSeries()
{
    // Numbered by how many there are: with two series in the tree the new one becomes "Series 3".
    const auto name = "Series " + std::to_string(m_state.workspaceTree.series.size() + 1);
    if (applyTree(store::addSeries(m_store, name), "addSeries"))
        selectSeries(lastSlug(m_state.workspaceTree.series));
}

void WorkspaceController::addBook()
{
    const auto& selection = m_state.selection;
    const auto name = "Book " + std::to_string(bookList(m_state.workspaceTree, selection).size() + 1);
    // applyTree changed only the tree, so the selection still names the parent series, and its
    // list now ends with the new book.
    if (applyTree(store::addBook(m_store, selection.seriesSlug, name), "addBook"))
        selectBook(lastSlug(bookList(m_state.workspaceTree, m_state.selection)));
}

void WorkspaceController::addChapter()
{
    const auto& selection = m_state.selection;
    const auto name = "Chapter " + std::to_string(chapterList(m_state.workspaceTree, selection).size() + 1);
    if (applyTree(store::addChapter(m_store, selection.seriesSlug, selection.bookSlug, name), "addChapter"))
        selectChapter(lastSlug(chapterList(m_state.workspaceTree, m_state.selection)));
}

// Books and chapters are moved within the selected series and book, so `slug` must belong there. A
// failed move is logged and emits nothing, as the tree is unchanged.
void WorkspaceController::moveItem(ItemType type, const std::string& slug, int step)
{
    const auto& s = m_state.selection;
    bool moved = false;
    switch (type) {
    case ItemType::Series: moved = applyTree(store::moveSeries(m_store, slug, step), "moveSeries"); break;
    case ItemType::Book: moved = applyTree(store::moveBook(m_store, s.seriesSlug, slug, step), "moveBook"); break;
    case ItemType::Chapter:
        moved = applyTree(store::moveChapter(m_store, s.seriesSlug, s.bookSlug, slug, step), "moveChapter");
        break;
    case ItemType::Workspace: break;
    }
    if (moved)
        emit changed(); // slugs never change, so the selection stays
}

void WorkspaceController::requestRename(RenameRequest request)
{
    m_state.renameTarget = std::move(request);
    emit changed();
}

void WorkspaceController::cancelRename()
{
    m_state.renameTarget.reset();
    emit changed();
}

void WorkspaceController::confirmRename(const std::string& name)
{
    if (!m_state.renameTarget)
        return;
    // The request is taken out before the store is called, so it is closed on each path below,
    // also when the rename fails.
    const RenameRequest request = *std::exchange(m_state.renameTarget, std::nullopt);
    // An unchanged name writes nothing, but the signal is still needed to show that the request is
    // gone.
    if (name == request.currentName) {
        emit changed();
        return;
    }
    // The lambda lets each case return its own result. The failure after the switch covers a type
    // outside the listed ones.
    Result<store::WorkspaceTree> tree = [&]() -> Result<store::WorkspaceTree> {
        switch (request.type) {
        case ItemType::Workspace: return store::renameWorkspace(m_store, name);
        case ItemType::Series: return store::renameSeries(m_store, request.slug, name);
        case ItemType::Book: return store::renameBook(m_store, request.seriesSlug, request.slug, name);
        case ItemType::Chapter:
            return store::renameChapter(m_store, request.seriesSlug, request.bookSlug, request.slug, name);
        }
        return fail("unknown item");
    }();
    // On failure the old tree stays, and with it the old name.
    if (!tree)
        reportFailure("rename", FileAction::Rename, QString::fromStdString(request.currentName),
                      tree.error());
    else
        m_state.workspaceTree = std::move(*tree);
    emit changed();
}

// The open chapter is saved first, so that the counts in the question include the latest typing.
// If they cannot be read, the question still opens, with an empty summary.
void WorkspaceController::requestDelete(DeleteRequest request)
{
    saveOpenChapter("delete");
    auto holds = workspace::summarizeItem(m_store, itemAddress(request));
    if (!holds)
        logFailure("delete", holds.error());
    m_state.deleteTargetHolds = holds.value_or(workspace::ItemSummary{});
    m_state.deleteTarget = std::move(request);
    emit changed();
}

void WorkspaceController::cancelDelete()
{
    m_state.deleteTarget.reset();
    emit changed();
}

void WorkspaceController::confirmDelete()
{
    if (!m_state.deleteTarget)
        return;
    const DeleteRequest request = *std::exchange(m_state.deleteTarget, std::nullopt);
    // Must be read from the old tree: once the item has moved to the Trash its position is gone,
    // and selectionAfterDelete needs it to pick what to select next.
    const std::size_t index = deletedItemIndex(m_state.workspaceTree, m_state.selection, request);
    // Typing since the question was asked goes into the Trash with the chapter.
    saveOpenChapter("delete");
    auto moved = store::moveToTrash(m_store, itemAddress(request));
    if (!moved) {
        reportFailure("delete", FileAction::Delete, QString::fromStdString(request.name),
                      moved.error());
        emit changed();
        return;
    }
    // Copied because setSelection below overwrites it; the undo keeps this state from before the
    // delete.
    const Selection before = m_state.selection;
    m_state.workspaceTree = std::move(moved->tree);
    // Without a Trash id there is nothing to bring back, so no undo is kept and no notice shown. A
    // new delete replaces the undo of the one before.
    if (moved->trashId) {
        m_undoable = Undoable{*moved->trashId, before, QString::fromStdString(request.name)};
        emit movedToTrash(movedToTrashText(m_undoable->name));
    }
    setSelection(selectionAfterDelete(m_state.workspaceTree, before, request, index));
}

// Only logs a failure and lets the caller go on. Callers that could lose the text call
// settleUnsavedText afterwards, which asks the writer.
void WorkspaceController::saveOpenChapter(const char* action)
{
    if (!m_editor)
        return;
    if (auto saved = m_editor->saveCurrentState(); !saved)
        logFailure(action, saved.error());
}

// Returns false when the dialog is cancelled, the writer keeps unsaved text, or the file cannot be
// created. The dialog comes first, so cancelling it touches nothing.
bool WorkspaceController::newWorkspace()
{
    const auto path =
        m_files.chooseSavePath("New Workspace.fenn", workspace::workspaceFileFilters());
    if (!path)
        return false;
    if (m_state.workspaceLoaded) {
        // Must happen before the store changes workspace: the text belongs in the file it was
        // written for.
        saveOpenChapter("new");
        if (!settleUnsavedText("Create Anyway"))
            return false;
        emit aboutToSwitchWorkspace();
    }
    auto tree = store::createWorkspace(m_store, *path, workspaceNameFromPath(*path));
    if (!tree) {
        reportFailure("new", FileAction::New, fileNameOf(*path), tree.error());
        return false;
    }
    adoptWorkspace(std::move(*tree), *path);
    return true;
}

bool WorkspaceController::openWorkspace()
{
    const auto path = m_files.chooseOpenPath(workspace::workspaceFileFilters());
    return path && openGrantedWorkspace(*path);
}

// A path that did not come from the dialog has to be granted first, and the path that the grant
// returns is the one opened.
bool WorkspaceController::openNamedWorkspace(const std::string& path)
{
    auto granted = m_files.grantNamedFile(path);
    if (!granted) {
        reportFailure("open", FileAction::Open, fileNameOf(path), granted.error());
        return false;
    }
    return openGrantedWorkspace(*granted);
}

// The shared end of both ways to open a file; `path` must already be granted. The state is
// replaced only after the store has opened the file, so a failure leaves the tree and path as they
// were.
bool WorkspaceController::openGrantedWorkspace(const std::string& path)
{
    if (m_state.workspaceLoaded) {
        saveOpenChapter("open");
        if (!settleUnsavedText("Open Anyway"))
            return false;
        emit aboutToSwitchWorkspace();
    }
    auto tree = store::openWorkspace(m_store, path);
    if (!tree) {
        reportFailure("open", FileAction::Open, fileNameOf(path), tree.error());
        return false;
    }
    adoptWorkspace(std::move(*tree), path);
    return true;
}

// True means that the caller must stop: there is no job runner, or an import is already running,
// which the writer is told about. Past this check m_jobs is not null.
bool WorkspaceController::refuseImport()
{
    if (!m_jobs)
        return true;
    const JobRunner::Job* running = m_jobs->find(JobKind::Import);
    if (running)
        emit noticeRequested(jobRefusedText(running->description), false);
    return running != nullptr;
}

void WorkspaceController::importEpub()
{
    if (refuseImport())
        return;
    // Pending saves go into the current file before the dialogs.
    saveOpenChapter("import epub");
    if (!settleUnsavedText("Import Anyway"))
        return;
    emit aboutToSwitchWorkspace();
    auto choice = chooseEpubImport(m_files, m_state.workspacePath);
    if (!choice)
        return;
    // Shared by the work and the finish callback, so both see the same choice, which nobody can
    // change meanwhile.
    const auto shared = std::make_shared<const EpubImportChoice>(std::move(*choice));
    m_jobs->start<std::vector<std::string>>(
        JobKind::Import,
        {QStringLiteral("Importing %1")
             .arg(QLatin1Char('\'') + fileNameOf(shared->epubPath) + QLatin1Char('\'')),
         JobUnit::Chapters, false, shared->intoOpenWorkspace},
        [shared](host::JobProgress& progress) -> Result<std::vector<std::string>> {
            // Uses only the choice and the progress, not the controller, whose state may change
            // while the job runs.
            return runEpubImport(*shared, progress);
        },
        [this, shared](Result<std::vector<std::string>> built) {
            epubImported(*shared, std::move(built));
        });
}

// The finish of the EPUB job. A stopped import gets a notice and not an error; otherwise the
// target is opened and becomes the current workspace.
void WorkspaceController::epubImported(const EpubImportChoice& choice,
                                       Result<std::vector<std::string>> built)
{
    if (!built && built.error().kind == ErrorKind::Cancelled) {
        emit noticeRequested(QStringLiteral("Import stopped: nothing was imported."), false);
        return;
    }
    if (!built) {
        reportFailure("import epub", FileAction::Import, {}, built.error());
        return;
    }
    // The writer may have written on meanwhile: that goes into the file it was written for.
    if (!choice.intoOpenWorkspace) {
        // Needed only when another file takes over. If the writer cancels here, the current
        // workspace stays open and the import is not opened.
        saveOpenChapter("import epub");
        if (!settleUnsavedText("Import Anyway"))
            return;
        emit aboutToSwitchWorkspace();
    }
    auto tree = store::openWorkspace(m_store, choice.targetPath);
    if (!tree) {
        // m_state still describes the workspace from before, so the store is put back on it before
        // the failure is shown.
        store::returnToCurrentWorkspace(m_store);
        reportFailure("import epub", FileAction::Import, {},
                      fileError(ErrorKind::CannotWrite, choice.targetPath, tree.error()));
        return;
    }
    adoptWorkspace(std::move(*tree), choice.targetPath);
    emit noticeRequested(epubImportedText(*built), false);
}

// Only reads the file: the result is parked in m_state until confirmManuscriptImport adds the book
// or cancelManuscriptImport drops it.
void WorkspaceController::importManuscript()
{
    if (refuseImport())
        return;
    const auto path = m_files.chooseOpenPath({{"Manuscripts", publishing::manuscriptExtensions()}});
    if (!path)
        return;
    const auto format = publishing::manuscriptFormatOf(*path);
    if (!format) {
        constexpr const char* kUnknownFormat = "it is not a DOCX, Markdown or text file";
        reportFailure("import manuscript", FileAction::Import, {},
                      Error{.kind = ErrorKind::Unsupported,
                            .path = *path,
                            .message = "cannot read '" + *path + "': " + kUnknownFormat,
                            .reason = kUnknownFormat});
        return;
    }
    // Copied now, as the writer may select another series while the file is being read.
    const std::string seriesSlug = m_state.selection.seriesSlug;
    const std::string chosen = *path;
    m_jobs->start<ManuscriptImportRequest>(
        JobKind::Import,
        {QStringLiteral("Reading %1")
             .arg(QLatin1Char('\'') + fileNameOf(chosen) + QLatin1Char('\''))},
        [chosen, format = *format,
         seriesSlug](host::JobProgress& progress) -> Result<ManuscriptImportRequest> {
            // The file utilities of this work read the path the writer chose.
            host::Database database;
            // The job has a database and store of its own, with no workspace open, and so does not
            // use m_store.
            store::Store nothingOpen(database);
            store::FileUtilities files(nothingOpen);
            auto bytes = files.readFileBytes(files.grant(chosen));
            if (!bytes)
                return fail(fileError(ErrorKind::CannotRead, chosen, std::move(bytes.error())));
            auto manuscript = publishing::readManuscript(
                format, {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
            if (!manuscript)
                return fail(
                    fileError(ErrorKind::CannotRead, chosen, std::move(manuscript.error())));
            // A stop that came during the reading is noticed here, before a request is built from
            // the result.
            if (progress.cancelled())
                return fail(host::cancelledError());
            return manuscriptImportRequest(
                chosen, std::make_shared<const publishing::Manuscript>(std::move(*manuscript)),
                seriesSlug);
        },
        [this](Result<ManuscriptImportRequest> read) {
            // The writer stopped it and nothing was changed, so no message is needed.
            if (!read && read.error().kind == ErrorKind::Cancelled)
                return;
            if (!read) {
                reportFailure("import manuscript", FileAction::Import, {}, read.error());
                return;
            }
            m_state.manuscriptImport = std::move(*read);
            // Forgets the rule of an earlier manuscript: a preview of it that finishes late then
            // matches no rule and is dropped.
            m_previewRule.reset();
            emit changed();
        });
}

// Runs one preview at a time and keeps only the latest rule. If three rules are chosen quickly,
// the first job is stopped, the second rule is overwritten by the third, and the finish callback
// starts a job for the third.
void WorkspaceController::previewManuscriptRule(publishing::ChapterRule rule)
{
    if (!m_state.manuscriptImport || !m_jobs)
        return;
    m_previewRule = rule;
    if (m_jobs->isRunning(JobKind::Preview)) {
        m_jobs->stop(JobKind::Preview);
        m_previewWaiting = true;
        return;
    }
    m_previewWaiting = false;
    // The job holds its own share of the manuscript, so closing the request meanwhile does not
    // free it.
    const auto manuscript = m_state.manuscriptImport->manuscript;
    m_jobs->start<RulePreview>(
        JobKind::Preview, {QStringLiteral("Finding the chapters")},
        [manuscript, rule](host::JobProgress&) -> Result<RulePreview> {
            return previewRule(*manuscript, rule);
        },
        [this](Result<RulePreview> preview) {
            // A result counts only while a manuscript is still open and the rule is still the one
            // last asked for.
            if (preview && m_state.manuscriptImport && preview->rule == m_previewRule)
                emit previewReady(*preview);
            // Starts the rule that was waiting for the stopped job; the call returns at once if
            // the manuscript has been closed since.
            if (m_previewWaiting && m_previewRule)
                previewManuscriptRule(*m_previewRule);
        });
}

void WorkspaceController::cancelManuscriptImport()
{
    m_state.manuscriptImport.reset();
    emit changed();
}

void WorkspaceController::confirmManuscriptImport(const ManuscriptImportChoice& choice)
{
    if (!m_state.manuscriptImport)
        return;
    if (refuseImport())
        return;
    // Taken out only after refuseImport, so an import refused because another is running leaves
    // the request open to confirm later.
    const ManuscriptImportRequest request = *std::exchange(m_state.manuscriptImport, std::nullopt);
    emit changed();
    // The window does not write while the book is added: what it holds is written first, and
    // text that cannot be written stops the import rather than wait on the file meanwhile.
    emit aboutToChangeWorkspace();
    if (m_editor)
        if (VoidResult saved = m_editor->saveAllNow(); !saved) {
            reportFailure("import manuscript", FileAction::Import, fileNameOf(request.path),
                          saved.error());
            return;
        }
    // Copied for the job, which opens a connection of its own to this file instead of using
    // m_store.
    const std::string path = m_state.workspacePath;
    const auto manuscript = request.manuscript;
    m_jobs->start<store::AddedBook>(
        JobKind::Import,
        {QStringLiteral("Importing %1")
             .arg(QLatin1Char('\'') + QString::fromStdString(choice.bookName) + QLatin1Char('\'')),
         JobUnit::Chapters, false, true},
        [path, manuscript, choice](host::JobProgress& progress) -> Result<store::AddedBook> {
            auto connection = JobConnection::open(path, JobConnection::Access::Change);
            if (!connection)
                return fail(std::move(connection.error()));
            // The chapters are split from the whole manuscript with the confirmed rule; no preview
            // result is used.
            const publishing::ManuscriptBook book =
                publishing::splitManuscript(*manuscript, choice.rule);
            return publishing::addManuscriptBook((*connection)->store(),
                                                 {choice.seriesSlug, choice.bookName},
                                                 choice.bookName, book, &progress);
        },
        [this, choice, manuscript, file = request.path](Result<store::AddedBook> added) {
            if (!added && added.error().kind == ErrorKind::Cancelled) {
                emit noticeRequested(QStringLiteral("Import stopped: nothing was imported."),
                                     false);
                return;
            }
            if (!added) {
                reportFailure("import manuscript", FileAction::Import, fileNameOf(file),
                              added.error());
                return;
            }
            m_state.workspaceTree = std::move(added->tree);
            // Selects the first chapter of the new book. A book without chapters is selected with
            // an empty chapter slug.
            Selection selection{added->seriesSlug, added->bookSlug, {}};
            const auto& chapters = chapterList(m_state.workspaceTree, selection);
            selection.chapterSlug = chapters.empty() ? std::string() : chapters.front().slug;
            setSelection(std::move(selection));
            emit noticeRequested(
                manuscriptImportedText(choice.bookName, chapters.size(), previewNotes(*manuscript)),
                false);
        });
}

// Makes a workspace that the store has already opened the current one. Open requests and the undo
// are dropped, as they name items of the workspace before. workspaceOpened comes last, when the
// tree, path and selection all belong to the new file.
void WorkspaceController::adoptWorkspace(store::WorkspaceTree tree, const std::string& path)
{
    // Must be read before the flag is set below: for the first workspace there is none to switch
    // from, and the editor is just shown a chapter.
    const bool switched = m_state.workspaceLoaded;
    m_state.workspaceTree = std::move(tree);
    m_state.workspacePath = path;
    m_state.workspaceLoaded = true;
    m_state.damaged = false;
    m_state.welcomeOpen = false;
    m_state.renameTarget.reset();
    m_state.deleteTarget.reset();
    m_state.manuscriptImport.reset();
    expireUndo();
    setSelection(firstSelection(m_state.workspaceTree), switched);
    emit workspaceOpened();
}

// The text is written before the snapshot, so the snapshot holds what was just typed. "Saved"
// appears only when both have worked; a failure of either is logged.
void WorkspaceController::save()
{
    if (!m_editor)
        return;
    if (auto saved = m_editor->saveCurrentState(); !saved) {
        logFailure("save", saved.error());
        return;
    }
    const auto& s = m_state.selection;
    if (auto snapshot = store::snapshotChapter(m_store, s.seriesSlug, s.bookSlug, s.chapterSlug); !snapshot) {
        logFailure("save", snapshot.error());
        return;
    }
    emit noticeRequested("Saved", true);
}

// Ignores a path that is not the open file, such as one reported after the writer has moved to
// another workspace, and a second report for the same one. From here on the store refuses writes;
// opening a workspace clears the flag again.
void WorkspaceController::markDamaged(const std::string& path)
{
    if (!m_state.workspaceLoaded || m_state.damaged ||
        !store::isSameFile(path, m_state.workspacePath))
        return;
    m_store.refuseWrites(workspace::damagedWorkspaceError(m_state.workspacePath));
    m_state.damaged = true;
    emit changed();
}

void WorkspaceController::saveAs()
{
    // A damaged workspace is not copied; the writer gets the reason instead.
    if (m_state.damaged) {
        reportFailure("saveAs", FileAction::SaveAs, fileNameOf(m_state.workspacePath),
                      workspace::damagedWorkspaceError(m_state.workspacePath));
        return;
    }
    saveOpenChapter("saveAs");
    if (auto copied = workspace::saveWorkspaceCopy(m_store, m_files); !copied)
        reportFailure("saveAs", FileAction::SaveAs, fileNameOf(m_state.workspacePath),
                      copied.error());
    // Read back from the store whether or not the copy worked, so the path shown is the one the
    // store has open.
    m_state.workspacePath = store::getWorkspacePath(m_store);
    emit changed();
}

// False means that the window must stay open, as the writer has not let the unsaved text go.
bool WorkspaceController::prepareToClose()
{
    return settleUnsavedText("Close Anyway");
}

// True means that the caller may go on: all is saved, a copy was written, or the writer gave the
// text up. It asks again until one of these holds or the writer cancels.
bool WorkspaceController::settleUnsavedText(const QString& discardLabel)
{
    if (!m_editor)
        return true;
    VoidResult saved = m_editor->saveAllNow();
    // Goes by what the editor still holds and not by the result of the save: a save can succeed
    // and text remain, and the question then has no error to show.
    while (m_editor->hasUnsavedText()) {
        if (!saved)
            logFailure("save", saved.error());
        if (!m_prompt)
            return false; // nobody to ask: the text is not let go
        const QString error = saved ? QString() : QString::fromStdString(saved.error().message);
        switch (m_prompt->ask(error, discardLabel)) {
        case UnsavedChoice::TryAgain:
            // The new result replaces the old one, so the next question shows the latest error.
            saved = m_editor->saveAllNow();
            break;
        case UnsavedChoice::SaveCopy:
            // A copy is enough to go on, though the editor still holds the text as unsaved. If the
            // file dialog is cancelled or the copy fails, the question comes back.
            if (saveUnsavedCopy())
                return true;
            break;
        case UnsavedChoice::Discard:
            return true;
        case UnsavedChoice::Cancel:
            return false;
        }
    }
    return true;
}

// Puts all unsaved chapters into one text file, each as its name, a blank line, its text and
// another blank line. Returns true only when the file has been written.
bool WorkspaceController::saveUnsavedCopy()
{
    if (!m_editor)
        return false;
    std::string text;
    for (const auto& [key, content] : m_editor->unsavedChapters()) {
        const editor::ChapterAddress address = editor::splitChapterKey(key);
        const std::string name = chapterName(
            m_state.workspaceTree, {address.seriesSlug, address.bookSlug, address.chapterSlug});
        const auto nodes = document::readChapterNodes(content);
        // Nothing is left out: a chapter no longer in the tree goes under its key, and content
        // that cannot be read as nodes is written as it is stored.
        text += (name.empty() ? key : name) + "\n\n" +
                (nodes ? publishing::chapterPlainText(*nodes) : content) + "\n\n";
    }
    const auto path =
        m_files.chooseSavePath(store::exportFileStem(m_state.workspaceTree.name) + "-unsaved.txt");
    if (!path)
        return false;
    const auto written = m_files.files().writeFileBytes(
        *path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // Only logged, as settleUnsavedText then asks the writer again.
    if (!written) {
        logFailure("save copy", written.error());
        return false;
    }
    return true;
}

} // namespace fenn::shell
