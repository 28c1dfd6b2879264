#pragma once

#include "editor_port.h"
#include "item_requests.h"
#include "navigation.h"
#include "shell/dialogs/manuscript_preview.h"
#include "shell/window/outcome_text.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"
#include "unsaved_text_prompt.h"
#include "workspace/file_chooser.h"

#include <QObject>
#include <optional>

namespace fenn::shell {

class JobRunner;
struct EpubImportChoice;

// The window's state: the shell's copy of the tree, the selection, and the open requests.
struct ShellState
{
    store::WorkspaceTree workspaceTree;
    Selection selection;
    std::string workspacePath;
    std::string coreVersion;
    bool workspaceLoaded = false;
    // The open workspace was found damaged: nothing more is written into it.
    bool damaged = false;
    bool welcomeOpen = false;
    std::optional<RenameRequest> renameTarget;
    std::optional<DeleteRequest> deleteTarget;
    workspace::ItemSummary deleteTargetHolds;                // what the item of deleteTarget holds
    std::optional<ManuscriptImportRequest> manuscriptImport; // the import preview, while open
};

// Everything the window does with the workspace: selection, the add, rename, move and delete
// actions, and the workspace file actions. Widgets forward user input here and redraw on
// changed(). Failures go to the console as "[workspace] action failed: error" and change
// nothing; those of the file actions and renames are also reported in plain words
// (failureReported), for the window to show. The user sees no error dialog.
class WorkspaceController : public QObject
{
    Q_OBJECT
public:
    WorkspaceController(store::Store& store, workspace::FileChooser& files,
                        QObject* parent = nullptr);

    const ShellState& state() const { return m_state; }
    std::string chapterKey() const { return shell::chapterKey(m_state.selection); }

    // The editor, once the workspace view exists; calls before that do nothing.
    void setEditor(EditorPort* editor);
    // Who is asked when text cannot be saved before it would be let go.
    void setUnsavedTextPrompt(UnsavedTextPrompt* prompt) { m_prompt = prompt; }
    // What runs the imports off the window's thread; without it they do not start.
    void setJobs(JobRunner* jobs) { m_jobs = jobs; }

    void start();
    void selectSeries(const std::string& slug);
    void selectBook(const std::string& slug);
    void selectChapter(const std::string& slug);
    // Shows the chapter all three slugs name (a search result), wherever it is.
    void openChapter(const Selection& selection);

    void addSeries();
    void addBook();
    void addChapter();
    void moveItem(ItemType type, const std::string& slug, int step);

    void requestRename(RenameRequest request);
    void confirmRename(const std::string& name);
    void cancelRename();
    // A delete asks first, saying what the item holds (the open chapter is saved first, so that
    // its words count and the Trash keeps them); confirmed, the item goes to the Trash.
    void requestDelete(DeleteRequest request);
    void confirmDelete();
    void cancelDelete();

    // The item the last delete moved to the Trash, until it is put back, another delete takes
    // its place, or it leaves the Trash.
    bool canUndoDelete() const { return m_undoable.has_value(); }
    // Puts that item back where it was and selects what was selected before the delete.
    void undoDelete();

    // The Trash: its entries newest first, and how many there are (a failure is logged and
    // reads as an empty Trash).
    std::vector<workspace::TrashItem> trashItems();
    std::int64_t trashCount();
    // Puts an entry back (a parent in the Trash comes back with it), selects it and says so.
    void restoreFromTrash(std::int64_t id);
    // What deleting the entry `id` for good loses; with no id, what emptying the Trash loses.
    Result<workspace::WordsInChapters> lossOfDeleting(std::optional<std::int64_t> id);
    // The only removals of rows: one entry, or everything in the Trash.
    void deleteFromTrash(std::int64_t id);
    void emptyTrash();

