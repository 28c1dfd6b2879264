#pragma once

#include "document/text_matcher.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fenn::editor {
class ChapterEditor;
class ChapterFind;
} // namespace fenn::editor

namespace fenn::shell {

// The find bar at the top of the page: a field that searches the chapter as the writer types,
// the options (match case, whole words, regular expression), "3 of 17" or the expression's
// error, previous and next; with Replace a second row holds the replacement, Replace and Replace
// All. Return and Shift+Return in the field go to the next and previous match, Return in the
// replacement replaces; Escape closes the bar and gives the keyboard back to the editor with the
// current match selected. It draws and forwards: the search is editor::ChapterFind's.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(editor::ChapterEditor& editor, QWidget* parent = nullptr);

    // Opens the bar, with the replace row when `replace`, and puts the keyboard in the search
    // field with its text selected; a selection of the editor within one paragraph becomes the
    // text searched for.
    void open(bool replace);
    void close();
    bool isOpen() const { return isVisible(); }
    bool replaceShown() const;

    // The next or previous match; with the bar closed, it opens on the last search first.
    void findNext();
    void findPrevious();
    void replace();
    void replaceAll();

    QLineEdit* searchField() const { return m_search; }
    QLineEdit* replaceField() const { return m_replace; }
    // "3 of 17", "17 matches", "No matches", "12 replaced", or the expression's error.
    QString status() const;
    editor::ChapterFind& find() const { return *m_find; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape on the bar's buttons closes it too.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shows the bar and its highlights, searching again for what the field holds.
    void reveal();
    document::SearchOptions options() const;
    void search();
    void updateStatus();
    void showStatus(const QString& text, bool error);

    editor::ChapterEditor& m_editor;
    editor::ChapterFind* m_find;
    QLineEdit* m_search;
    QLineEdit* m_replace;
    QPushButton* m_matchCase;
    QPushButton* m_wholeWords;
    QPushButton* m_expression;
    QPushButton* m_replaceOne;
    QPushButton* m_replaceAll;
    QLabel* m_status;
    QWidget* m_replaceRow;
    QString m_error; // the expression's error while the pattern is not a valid one
};

} // namespace fenn::shell
