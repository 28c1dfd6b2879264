/*
 * Adds up the words written today and in this session, compares them and the words of books and
 * chapters with their goals, and signals when one is first reached. load reads the stored record,
 * and the first new tree after it ends the silence about goals. From then on written and
 * setOpenChapter update m_record and the unsaved words, then check what was reached; m_announced
 * remembers which notices are spent. Book and workspace figures are worked out on request, once
 * chapters without a count have been counted.
 */
#include "writing_progress.h"

#include "host/logging.h"
#include "store/item_path.h"
#include "workspace/chapter_word_counts.h"
#include "workspace/writing_figures.h"

#include <algorithm>

namespace fenn::shell {

namespace {

// Looks up without inserting: a default entry added by operator[] would make a chapter never
// counted look counted.
template <typename Map, typename Key> auto valueOr0(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

QString quoted(const std::string& name)
{
    return QStringLiteral("\u201C%1\u201D").arg(QString::fromStdString(name));
}

void logFailure(const char* action, const Error& error)
{
    host::reportActionFailure("progress", action, error);
}

} // namespace

QString progressText(const GoalProgress& progress)
{
    return progress.goal > 0 ? QStringLiteral("%1 / %2").arg(progress.words).arg(progress.goal)
                             : QString::number(progress.words);
}

WritingProgress::WritingProgress(store::Store& store, QObject* parent)
    : QObject(parent), m_store(store)
{
    m_goalsTimer.setSingleShot(true);
    m_goalsTimer.setInterval(kGoalsSaveDelayMs);
    connect(&m_goalsTimer, &QTimer::timeout, this, &WritingProgress::saveGoals);
}

void WritingProgress::load()
{
    // Drops goals still waiting for the timer, so flushPendingSave has to run first, while the
    // store still holds the workspace they belong to.
    m_goalsTimer.stop();
    // With an empty tree the next treeChanged takes itself for the first and does not read the
    // counts and targets again.
    m_tree = {};
    m_openPath.clear();
    m_openCounts = {};
    m_openWritten = 0;
    m_sessionWords = 0;
    m_announced.clear();
    // Until the tree is known, what is reached counts as reached before: no notice at opening.
    m_silent = true;
    auto record = workspace::readWritingRecord(m_store);
    if (!record)
        logFailure("load", record.error());
    m_record = record ? std::move(*record) : workspace::WritingRecord{};
    emit changed();
}

void WritingProgress::reloadCountsAndTargets()
{
    auto counts = store::loadChapterWordCounts(m_store);
    auto targets = store::loadWordTargets(m_store);
    if (!counts)
        logFailure("load", counts.error());
    if (!targets)
        logFailure("load", targets.error());
    m_record.counts = counts.value_or(store::ChapterWordCounts{});
    m_record.targets = targets.value_or(store::WordTargets{});
    // The stored count can lag behind the page, so the open chapter's typed count goes back on
    // top.
    if (!m_openPath.empty())
        m_record.counts[m_openPath] = m_openCounts;
}

void WritingProgress::treeChanged(const store::WorkspaceTree& tree)
{
    if (tree == m_tree)
        return;
    const bool first = m_tree.series.empty() && m_tree.name.empty();
    m_tree = tree;
    if (!first)
        reloadCountsAndTargets();
    // Needs the new tree and counts in place; it also switches notices on after load.
    markReachedAsAnnounced();
    emit changed();
}

void WritingProgress::written(const editor::ChapterAddress& address,
                              const editor::ChapterWrite& write, QDate day)
{
    const std::string path =
        store::chapterPath(address.seriesSlug, address.bookSlug, address.chapterSlug);
    store::addWrittenWords(m_record.days, day, write.wordsWritten);
    // Removed words count against the session but never take it below 0: from 5, a write of -8
    // gives 0, and a following 4 gives 4, not 1.
    m_sessionWords = std::max<std::int64_t>(0, m_sessionWords + write.wordsWritten);
    m_record.counts[path] = {write.words, write.characters, write.charactersWithoutSpaces};
    // Everything typed on the page so far went into this write.
    if (path == m_openPath)
        m_openWritten = 0;
    announceReached(path);
    emit changed();
}

void WritingProgress::setOpenChapter(const std::string& path, const store::ChapterCount& counts,
                                     int wordsWritten)
{
    m_openPath = path;
    m_openCounts = counts;
    m_openWritten = wordsWritten;
    if (!path.empty()) {
        m_record.counts[path] = counts;
        announceReached(path);
    }
    emit changed();
}

GoalProgress WritingProgress::today() const
{
    // Stored words of the day plus typing not saved: 480 and 25 give 505, while 10 and -30 give 0.
    return {std::max<std::int64_t>(0, valueOr0(m_record.days, store::currentWritingDay()) +
                                          m_openWritten),
            m_record.goals.daily};
}

GoalProgress WritingProgress::session() const
{
    return {std::max<std::int64_t>(0, m_sessionWords + m_openWritten), m_record.goals.session};
}

std::int64_t WritingProgress::target(const std::string& path) const
{
    return valueOr0(m_record.targets, path);
}

void WritingProgress::setTarget(const std::string& path, std::int64_t words)
{
    // The store comes first: if it fails, the target in memory stays as it was and no change is
    // signalled.
    if (auto done = store::setWordTarget(m_store, path, words); !done) {
        logFailure("set target", done.error());
        return;
    }
    if (words > 0)
        m_record.targets[path] = words;
    else
        m_record.targets.erase(path);
    // A target set at or below the words written so far is met already: no notice for it.
    markReachedAsAnnounced();
    emit changed();
}

void WritingProgress::setGoals(const store::WritingGoals& goals)
{
    if (goals == m_record.goals)
        return;
    m_record.goals = goals;
    // Starting a running timer begins the wait again, so changes at 0, 300 and 600 ms lead to one
    // save at 1100 ms.
    m_goalsTimer.start();
    markReachedAsAnnounced();
    emit changed();
}

void WritingProgress::saveGoals()
{
    // Needed when flushPendingSave calls this early, or the timer would save the same goals again.
    m_goalsTimer.stop();
    if (auto saved = store::saveWritingGoals(m_store, m_record.goals); !saved)
        logFailure("save goals", saved.error());
}

void WritingProgress::flushPendingSave()
{
    if (m_goalsTimer.isActive())
        saveGoals();
}

void WritingProgress::countMissing(const std::string& onlyBook)
{
    std::vector<workspace::UncountableChapter> uncountable;
    auto counted =
        workspace::countUncounted(m_store, m_tree, m_record.counts, onlyBook, &uncountable);
    if (!counted) {
        logFailure("count words", counted.error());
        // Not asked again and again: they count as nothing until the workspace is read again.
        for (const store::ChapterSlugs& chapter :
             store::uncountedChapters(m_tree, m_record.counts, onlyBook))
            m_record.counts.emplace(
                store::chapterPath(chapter.series, chapter.book, chapter.chapter),
                store::ChapterCount{});
        return;
    }
    if (counted->empty())
        return;
    // A chapter that cannot be read counts as nothing until the workspace is read again, and is
    // not asked again and again; its count of 0 is not kept in the file.
    store::ChapterWordCounts readable = *counted;
    for (const workspace::UncountableChapter& chapter : uncountable)
        readable.erase(store::chapterPath(chapter.chapter.series, chapter.chapter.book,
                                          chapter.chapter.chapter));
    if (auto kept = store::keepChapterWordCounts(m_store, readable); !kept)
        logFailure("keep word counts", kept.error());
    // merge adds just the paths not in the map yet, so the open chapter's typed count is not
    // overwritten. It also moves those entries out of counted, so the copy in readable has to be
    // made before.
    m_record.counts.merge(*counted);
}

std::int64_t WritingProgress::bookWords(const std::string& seriesSlug,
                                        const store::BookNode& book) const
{
    std::int64_t words = 0;
    // A chapter without a count adds 0, so callers run countMissing for the book first.
    for (const store::ChapterRef& chapter : book.chapters)
        words += valueOr0(m_record.counts, store::chapterPath(seriesSlug, book.slug, chapter.slug))
                     .words;
    return words;
}

std::optional<GoalProgress> WritingProgress::bookProgress(const std::string& seriesSlug,
                                                          const std::string& bookSlug)
{
    const std::string path = store::bookPath(seriesSlug, bookSlug);
    const std::int64_t goal = target(path);
    // Checked before itemWords, so a book without a target causes no reading of chapters.
    if (goal <= 0)
        return std::nullopt;
    const auto book = itemWords(path);
    if (!book)
        return std::nullopt;
    return GoalProgress{book->words, goal};
}

WritingStatistics WritingProgress::statistics()
{
    countMissing();
    // The typing not saved yet counts for today, as it does in the status bar.
    workspace::WritingFigures figures =
        workspace::writingFigures(m_tree, m_record, store::currentWritingDay(), m_openWritten);
    // Taken before figures is moved into the result.
    const GoalProgress todayProgress{figures.todayWords, figures.goals.daily};
    return {std::move(figures), todayProgress, session()};
}

void WritingProgress::announceOnce(const std::string& key, bool reached, const QString& text)
{
    // A goal not reached leaves no mark and can be announced later. A reached one is marked even
    // while silent, so falling below it and passing it again gives no notice.
    if (!reached || m_announced.contains(key))
        return;
    m_announced.insert(key);
    if (!m_silent)
        emit goalReached(text);
}

// Walks the tree rather than the counts, so a path whose item was deleted finds nothing.
std::optional<WritingProgress::ItemWords> WritingProgress::itemWords(const std::string& path)
{
    for (const store::SeriesNode& series : m_tree.series) {
        for (const store::BookNode& book : series.books) {
            const std::string bookPath = store::bookPath(series.slug, book.slug);
            if (path == bookPath) {
                countMissing(bookPath);
                return ItemWords{book.name, bookWords(series.slug, book)};
            }
            // The slash keeps a book with the slug "one" from claiming the chapters of "one-more".
            if (!path.starts_with(bookPath + "/"))
                continue;
            for (const store::ChapterRef& chapter : book.chapters)
                if (store::chapterPath(series.slug, book.slug, chapter.slug) == path)
                    return ItemWords{chapter.name, valueOr0(m_record.counts, path).words};
        }
    }
    return std::nullopt;
}

void WritingProgress::announceTarget(const std::string& path)
{
    const std::int64_t goal = target(path);
    if (goal <= 0)
        return;
    const auto item = itemWords(path);
    announceOnce(
        "target:" + path, item && item->words >= goal,
        item ? QStringLiteral("%1 reached its target of %2 words").arg(quoted(item->name)).arg(goal)
             : QString());
}

void WritingProgress::announceGoals()
{
    const GoalProgress day = today();
    // The date in the key allows a new notice when the run goes on into another writing day; the
    // session key is freed when load clears m_announced.
    announceOnce("day:" + store::currentWritingDay().toString(Qt::ISODate).toStdString(),
                 day.goal > 0 && day.words >= day.goal,
                 QStringLiteral("Daily goal reached: %1 words today").arg(day.words));
    const GoalProgress sitting = session();
    announceOnce("session", sitting.goal > 0 && sitting.words >= sitting.goal,
                 QStringLiteral("Session goal reached: %1 words this session").arg(sitting.words));
}

void WritingProgress::announceReached(const std::string& chapterPath)
{
    announceGoals();
    announceTarget(chapterPath);
    // Cutting the last part off a chapter path leaves its book's path, whose total changed with
    // the chapter.
    announceTarget(chapterPath.substr(0, chapterPath.rfind('/')));
}

// Runs the ordinary checks with the signal held back, so what is reached by now enters
// m_announced. Notices are on afterwards, whatever m_silent was before.
void WritingProgress::markReachedAsAnnounced()
{
    m_silent = true;
    announceGoals();
    std::vector<std::string> paths;
    for (const auto& [path, goal] : m_record.targets)
        paths.push_back(path);
    for (const std::string& path : paths)
        announceTarget(path);
    m_silent = false;
}

} // namespace fenn::shell
