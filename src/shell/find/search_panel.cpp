/*
 * Searches the chapters of a book, a series or the whole workspace and replaces what was found,
 * running both as jobs. search drops the old results, raises m_generation and starts a job, or
 * waits until the stopped one has ended; a job's results are taken only if its generation is still
 * the current one. m_found, m_error and m_searchWaiting hold the state that showSummary turns into
 * text. A replace passes through askReplace, confirmReplace and replaceEnded, which searches again
 * at the end.
 */
#include "search_panel.h"

#include "host/logging.h"
#include "search_results_view.h"
#include "shell/jobs/job_connection.h"
#include "shell/jobs/job_runner.h"
#include "shell/window/outcome_text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace fenn::shell {
namespace {

// Picks the wording by count: 1 gives "1 match", while 0 and 1204 take the plural, the number
// being written as the system locale groups it.
QString counted(std::size_t count, const char* one, const char* many)
{
    return count == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                      : QStringLiteral("%1 %2").arg(QLocale::system().toString(qulonglong(count)),
                                                    QLatin1String(many));
}

QPushButton* optionButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName("optionButton");
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCheckable(true);
    button->setFixedHeight(26);
    return button;
}

QLineEdit* panelField(const QString& placeholder)
{
    auto* field = new QLineEdit;
    field->setObjectName("textField");
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    field->setClearButtonEnabled(true);
    return field;
}

