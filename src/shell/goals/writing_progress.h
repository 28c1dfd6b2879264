#pragma once

#include "editor/chapter_storage.h"
#include "store/store_access.h"
#include "store/word_targets.h"
#include "store/workspace_tree.h"
#include "workspace/writing_figures.h"

#include <QObject>
#include <QTimer>
#include <optional>
#include <set>
#include <string>

namespace fenn::shell {

// Words against a goal or target.
struct GoalProgress
{
    std::int64_t words = 0;
    std::int64_t goal = 0; // 0: none set
};

// What the Statistics view shows, read when it opens: the workspace's figures with the typing
// not saved yet counted, and today's and this session's words against their goals.
struct WritingStatistics : workspace::WritingFigures
{
    GoalProgress todayProgress;
    GoalProgress sessionProgress;
};

// The writer's progress in the open workspace, kept in step with every save: today's words
// against the daily goal, this session's against the session goal, and books' and chapters'
// words against their targets. It reads the workspace's record when a workspace opens, follows
// each write the editor makes (and the open chapter's words as they are typed), and announces
// each goal or target the moment it is first reached in this run (goalReached), once.
class WritingProgress : public QObject
{
    Q_OBJECT
public:
    static constexpr int kGoalsSaveDelayMs = 500;

    explicit WritingProgress(store::Store& store, QObject* parent = nullptr);

    // Reads the record of the workspace open now; a new writing session starts.
    void load();
    // After a change of the tree: items deleted took their counts and targets with them.
    void treeChanged(const store::WorkspaceTree& tree);
    // A write of the editor was stored (StoreChapterStorage).
    void written(const editor::ChapterAddress& address, const editor::ChapterWrite& write,
                 QDate day);
    // The chapter on the page as typed so far: its path (empty while none can be written), its
    // words and characters, and the words written in it not stored yet.
    void setOpenChapter(const std::string& path, const store::ChapterCount& counts,
                        int wordsWritten);

    GoalProgress today() const;
    GoalProgress session() const;
    // A book's words against its target; nothing while it has no target. Chapters never counted
    // yet are counted from their text first.
    std::optional<GoalProgress> bookProgress(const std::string& seriesSlug,
                                             const std::string& bookSlug);
    // The target of the item at `path` (a book's or a chapter's), 0 when none.
    std::int64_t target(const std::string& path) const;
    void setTarget(const std::string& path, std::int64_t words);
    const store::WritingGoals& goals() const { return m_record.goals; }
    // Changes the goals at once and stores them 500 ms after the last change.
    void setGoals(const store::WritingGoals& goals);
    // Writes goals not stored yet into the workspace open now (before a switch, on closing).
    void flushPendingSave();

    // Everything the Statistics view shows; chapters never counted are counted (and kept) first.
    WritingStatistics statistics();

signals:
    void changed();
    // A goal or target was reached; the text tells which, for a notice.
    void goalReached(const QString& text);

private:
    void saveGoals();
    // Reads the kept counts and targets again; the open chapter keeps its words as typed.
    void reloadCountsAndTargets();
    // Counts the chapters without a count (of one book, or all) and keeps the counts.
    void countMissing(const std::string& onlyBook = {});
    std::int64_t bookWords(const std::string& seriesSlug, const store::BookNode& book) const;
    struct ItemWords
    {
        std::string name;
        std::int64_t words = 0;
    };
    // The name and words of the book or chapter at `path`; nothing when the tree holds none.
    std::optional<ItemWords> itemWords(const std::string& path);
    // Announces the daily and session goals, and the item's target, when reached.
    void announceGoals();
    void announceTarget(const std::string& path);
    // ... and the targets of this chapter and its book, after its words changed.
    void announceReached(const std::string& chapterPath);
    // Every goal and target reached already counts as announced, without a notice.
    void markReachedAsAnnounced();
    void announceOnce(const std::string& key, bool reached, const QString& text);

    store::Store& m_store;
    store::WorkspaceTree m_tree;
    // As the workspace keeps it, in step with every save; the counts hold the open chapter's
    // words as typed, and the goals may not be stored yet (setGoals).
    workspace::WritingRecord m_record;
    std::int64_t m_sessionWords = 0;
    std::string m_openPath;
    store::ChapterCount m_openCounts;
    int m_openWritten = 0;
    std::set<std::string> m_announced;
    bool m_silent = true;
    QTimer m_goalsTimer;
};

// "312 / 1000" with a goal, "312" without.
QString progressText(const GoalProgress& progress);

} // namespace fenn::shell
