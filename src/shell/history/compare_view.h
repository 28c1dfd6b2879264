#pragma once

#include "compare_document.h"
#include "workspace/chapter_history.h"

#include <QDateTime>
#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTextEdit;

namespace fenn::shell {

// "312 words added, 45 removed", the counts with the locale's thousands separators.
QString comparisonSummary(std::int64_t added, std::int64_t removed, const QLocale& locale);

// A saved version of the chapter compared with its current text, in the page area in place of
// the editor: the version's text with the changes marked word by word, the count of words added
// and removed, previous and next change, Restore, and "Copy snapshot text" for taking a passage
// back by hand. Escape or the close button asks to return to the editor.
class CompareView : public QWidget
{
    Q_OBJECT
public:
    explicit CompareView(QWidget* parent = nullptr);

    // `now` dates the version ("3h ago").
    void showComparison(const workspace::HistoryEntry& entry,
                        const document::ChapterComparison& comparison,
                        const editor::SurfaceMetrics& metrics, const QDateTime& now);
    // Text of the chapter that could not be saved, found again, compared with its stored text:
    // `title` says so. Restore asks for keptRestoreRequested, Discard (shown only here) for
    // keptDiscardRequested.
    void showKeptText(const QString& title, const document::ChapterComparison& comparison,
                      const editor::SurfaceMetrics& metrics);
    bool showsKeptText() const { return m_keptText; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* discardButton() const { return m_discard; }

    std::int64_t snapshotId() const { return m_snapshotId; }
    QString title() const;
    QString summary() const;
    QString position() const;
    QTextEdit* textView() const { return m_text; }
    const std::vector<ChangeSpan>& changes() const { return m_changes; }

    // Select the next change after the selection (or caret), or the last one before it, and
    // scroll it into view.
    void showNextChange();
    void showPreviousChange();
    // The snapshot's text of the selection, or of the whole version when nothing is selected, to
    // the clipboard as plain text.
    void copySnapshotText();

signals:
    void restoreRequested(std::int64_t snapshotId);
    void keptRestoreRequested();
    void keptDiscardRequested();
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<std::size_t> nextChange() const;
    std::optional<std::size_t> previousChange() const;
    void selectChange(std::size_t index);
    void updatePosition();
    void showChanges(const document::ChapterComparison& comparison,
                     const editor::SurfaceMetrics& metrics);

    QLabel* m_title;
    QLabel* m_summary;
    QLabel* m_position;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_copy;
    QPushButton* m_restore;
    QPushButton* m_discard;
    QTextEdit* m_text;
    std::int64_t m_snapshotId = 0;
    bool m_keptText = false;
    std::vector<ChangeSpan> m_changes;
};

} // namespace fenn::shell