void setSelected(QPushButton* button, bool selected)
{
    // A style sheet rule on a dynamic property takes effect only when the widget is polished
    // again.
    button->setProperty("selected", selected);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace

SearchPanel::SearchPanel(JobRunner& jobs, SearchPanelHost host, QWidget* parent)
    : QWidget(parent), m_jobs(jobs), m_host(std::move(host)),
      m_search(panelField("Find in chapters")), m_replace(panelField("Replace with")),
      m_matchCase(optionButton("Aa", "Match case")),
      m_wholeWords(optionButton("\u201Cab\u201D", "Whole words")),
      m_expression(optionButton(".*", "Regular expression")),
      m_replaceAll(new QPushButton(QStringLiteral("Replace All\u2026"))), m_summary(new QLabel),
      m_confirmation(new QWidget), m_question(new QLabel), m_results(new SearchResultsView)
{
    setObjectName("searchPanel");
    setAttribute(Qt::WA_StyledBackground);
    setAccessibleName("Find in Workspace");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 12, 12);
    layout->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel("Find in Workspace");
    title->setObjectName("dialogTitle");
    titleRow->addWidget(title);
    titleRow->addStretch();
    auto* done = new QPushButton(QStringLiteral("\u00D7"));
    done->setObjectName("closeButton");
    done->setAccessibleName("Close");
    done->setFixedSize(24, 24);
    titleRow->addWidget(done);
    layout->addLayout(titleRow);

    layout->addWidget(m_search);
    auto* options = new QHBoxLayout;
    options->setSpacing(4);
    for (QPushButton* option : {m_matchCase, m_wholeWords, m_expression})
        options->addWidget(option);
    options->addStretch();
    layout->addLayout(options);
    // Where to search: the selected book, its series, or the whole workspace.
    auto* scopes = new QHBoxLayout;
    scopes->setSpacing(4);
    for (const auto& [label, scope] :
         {std::pair{"Book", Scope::Book}, std::pair{"Series", Scope::Series},
          std::pair{"Workspace", Scope::Workspace}}) {
        auto* button = new QPushButton(label);
        button->setObjectName("choiceButton");
        button->setAccessibleName(QStringLiteral("Search the %1").arg(QString(label).toLower()));
        button->setFixedHeight(26);
        connect(button, &QPushButton::clicked, this, [this, scope] { setScope(scope); });
        // The buttons must be added in the order of Scope's values, because setScope compares a
        // button's index with int(scope) to decide which one is selected.
        m_scopes.push_back(button);
        scopes->addWidget(button, 1);
    }
    layout->addLayout(scopes);

    auto* replaceRow = new QHBoxLayout;
    replaceRow->setSpacing(6);
    replaceRow->addWidget(m_replace, 1);
    m_replaceAll->setObjectName("outlineButton");
    replaceRow->addWidget(m_replaceAll);
    layout->addLayout(replaceRow);

    m_confirmation->setObjectName("replaceConfirmation");
    m_confirmation->setAttribute(Qt::WA_StyledBackground);
    auto* confirmation = new QVBoxLayout(m_confirmation);
    confirmation->setContentsMargins(12, 10, 12, 10);
    m_question->setObjectName("dialogText");
    m_question->setWordWrap(true);
    confirmation->addWidget(m_question);
    auto* answers = new QHBoxLayout;
    answers->addStretch();
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("quietButton");
    auto* replace = new QPushButton("Replace");
    replace->setObjectName("destructiveButton");
    answers->addWidget(cancel);
    answers->addWidget(replace);
    confirmation->addLayout(answers);
    m_confirmation->hide();
    layout->addWidget(m_confirmation);

    m_summary->setObjectName("searchSummary");
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    layout->addWidget(m_results, 1);

    // Each change of the text starts the pause again, so a search runs only once typing rests.
    // Return searches at once, and search stops this timer so that the same text is not searched
    // for twice.
    m_typing.setSingleShot(true);
    m_typing.setInterval(kTypingPauseMs);
    connect(&m_typing, &QTimer::timeout, this, &SearchPanel::search);
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_typing.start(); });
    connect(m_search, &QLineEdit::returnPressed, this, &SearchPanel::search);
    for (QPushButton* option : {m_matchCase, m_wholeWords, m_expression})
        connect(option, &QPushButton::toggled, this, &SearchPanel::search);
    // The question quotes the replacement, so editing the field withdraws it rather than leave the
    // old wording up for an answer.
    connect(m_replace, &QLineEdit::textChanged, this, &SearchPanel::cancelReplace);
    connect(m_replaceAll, &QPushButton::clicked, this, &SearchPanel::askReplace);
    connect(cancel, &QPushButton::clicked, this, &SearchPanel::cancelReplace);
    connect(replace, &QPushButton::clicked, this, &SearchPanel::confirmReplace);
    connect(done, &QPushButton::clicked, this, &SearchPanel::close);
    connect(m_results, &SearchResultsView::matchChosen, this,
            [this](const workspace::ChapterPlace& place, const workspace::FoundMatch& match) {
                m_host.showMatch(place, match);
            });
    // A running search says how far it has come.
    connect(&m_jobs, &JobRunner::changed, this, [this] {
        // While a search waits, the job still running is the stopped one before it, whose progress
        // says nothing about the text now in the field.
        if (m_jobs.isRunning(JobKind::Search) && !m_searchWaiting)
            showSummary();
    });
    // Marks the button of the starting scope. The search field is still empty, so no search job
    // starts from here even when the scope changes.
    setScope(Scope::Workspace);
    showSummary();
    hide();
}

void SearchPanel::open()
{
    // Results and text from the last time are shown as they were; opening does not search by
    // itself.
    show();
    raise();
    m_search->setFocus();
    m_search->selectAll();
}

void SearchPanel::close()
{
    hide();
    cancelReplace();
    if (searching()) {
        // Nothing waits for the results of a closed panel.
        ++m_generation;
        // Cleared before the stop, so that the ending job finds no waiting search to start for a
        // closed panel.
        m_searchWaiting = false;
        m_jobs.stop(JobKind::Search);
        showSummary();
    }
    emit closed();
}

void SearchPanel::setScope(Scope scope)
{
    // The buttons are restyled on every call, but choosing the scope already in use does not
    // repeat the search.
    const bool changed = scope != m_scope;
    m_scope = scope;
    for (std::size_t i = 0; i < m_scopes.size(); ++i)
        setSelected(m_scopes[i], int(i) == int(scope));
    if (changed)
        search();
}

