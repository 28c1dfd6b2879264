#pragma once

#include "shell/dialogs/modal_overlay.h"
#include "writing_progress.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace fenn::shell {

class DayChart;
class StatTile;

// The Statistics view over the window: today's words, this session's and the streak of days
// meeting the daily goal, the words per day of the last 30 days and of the last year as bar
// charts, and the words and characters of every series, book and chapter with the books' and
// chapters' progress to their targets. It closes by its close button, Escape or a click beside
// it (`dismissed`).
class StatisticsView : public ModalOverlay
{
    Q_OBJECT
public:
    static constexpr int kRecentDays = 30;
    static constexpr int kYearDays = 365;

    explicit StatisticsView(QWidget* window);

    // Shows these figures and opens the view.
    void showStatistics(const WritingStatistics& statistics);

    DayChart* recentChart() const { return m_recent; }
    DayChart* yearChart() const { return m_year; }
    QTreeWidget* totalsTree() const { return m_totals; }
    // The four figures at the top as shown ("Today", "This session", "Streak", "Total").
    QStringList tileTexts() const;
    // The workspace's characters as shown under its total words.
    QString totalCharactersText() const;

signals:
    void dismissed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTotals(const store::WorkspaceTotals& totals);
    // Adds a book's chapters when it is first opened.
    void fillChapters(QTreeWidgetItem* book);
    // The tree as tall as its open rows: the view scrolls as a whole.
    void fitTotals();

    std::vector<StatTile*> m_tiles;
    DayChart* m_recent;
    DayChart* m_year;
    QTreeWidget* m_totals;
    // The chapters of each book, added to the tree when the book is first opened.
    std::vector<std::vector<store::ChapterTotal>> m_bookChapters;
};

} // namespace fenn::shell
