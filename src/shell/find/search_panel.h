#pragma once

#include "host/result.h"
#include "shell/navigation/navigation.h"
#include "workspace/workspace_search.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fenn::shell {

class JobRunner;
class SearchResultsView;

// What the search panel needs of the window.
struct SearchPanelHost
{
    // The open workspace file, which searches and replaces open connections of their own on.
    std::function<std::string()> workspacePath;
    // The selection, whose book and series the narrower scopes search.
    std::function<Selection()> selection;
    // Texts not in the store yet (the editor's), searched in place of the stored ones.
    std::function<workspace::UnsavedTexts()> unsavedTexts;
    // Writes every text not in the store yet; when it fails, nothing is replaced.
    std::function<VoidResult()> saveAll;
    // After a replace changed stored texts: the editor shows the open chapter's new text.
    std::function<void()> reloadChapter;
    // Opens the chapter of a match and selects the match.
    std::function<void(const workspace::ChapterPlace&, const workspace::FoundMatch&)> showMatch;
    std::function<void(const QString&)> notice;
    std::function<void(const QString&)> failure;
};

// Find in the workspace, beside the page: a search field with the options of the find bar, the
// scope (the selected book, its series, or the whole workspace), how many matches in how many
// chapters, and the matches grouped by series, book and chapter (SearchResultsView); choosing one
// opens its chapter with the match selected. It searches as the writer types, in the stored text
// of every chapter in scope and the editor's unsaved text, off the window's thread: the summary
// says how far a search has come, and typing again, a change of option or scope, or closing the
// panel stops it. The panel holds the counts and the listed matches only (workspace::
// kListedMatches). "Replace All…" first says how many matches in how many chapters it will
// change; on the writer's word the unsaved text is saved, and in the background every chapter
// that changes keeps its text as a snapshot "Before replace" and the replacements are written in
// one transaction (editing waits meanwhile); then the open chapter is shown again and a notice
// tells how many were replaced and that the history holds the earlier text.
class SearchPanel : public QWidget
{
    Q_OBJECT
public:
    enum class Scope { Book, Series, Workspace };
    // The quiet time after typing before the search runs.
    static constexpr int kTypingPauseMs = 250;

    SearchPanel(JobRunner& jobs, SearchPanelHost host, QWidget* parent = nullptr);

    // Shows the panel with the keyboard in its search field, its text selected.
    void open();
    void close();
    bool isOpen() const { return isVisible(); }

    void setScope(Scope scope);
    Scope scope() const { return m_scope; }
    // Searches now for what the field holds (typing waits for a pause first); a search under
    // way is stopped and its results dropped.
    void search();
    // Whether a search is under way (or waits for a stopped one to end).
    bool searching() const;
    // Drops the results (another workspace was opened).
    void clear();

    // The replace in two steps: the question with its counts, then the replace.
    void askReplace();
    void cancelReplace();
    void confirmReplace();
    bool replacePending() const;

    QLineEdit* searchField() const { return m_search; }
    QLineEdit* replaceField() const { return m_replace; }
    SearchResultsView* resultsView() const { return m_results; }
    const std::optional<workspace::SearchResults>& results() const { return m_found; }
    // "17 matches in 4 chapters", "No matches", or why there are none.
    QString summary() const;
    QString question() const;

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    workspace::SearchScope searchScope() const;
    document::SearchOptions options() const;
    [[nodiscard]] Result<document::TextMatcher> matcher() const;
    // Starts the search of the field's text, or, while a stopped one still ends, has it start
    // then.
    void startSearch();
    void searchEnded(Result<workspace::SearchResults> found);
    void replaceEnded(Result<workspace::ReplaceOutcome> replaced);
    void showSummary();

    JobRunner& m_jobs;
    SearchPanelHost m_host;
    Scope m_scope = Scope::Workspace;
    QLineEdit* m_search;
    QLineEdit* m_replace;
    QPushButton* m_matchCase;
    QPushButton* m_wholeWords;
    QPushButton* m_expression;
    std::vector<QPushButton*> m_scopes;
    QPushButton* m_replaceAll;
    QLabel* m_summary;
    QWidget* m_confirmation;
    QLabel* m_question;
    SearchResultsView* m_results;
    std::optional<workspace::SearchResults> m_found;
    QString m_error;
    QTimer m_typing;
    int m_generation = 0; // of the search asked for last; an older one's results are dropped
    bool m_searchWaiting = false; // a search waits for the stopped one to end
};

} // namespace fenn::shell