workspace::SearchScope SearchPanel::searchScope() const
{
    // The selection is read at the moment of the call, so the scope follows the book selected
    // then. Book fills both slugs, Series leaves the book's empty and Workspace leaves both empty.
    const Selection selection = m_host.selection();
    switch (m_scope) {
    case Scope::Book:
        return {selection.seriesSlug, selection.bookSlug};
    case Scope::Series:
        return {selection.seriesSlug, {}};
    case Scope::Workspace:
        break;
    }
    return {};
}

document::SearchOptions SearchPanel::options() const
{
    return {m_matchCase->isChecked(), m_wholeWords->isChecked(), m_expression->isChecked()};
}

Result<document::TextMatcher> SearchPanel::matcher() const
{
    // The panel uses this only to find out whether the pattern is valid; each job builds a matcher
    // of its own from the same text and options.
    return document::TextMatcher::create(m_search->text(), options());
}

bool SearchPanel::searching() const
{
    // Between stopping one search and starting the next only the flag may tell that a search is
    // due, so both are asked.
    return m_searchWaiting || m_jobs.isRunning(JobKind::Search);
}

void SearchPanel::search()
{
    m_typing.stop();
    m_confirmation->hide();
    // Raised before the stop, so that whatever the old job still delivers no longer matches and is
    // dropped.
    ++m_generation;
    m_searchWaiting = false;
    m_jobs.stop(JobKind::Search);
    // The view was given the address of what m_found holds, so it is emptied before the results
    // are destroyed.
    m_results->showResults(nullptr);
    m_found.reset();
    m_error.clear();
    // An invalid pattern leaves a message and starts nothing. An empty field starts nothing either
    // and leaves the summary blank.
    const auto searched = matcher();
    if (!searched)
        m_error = searchFailureText(searched.error());
    else if (!m_search->text().isEmpty())
        startSearch();
    showSummary();
}

void SearchPanel::startSearch()
{
    // stop does not mean that the job has ended. If it is still running, the new search is only
    // noted here, and the old job's end handler calls this method again.
    if (m_jobs.isRunning(JobKind::Search)) {
        m_searchWaiting = true;
        return;
    }
    m_searchWaiting = false;
    // The job keeps the number it started with. If it started as 4 and the writer types on,
    // m_generation becomes 5 and the results of 4 are ignored when they arrive.
    const int generation = m_generation;
    // Everything the job needs is copied into locals, which its lambda captures by value. Naming a
    // member in there would capture the panel itself and read it from the job.
    const QString pattern = m_search->text();
    const document::SearchOptions searchOptions = options();
    const workspace::SearchScope scope = searchScope();
    // What the search reads is taken now: the text on the page as it is, the workspace file.
    const workspace::UnsavedTexts unsaved = m_host.unsavedTexts();
    const std::string path = m_host.workspacePath();
    m_jobs.start<workspace::SearchResults>(
        JobKind::Search, {QStringLiteral("Searching"), JobUnit::Chapters},
        [=](host::JobProgress& progress) -> Result<workspace::SearchResults> {
            auto connection = JobConnection::open(path, JobConnection::Access::Read);
            if (!connection)
                return fail(std::move(connection.error()));
            // A matcher of the search's own: nothing of it is shared with the window's thread.
            const auto matcher = document::TextMatcher::create(pattern, searchOptions);
            if (!matcher)
                return fail(matcher.error());
            return workspace::searchChapters((*connection)->store(), *matcher, scope, unsaved,
                                             &progress);
        },
        [this, generation](Result<workspace::SearchResults> found) {
            if (generation == m_generation)
                searchEnded(std::move(found));
            // Runs whether or not these results were wanted. startSearch reads the field, options
            // and scope as they are now, so several changes made during the wait end in one
            // search.
            if (m_searchWaiting)
                startSearch();
            showSummary();
        });
}

