/*
 * Shows a chapter comparison with its heading, counts and buttons, and reports the user's choices
 * as signals, changing no stored text itself. Both entry points set the mode and the wording, then
 * share one step that fills the document and keeps the list of change spans. The text cursor is
 * the sole record of where the user is: stepping selects a span, the cursor's signal refreshes the
 * position label and the arrow buttons, and nothing stores a current index. The spans are
 * positions in the document as written, so the two must be replaced together.
 */
#include "compare_view.h"

#include "history_time.h"
#include "shell/widgets/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace fenn::shell {
namespace {

// The compared text, read only. Copying takes the snapshot's text of the selection, not the
// mixture of both versions shown.
class ComparisonText : public QTextEdit
{
public:
    ComparisonText()
    {
        setObjectName("compareText");
        setReadOnly(true);
        // setReadOnly chooses interaction flags of its own, so this comes after it; the keyboard
        // flag lets the selection be made and extended without the mouse.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        setStyleSheet(QStringLiteral("QTextEdit#compareText { background: transparent; color: %1; "
                                     "selection-background-color: rgba(34, 211, 238, 0.35); "
                                     "selection-color: %1; }")
                          .arg(theme::css(theme::pageText)));
    }

protected:
    // Qt calls this for the standard copy and for dragging the selection out, and takes ownership
    // of the result. Only plain text is set, so the strike-outs and underlines do not travel
    // along.
    QMimeData* createMimeDataFromSelection() const override
    {
        const QTextCursor cursor = textCursor();
        auto* data = new QMimeData;
        data->setText(snapshotText(*document(), cursor.selectionStart(), cursor.selectionEnd()));
        return data;
    }
};