    // Whether a workspace was opened (false when cancelled or failed).
    bool newWorkspace();
    bool openWorkspace();
    // Open Workspace for a file named outside the open dialog (the command line, a later
    // launch): granted as if chosen there, then opened the same way, the open chapter saved
    // first. A path that is no file fails like a file that is no workspace.
    bool openNamedWorkspace(const std::string& path);
    // "Import EPUB": the open chapter is saved into the current file, then the import's two
    // dialogs; the book is read and the workspace built in the background (the writer writes on
    // meanwhile, unless it is built into the open workspace), then the open chapter is saved
    // again, the built workspace adopted and "EPUB imported" shown. A cancel changes nothing; on
    // a failure or a stop the current workspace stays open and nothing is left behind.
    void importEpub();
    // "Import Manuscript…": asks for a DOCX, Markdown or text file and reads it in the
    // background; the preview (manuscriptImport) then shows what it will make. A cancel or a
    // file that cannot be read changes nothing (the latter is reported).
    void importManuscript();
    // The preview asks for the chapters `rule` makes: worked out in the background, handed to
    // previewReady; an earlier request still under way is stopped.
    void previewManuscriptRule(publishing::ChapterRule rule);
    // The preview confirmed: the open chapter is saved, then in the background the book with its
    // chapters is added to the workspace in one transaction (editing waits meanwhile); then its
    // first chapter is selected and a notice shown. A failure is reported and changes nothing,
    // as does a stop.
    void confirmManuscriptImport(const ManuscriptImportChoice& choice);
    void cancelManuscriptImport();
    // The open workspace, at `path`, was found damaged: from now on the store refuses every write
    // into it, so that what it still holds stays as it is, until another workspace is adopted.
    // A report about another file changes nothing.
    void markDamaged(const std::string& path);
    // Saves the open chapter, records a snapshot and shows "Saved"; on failure shows nothing.
    void save();
    // Save As; refused for a damaged workspace, whose copy would be as damaged (Recover What Can Be
    // Read makes a sound one).
    void saveAs();
    // The shared last step of New, Open and Import: adopt the tree and path, select the first
    // series, tell the editor to show the new workspace's chapter.
    void adoptWorkspace(store::WorkspaceTree tree, const std::string& path);

    // Saves the open chapter before a workspace switch or an export; the action goes on whether
    // or not the write succeeded (a failure reaches the console).
    void saveOpenChapter(const char* action);

    // Before the window closes: writes every text not saved yet, whatever the auto-save setting;
    // when some cannot be written, asks the writer (see settleUnsavedText). Whether to close.
    bool prepareToClose();

    // Before the open workspace's text leaves memory: writes what is not saved yet; while some
    // text still cannot be written, asks the writer to try again, keep a copy elsewhere, go on
    // without it (`discardLabel`) or cancel. Returns whether the action may go on.
    bool settleUnsavedText(const QString& discardLabel);
    // Writes the texts not saved yet as plain text, each under its chapter's name, into a file
    // the writer picks (suggested "<workspace>-unsaved.txt"). Whether one was written.
    bool saveUnsavedCopy();

signals:
    void changed();
    void noticeRequested(const QString& text, bool windowBackgroundFill);
    // An item went to the Trash and can be put back with undoDelete(); `text` says which.
    void movedToTrash(const QString& text);
    // What undoDelete() would put back is gone: put back, replaced or out of the Trash.
    void undoExpired();
    // The Trash changed without the tree (a delete for good, emptying it).
    void trashChanged();
    // A file action or a rename failed; `text` says which file and why, in plain words.
    void failureReported(const QString& text);
    // Before another workspace is opened: pending saves of settings and export metadata are
    // written into the workspace they belong to.
    void aboutToSwitchWorkspace();
    // Before a job changes the open workspace: pending saves of settings and export metadata are
    // written first, as the window does not write while it runs.
    void aboutToChangeWorkspace();
    // After a workspace was adopted: its export metadata and settings are loaded.
    void workspaceOpened();
    // The preview of a rule asked for with previewManuscriptRule.
    void previewReady(const RulePreview& preview);

private:
    void setSelection(Selection selection, bool workspaceSwitched = false);
    bool applyTree(Result<store::WorkspaceTree> tree, const char* action);
    bool openGrantedWorkspace(const std::string& path);
    // Whether an import runs, or imports cannot start; then says so.
    bool refuseImport();
    void epubImported(const EpubImportChoice& choice, Result<std::vector<std::string>> built);
    // Logs the failure as "[workspace] <logAction> failed:" and reports it in plain words.
    void reportFailure(const char* logAction, FileAction action, const QString& subject,
                       const Error& error);

    // Forgets the item Undo would put back, when it is `id` (or whatever it is, without one).
    void expireUndo(std::optional<std::int64_t> id = std::nullopt);

    struct Undoable
    {
        std::int64_t trashId = 0;
        Selection selection; // before the delete
        QString name;
    };

    store::Store& m_store;
    workspace::FileChooser& m_files;
    EditorPort* m_editor = nullptr;
    std::optional<Undoable> m_undoable;
    UnsavedTextPrompt* m_prompt = nullptr;
    JobRunner* m_jobs = nullptr;
    bool m_previewWaiting = false; // a preview waits for the stopped one to end
    std::optional<publishing::ChapterRule> m_previewRule; // the rule asked for last
    ShellState m_state;
    std::string m_shownKey; // the key the editor was last given
};

// "My Novel.fenn" -> "My Novel": the part after the last "/" without a final ".fenn" in any
// letter case.
std::string workspaceNameFromPath(const std::string& path);

} // namespace fenn::shell