void SearchPanel::searchEnded(Result<workspace::SearchResults> found)
{
    if (found) {
        m_found = std::move(*found);
    } else {
        // An error of kind TooLarge is only told in the summary; other kinds are reported to the
        // log helper as well.
        if (found.error().kind != ErrorKind::TooLarge)
            host::reportActionFailure("search", "find", found.error());
        m_error = searchFailureText(found.error());
    }
    // The view gets a pointer into m_found, not results of its own, so m_found must not be
    // replaced or reset while the view still shows them.
    m_results->showResults(m_found ? &*m_found : nullptr);
}

void SearchPanel::clear()
{
    m_results->showResults(nullptr);
    m_found.reset();
    m_error.clear();
    m_confirmation->hide();
    showSummary();
}

void SearchPanel::showSummary()
{
    // The states are tried in order: progress of a running search, a waiting search, an error, and
    // last the counts. Without results the count is 0, which also disables Replace All.
    const std::size_t count = m_found ? m_found->matchCount() : 0;
    m_replaceAll->setEnabled(count > 0);
    // The object name selects the style rule for plain or error text, and the label has to be
    // polished again for the new name to count.
    m_summary->setObjectName(m_error.isEmpty() ? "searchSummary" : "searchError");
    m_summary->style()->unpolish(m_summary);
    m_summary->style()->polish(m_summary);
    if (const JobRunner::Job* running = m_jobs.find(JobKind::Search);
        running && !m_searchWaiting && m_error.isEmpty()) {
        m_summary->setText(jobProgressText(running->description, running->done, running->total));
        return;
    }
    if (m_searchWaiting) {
        m_summary->setText(QStringLiteral("Searching\u2026"));
        return;
    }
    // With neither an error nor results m_error is empty, so this also blanks the label.
    if (!m_error.isEmpty() || !m_found) {
        m_summary->setText(m_error);
        return;
    }
    // For 12 matches in 3 chapters with one chapter unreadable this ends as "12 matches in 3
    // chapters; 1 chapter could not be read and was not searched".
    QString text = count == 0 ? QStringLiteral("No matches")
                              : QStringLiteral("%1 in %2")
                                    .arg(counted(count, "match", "matches"),
                                         counted(m_found->chapters.size(), "chapter", "chapters"));
    if (const std::size_t unreadable = m_found->unreadable.size())
        text +=
            QStringLiteral("; %1 could not be read and %2 not searched")
                .arg(counted(unreadable, "chapter", "chapters"), unreadable == 1 ? "was" : "were");
    m_summary->setText(text);
}

QString SearchPanel::summary() const
{
    return m_summary->text();
}

QString SearchPanel::question() const
{
    return m_question->text();
}

bool SearchPanel::replacePending() const
{
    // isHidden looks at the confirmation's own flag, whereas isVisible would also be false
    // whenever the panel around it is hidden.
    return !m_confirmation->isHidden();
}

void SearchPanel::askReplace()
{
    // Nothing is changed here: the question only states the counts of the last search, and the
    // replace starts from confirmReplace.
    if (!m_found || m_found->matchCount() == 0)
        return;
    m_question->setText(
        QStringLiteral("Replace %1 in %2 with \u201C%3\u201D? Each chapter's text is kept in its "
                       "history first.")
            .arg(counted(m_found->matchCount(), "match", "matches"),
                 counted(m_found->chapters.size(), "chapter", "chapters"), m_replace->text()));
    m_confirmation->show();
}

void SearchPanel::cancelReplace()
{
    m_confirmation->hide();
}

