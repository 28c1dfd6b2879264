#pragma once

#include "workspace/workspace_search.h"

#include <QTreeWidget>
#include <functional>

namespace fenn::shell {

// The matches of a search across chapters, grouped by series, book and chapter, each group with
// its count, each match as its line of context with the match in bold. At most kShownMatches
// lines are listed (a last line says how many more there are); the counts are always whole.
// Choosing a line (a click, or Return on it) asks for that match (`matchChosen`).
class SearchResultsView : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr std::size_t kShownMatches = 2000;

    explicit SearchResultsView(QWidget* parent = nullptr);

    // Shows `results`, which must outlive what is shown of them.
    void showResults(const workspace::SearchResults* results);

    // The lines shown, headings as "Name (count)" and matches as their context, in order and
    // indented two spaces a level.
    QStringList shownLines() const;
    // Chooses the `index`-th match line shown (from 0); false when there is none.
    bool chooseMatch(int index);

signals:
    void matchChosen(const fenn::workspace::ChapterPlace& place,
                     const fenn::workspace::FoundMatch& match);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(QTreeWidgetItem* item);
    const workspace::FoundMatch& matchOf(const QTreeWidgetItem& item) const;

    const workspace::SearchResults* m_results = nullptr;
};

} // namespace fenn::shell