// The button has no parent yet; the layout it is added to gives it one. TabFocus keeps a click
// from taking the keyboard focus away from the text.
QPushButton* pageButton(const QString& text, const QString& accessibleName, const QString& tip)
{
    auto* button = new QPushButton(text);
    button->setObjectName("pageButton");
    button->setAccessibleName(accessibleName);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// Only the added count decides between "word" and "words": 1 and 0 give "1 word added, 0 removed".
QString comparisonSummary(std::int64_t added, std::int64_t removed, const QLocale& locale)
{
    return QStringLiteral("%1 %2 added, %3 removed")
        .arg(locale.toString(qint64(added)), added == 1 ? "word" : "words",
             locale.toString(qint64(removed)));
}

CompareView::CompareView(QWidget* parent)
    : QWidget(parent), m_title(new QLabel), m_summary(new QLabel), m_position(new QLabel),
      m_previous(pageButton(QStringLiteral("\u2191"), "Previous change", "Previous change")),
      m_next(pageButton(QStringLiteral("\u2193"), "Next change", "Next change")),
      m_copy(pageButton("Copy snapshot text", "Copy snapshot text",
                        "Copies the saved version's text of the selection, or all of it")),
      m_restore(pageButton("Restore", "Restore this version",
                           "Makes this version the chapter's text; the text now on the page is "
                           "kept as a saved version")),
      m_discard(pageButton("Discard", "Discard the recovered text",
                           "Lets the recovered text go; the chapter keeps its stored text")),
      m_text(new ComparisonText)
{
    setObjectName("compareView");
    m_title->setObjectName("compareTitle");
    m_summary->setObjectName("compareNote");
    m_position->setObjectName("compareNote");
    QPushButton* copy = m_copy;
    QPushButton* restore = m_restore;
    restore->setProperty("role", "primary");
    // An explicit hide outlasts the showing of the parent, so the button stays away until
    // showKeptText shows it.
    m_discard->hide();
    auto* close =
        pageButton(QStringLiteral("\u00D7"), "Back to the editor", "Back to the editor (Esc)");

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    auto* counts = new QHBoxLayout;
    counts->setSpacing(12);
    counts->addWidget(m_summary);
    counts->addWidget(m_position);
    counts->addStretch();
    texts->addLayout(counts);
    header->addLayout(texts, 1);
    for (QPushButton* button : {m_previous, m_next, copy, m_discard, restore, close})
        header->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(header);
    layout->addWidget(m_text, 1);

    connect(m_previous, &QPushButton::clicked, this, &CompareView::showPreviousChange);
    connect(m_next, &QPushButton::clicked, this, &CompareView::showNextChange);
    connect(copy, &QPushButton::clicked, this, &CompareView::copySnapshotText);
    // One button serves both modes, so the mode is read at the click rather than when connecting.
    // Recovered text has no snapshot id to send, hence the separate signal.
    connect(restore, &QPushButton::clicked, this, [this] {
        if (m_keptText)
            emit keptRestoreRequested();
        else
            emit restoreRequested(m_snapshotId);
    });
    connect(m_discard, &QPushButton::clicked, this, &CompareView::keptDiscardRequested);
    connect(close, &QPushButton::clicked, this, &CompareView::closeRequested);
    connect(m_text, &QTextEdit::cursorPositionChanged, this, &CompareView::updatePosition);
}

// Sets back whatever showKeptText changes (wrapping, wording, the Discard button), so the same
// view can go from one mode to the other in either order.
void CompareView::showComparison(const workspace::HistoryEntry& entry,
                                 const document::ChapterComparison& comparison,
                                 const editor::SurfaceMetrics& metrics, const QDateTime& now)
{
    const QLocale locale = QLocale::system();
    m_snapshotId = entry.id;
    m_keptText = false;
    m_title->setWordWrap(false);
    QString title = QStringLiteral("Saved version \u00B7 %1")
                        .arg(relativeSnapshotTime(parseSavedAt(entry.savedAt), now, locale));
    // The label is appended after arg() has run, so a percent sign in it is not taken for a
    // placeholder.
    if (!entry.label.empty())
        title += QStringLiteral(" \u00B7 ") + QString::fromStdString(entry.label);
    m_title->setText(title);
    // The accessible names and tips differ between the modes and are set again here. Restore's
    // visible text is the same in both, so only the copy button needs setText below.
    for (auto [button, text, tip] :
         {std::tuple{m_copy, "Copy snapshot text",
                     "Copies the saved version's text of the selection, or all of it"},
          std::tuple{m_restore, "Restore this version",
                     "Makes this version the chapter's text; the text now on the page is kept "
                     "as a saved version"}}) {
        button->setAccessibleName(text);
        button->setToolTip(tip);
    }
    m_copy->setText("Copy snapshot text");
    m_discard->hide();
    showChanges(comparison, metrics);
}

void CompareView::showKeptText(const QString& title, const document::ChapterComparison& comparison,
                               const editor::SurfaceMetrics& metrics)
{
    // There is no saved version behind this text, so the id of an earlier comparison is cleared;
    // m_keptText tells the modes apart.
    m_snapshotId = 0;
    m_keptText = true;
    // The sentence is the news: it wraps rather than being cut short by the buttons.
    m_title->setWordWrap(true);
    m_title->setText(title);
    m_copy->setText("Copy recovered text");
    m_copy->setAccessibleName("Copy recovered text");
    m_copy->setToolTip("Copies the recovered text of the selection, or all of it");
    m_restore->setAccessibleName("Restore the recovered text");
    m_restore->setToolTip("Makes the recovered text the chapter's text; the stored text is kept "
                          "as a saved version");
    m_discard->show();
    showChanges(comparison, metrics);
}

void CompareView::showChanges(const document::ChapterComparison& comparison,
                              const editor::SurfaceMetrics& metrics)
{
    m_summary->setText(
        comparisonSummary(comparison.wordsAdded, comparison.wordsRemoved, QLocale::system()));
    // Rewriting the document can move the cursor and so run updatePosition while m_changes still
    // holds the old spans. The call at the end puts the label and buttons right, and is also
    // needed when the cursor was at the start already and moveCursor signals nothing.
    m_changes = writeComparison(comparison, *m_text->document(), metrics);
    m_text->moveCursor(QTextCursor::Start);
    updatePosition();
}

QString CompareView::title() const
{
    return m_title->text();
}

QString CompareView::summary() const
{
    return m_summary->text();
}

QString CompareView::position() const
{
    return m_position->text();
}

// Searching from the selection's end steps past the change now selected. With spans 0 to 8 and 20
// to 25, a caret at 0 finds the first, and once that is selected the search from 8 finds the
// second. A caret inside a span skips to the one after it.
std::optional<std::size_t> CompareView::nextChange() const
{
    const int after = m_text->textCursor().selectionEnd();
    const auto found = std::ranges::find_if(
        m_changes, [after](const ChangeSpan& change) { return change.begin >= after; });
    if (found == m_changes.end())
        return std::nullopt;
    return std::size_t(found - m_changes.begin());
}

// Walks backwards for the last change that begins before the selection. A caret inside a change
// thus finds that same change, going to its start first, while a selected change is passed over
// because its begin is not less than itself.
std::optional<std::size_t> CompareView::previousChange() const
{
    const int before = m_text->textCursor().selectionStart();
    const auto found =
        std::ranges::find_if(m_changes.rbegin(), m_changes.rend(),
                             [before](const ChangeSpan& change) { return change.begin < before; });
    if (found == m_changes.rend())
        return std::nullopt;
    // Turns the reverse iterator into a forward index: with two changes and a match on the last,
    // rend - found is 2 and the index 1.
    return std::size_t(m_changes.rend() - found - 1);
}

// Does nothing past the last change; there is no wrapping round to the first.
void CompareView::showNextChange()
{
    if (const auto index = nextChange())
        selectChange(*index);
}

void CompareView::showPreviousChange()
{
    if (const auto index = previousChange())
        selectChange(*index);
}

// The index must come from the present m_changes. The anchor goes to the span's begin and the
// caret to its end, so the selection equals the span exactly, which updatePosition needs to
// recognise it. Setting the cursor triggers that update through the signal.
void CompareView::selectChange(std::size_t index)
{
    QTextCursor cursor = m_text->textCursor();
    cursor.setPosition(m_changes[index].begin);
    cursor.setPosition(m_changes[index].end, QTextCursor::KeepAnchor);
    m_text->setTextCursor(cursor);
    m_text->ensureCursorVisible();
    m_text->setFocus();
}

void CompareView::updatePosition()
{
    m_previous->setEnabled(previousChange().has_value());
    m_next->setEnabled(nextChange().has_value());
    const QTextCursor cursor = m_text->textCursor();
    // Only a selection matching a span at both ends counts as being on a change. A caret or a
    // hand-made selection inside one shows the total instead, for example "3 changes" rather than
    // "change 2 of 3".
    const auto current =
        std::ranges::find(m_changes, ChangeSpan{cursor.selectionStart(), cursor.selectionEnd()});
    const QLocale locale = QLocale::system();
    if (current != m_changes.end())
        m_position->setText(QStringLiteral("change %1 of %2")
                                .arg(locale.toString(qint64(current - m_changes.begin() + 1)),
                                     locale.toString(qint64(m_changes.size()))));
    else
        m_position->setText(
            m_changes.size() == 1
                ? QStringLiteral("1 change")
                : QStringLiteral("%1 changes").arg(locale.toString(qint64(m_changes.size()))));
}

void CompareView::copySnapshotText()
{
    const QTextCursor cursor = m_text->textCursor();
    const QTextDocument& document = *m_text->document();
    // Unlike the standard copy, this takes the whole version when nothing is selected.
    // characterCount includes the last block's separator, so the range reaches past the final
    // character of the text.
    QApplication::clipboard()->setText(
        cursor.hasSelection()
            ? snapshotText(document, cursor.selectionStart(), cursor.selectionEnd())
            : snapshotText(document, 0, document.characterCount()));
}

// Keys come here when the focused child leaves them unhandled. Those other than Escape go on to
// QWidget, which lets them pass to the parent.
void CompareView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace fenn::shell