void SearchPanel::confirmReplace()
{
    m_confirmation->hide();
    // One replace at a time: while another runs, the writer is told what it is doing and this one
    // is not queued.
    if (const JobRunner::Job* running = m_jobs.find(JobKind::Replace)) {
        m_host.notice(jobRefusedText(running->description));
        return;
    }
    // A pattern that makes no valid matcher ends the replace here, before anything is saved or
    // started.
    if (!matcher())
        return;
    // The text on the page is stored first, so that its snapshot and its replacement are what
    // the writer sees.
    if (const VoidResult saved = m_host.saveAll(); !saved) {
        host::reportActionFailure("search", "replace", saved.error());
        m_host.failure(QStringLiteral("Nothing was replaced: the text on the page could not be "
                                      "saved first (%1).")
                           .arg(QString::fromStdString(saved.error().message)));
        return;
    }
    // The results shown are of the text before the replace.
    ++m_generation;
    // Cleared before the stop, so that the search's end handler does not start another search as
    // the replace begins.
    m_searchWaiting = false;
    m_jobs.stop(JobKind::Search);
    // Copied into locals for the job, as in startSearch. They are read after saveAll, so the job
    // opens the workspace file with the page's text already stored.
    const QString pattern = m_search->text();
    const QString replacement = m_replace->text();
    const document::SearchOptions searchOptions = options();
    const workspace::SearchScope scope = searchScope();
    const std::string path = m_host.workspacePath();
    m_jobs.start<workspace::ReplaceOutcome>(
        JobKind::Replace,
        {QStringLiteral("Replacing \u201C%1\u201D with \u201C%2\u201D").arg(pattern, replacement),
         JobUnit::Chapters, false, true},
        [=](host::JobProgress& progress) -> Result<workspace::ReplaceOutcome> {
            // The search opens its connection for reading; this one asks for the right to change
            // the file.
            auto connection = JobConnection::open(path, JobConnection::Access::Change);
            if (!connection)
                return fail(std::move(connection.error()));
            const auto matcher = document::TextMatcher::create(pattern, searchOptions);
            if (!matcher)
                return fail(matcher.error());
            return workspace::replaceInChapters((*connection)->store(), *matcher, replacement,
                                                scope, &progress);
        },
        [this](Result<workspace::ReplaceOutcome> replaced) { replaceEnded(std::move(replaced)); });
}

void SearchPanel::replaceEnded(Result<workspace::ReplaceOutcome> replaced)
{
    // A stopped replace is the writer's own choice, so it gets a notice and is not reported as a
    // failure.
    if (!replaced && replaced.error().kind == ErrorKind::Cancelled) {
        m_host.notice(QStringLiteral("Replace stopped: nothing was replaced."));
    } else if (!replaced) {
        host::reportActionFailure("search", "replace", replaced.error());
        // TooLarge has its own wording from searchFailureText. For other kinds the error's message
        // is put into the sentence, which adds the full stop.
        m_host.failure(replaced.error().kind == ErrorKind::TooLarge
                           ? QStringLiteral("Nothing was replaced: %1")
                                 .arg(searchFailureText(replaced.error()))
                           : QStringLiteral("Nothing was replaced: %1.")
                                 .arg(QString::fromStdString(replaced.error().message)));
    } else {
        // The stored chapters have changed beneath the editor, so the page is loaded again before
        // the writer is told.
        m_host.reloadChapter();
        m_host.notice(
            QStringLiteral("Replaced %1 in %2. The earlier text of each is in its history, as "
                           "\u201C%3\u201D.")
                .arg(counted(replaced->replaced, "match", "matches"),
                     counted(replaced->chapters, "chapter", "chapters"),
                     QString::fromLatin1(workspace::kReplaceSnapshotLabel)));
    }
    // Needed after every outcome, since confirmReplace discarded any search under way. After a
    // successful replace it also swaps the old matches for what the chapters hold now.
    search();
}

void SearchPanel::keyPressEvent(QKeyEvent* event)
{
    // A key that the focused child does not handle travels up to its parent, so Escape pressed in
    // one of the fields closes the panel without an event filter.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace fenn::shell
