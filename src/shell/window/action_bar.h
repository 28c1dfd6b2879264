#pragma once

#include "shell/dialogs/modal_overlay.h"

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;

namespace fenn::shell {

// What each entry of the action bar runs.
struct ActionBarHandlers
{
    std::function<void()> onToggleBold, onToggleItalic, onInsertSceneBreak, onInsertHeading,
        onAlignLeft, onAlignCenter, onAlignRight, onAlignJustify, onFind, onFindAndReplace,
        onFindInWorkspace, onSave, onSaveAs, onImportManuscript, onToggleTypewriter,
        onRestoreChapter, onExportPdf, onToggleSidebar, onOpenSettings, onOpenStatistics;
};

// How well `query` matches `text`: its letters, case-insensitively, in order (not necessarily
// next to each other). Nothing when they do not all occur; higher is better, with runs of
// adjacent letters and letters at word starts counting most. An empty query matches everything.
std::optional<int> actionMatchScore(const QString& query, const QString& text);

// The searchable command list (Command+K): five groups of entries with icons and shortcut
// hints, filtered as the user types, best matches first; the arrow keys move the highlight and
// Enter chooses. Choosing closes the bar first (`dismissed`), then runs the entry. The bar's top
// stays where it is while the list shrinks and grows.
class ActionBar : public ModalOverlay
{
    Q_OBJECT
public:
    ActionBar(QWidget* window, ActionBarHandlers handlers);

    QLineEdit* searchField() const { return m_search; }
    // The labels of the entries shown now, in order (group headings left out).
    QStringList visibleEntries() const;
    // The shortcut hint of the shown entry with this label, in the platform's own words.
    QString hintOf(const QString& label) const;
    // Chooses the shown entry with this label; false when none is shown.
    bool choose(const QString& label);

signals:
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Each opening starts with an empty search.
    void showEvent(QShowEvent* event) override;

private:
    void filter();
    void moveHighlight(int step);
    void runRow(int row);

    ActionBarHandlers m_handlers;
    QLineEdit* m_search;
    QListWidget* m_list;
};

} // namespace fenn::shell
