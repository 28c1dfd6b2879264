/*
 * Turns what the writer types and clicks in the bar into calls on ChapterFind, and the finder's
 * state back into a status text. A change of the search text or of an option runs search, which
 * sets the query; search itself and the finder's changed signal both lead to updateStatus.
 * Searches are skipped while the bar is hidden, so whatever opens it must show it before
 * searching. m_error holds the refusal of the last query between status updates.
 */
#include "find_bar.h"

#include "editor/chapter_editor.h"
#include "editor/chapter_find.h"
#include "shell/widgets/theme.h"
#include "shell/window/outcome_text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QVBoxLayout>

namespace fenn::shell {
namespace {

// The longest selection that becomes the text searched for when the bar opens.
constexpr int kLongestSeed = 200;

QPushButton* barButton(const QString& text, const QString& name, bool checkable = false)
{
    auto* button = new QPushButton(text);
    button->setObjectName("pageButton");
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCheckable(checkable);
    button->setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a click does not take the focus, so the keyboard stays in the
    // field while the writer clicks through matches.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLineEdit* barField(const QString& placeholder)
{
    auto* field = new QLineEdit;
    field->setObjectName("findField");
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    field->setClearButtonEnabled(true);
    return field;
}

} // namespace

FindBar::FindBar(editor::ChapterEditor& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor),
      m_find(new editor::ChapterFind(editor, theme::findMatchWash, theme::findCurrentWash)),
      m_search(barField("Find in chapter")), m_replace(barField("Replace with")),
      m_matchCase(barButton("Aa", "Match case", true)),
      m_wholeWords(barButton("\u201Cab\u201D", "Whole words", true)),
      m_expression(barButton(".*", "Regular expression", true)),
      m_replaceOne(barButton("Replace", "Replace")),
      m_replaceAll(barButton("Replace All", "Replace all")), m_status(new QLabel),
      m_replaceRow(new QWidget)
{
    setObjectName("findBar");
    m_status->setObjectName("findStatus");
    auto* previous = barButton("\u2191", "Previous match (Shift+Return)");
    auto* next = barButton("\u2193", "Next match (Return)");
    auto* done = barButton("\u00D7", "Close (Esc)");

    auto* findRow = new QHBoxLayout;
    findRow->setSpacing(6);
    findRow->addWidget(m_search, 1);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_matchCase, m_wholeWords, m_expression,
                                                           m_status, previous, next, done})
        findRow->addWidget(widget);
    auto* replaceRow = new QHBoxLayout(m_replaceRow);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->setSpacing(6);
    replaceRow->addWidget(m_replace, 1);
    replaceRow->addWidget(m_replaceOne);
    replaceRow->addWidget(m_replaceAll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(findRow);
    layout->addWidget(m_replaceRow);

    // textChanged also fires for setText, which is how the text that open puts in the field gets
    // searched for.
    connect(m_search, &QLineEdit::textChanged, this, &FindBar::search);
    for (QPushButton* option : {m_matchCase, m_wholeWords, m_expression})
        connect(option, &QPushButton::toggled, this, &FindBar::search);
    connect(previous, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(next, &QPushButton::clicked, this, &FindBar::findNext);
    connect(done, &QPushButton::clicked, this, &FindBar::close);
    connect(m_replaceOne, &QPushButton::clicked, this, &FindBar::replace);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindBar::replaceAll);
    connect(m_find, &editor::ChapterFind::changed, this, &FindBar::updateStatus);
    // The filter sees Return and Escape before the fields do.
    m_search->installEventFilter(this);
    m_replace->installEventFilter(this);
    m_replaceRow->hide();
    hide();
}

bool FindBar::replaceShown() const
{
    return isVisible() && m_replaceRow->isVisible();
}

QString FindBar::status() const
{
    return m_status->text();
}

document::SearchOptions FindBar::options() const
{
    return {m_matchCase->isChecked(), m_wholeWords->isChecked(), m_expression->isChecked()};
}

void FindBar::reveal()
{
    // A bar already on screen keeps its query and its current match. For a hidden one, show has to
    // come before search, which returns at once while the bar is not visible.
    if (isVisible())
        return;
    show();
    m_find->show();
    search();
}

void FindBar::open(bool replace)
{
    // What the writer selected, before a search moves the selection.
    const QTextCursor selection = m_editor.textCursor();
    const QTextDocument& document = *selection.document();
    const QString selected = selection.selectedText();
    // Text equal to the field's is not a seed: setText would emit no textChanged and so start no
    // search. With "fox" selected and "fox" in the field, reveal runs the search instead.
    const bool seed = !selected.isEmpty() && selected.size() <= kLongestSeed &&
                      document.findBlock(selection.selectionStart()) ==
                          document.findBlock(selection.selectionEnd()) &&
                      selected != m_search->text();
    // Asking for plain find while the bar is open keeps a replace row that is already there; only
    // opening from closed hides it.
    if (replace)
        m_replaceRow->show();
    else if (!isVisible())
        m_replaceRow->hide();
    if (seed) {
        // The bar is shown first so that the search set off by setText is not skipped. Going
        // through reveal would first search for the old text.
        show();
        m_find->show();
        m_search->setText(selected);
    } else {
        reveal();
    }
    m_search->setFocus();
    m_search->selectAll();
}

void FindBar::close()
{
    // The search text stays in the field, so findNext can later reopen the bar on it.
    hide();
    m_find->hide();
    m_editor.setFocus();
}

void FindBar::search()
{
    if (!isVisible())
        return;
    // A refused query leaves its message in m_error, which comes before any count in updateStatus;
    // a query that is accepted empties it.
    const VoidResult searched = m_find->setQuery(m_search->text(), options());
    // The engine giving up is the finder's to follow as the text changes (updateStatus).
    m_error = searched || m_find->failure() ? QString() : searchFailureText(searched.error());
    updateStatus();
}

void FindBar::findNext()
{
    if (!isVisible()) {
        // Opening searches from the caret, which shows the next match already.
        if (m_search->text().isEmpty())
            open(false);
        else
            reveal();
        return;
    }
    m_find->next();
}

void FindBar::findPrevious()
{
    // Unlike findNext, this steps on even after opening. With matches at 10 and 50 and the caret
    // at 30, opening shows the one at 50 and the step back reaches the one at 10.
    reveal();
    m_find->previous();
}

void FindBar::replace()
{
    m_find->replaceCurrent(m_replace->text());
}

void FindBar::replaceAll()
{
    const std::size_t replaced = m_find->replaceAll(m_replace->text());
    // Written once the finder is done, so the count takes the place of any status its changed
    // signal set meanwhile. When nothing was replaced the status stays as it is.
    if (replaced > 0)
        showStatus(
            QStringLiteral("%1 replaced").arg(QLocale::system().toString(qulonglong(replaced))),
            false);
}

void FindBar::updateStatus()
{
    const std::size_t count = m_find->matchCount();
    // Checked before the early returns below, so the buttons are right in the error cases too.
    const bool editable = count > 0 && !m_editor.isReadOnly();
    m_replaceOne->setEnabled(editable);
    m_replaceAll->setEnabled(editable);
    if (!m_error.isEmpty()) {
        showStatus(m_error, true);
        return;
    }
    // The text changed since the query was set, and the engine gave up on it.
    if (const auto& failure = m_find->failure()) {
        showStatus(searchFailureText(*failure), true);
        return;
    }
    if (m_search->text().isEmpty()) {
        showStatus({}, false);
        return;
    }
    // currentIndex counts from 0, so index 2 among 17 matches reads "3 of 17". Without a current
    // match only the total is shown.
    const QLocale locale = QLocale::system();
    if (count == 0)
        showStatus(QStringLiteral("No matches"), false);
    else if (const auto current = m_find->currentIndex())
        showStatus(
            QStringLiteral("%1 of %2")
                .arg(locale.toString(qulonglong(*current + 1)), locale.toString(qulonglong(count))),
            false);
    else
        showStatus(count == 1
                       ? QStringLiteral("1 match")
                       : QStringLiteral("%1 matches").arg(locale.toString(qulonglong(count))),
                   false);
}

void FindBar::showStatus(const QString& text, bool error)
{
    m_status->setText(text);
    // Qt does not restyle a widget when a dynamic property changes, hence the unpolish and polish.
    // A property never set reads as false, so a first plain status needs neither.
    if (m_status->property("error").toBool() != error) {
        m_status->setProperty("error", error);
        m_status->style()->unpolish(m_status);
        m_status->style()->polish(m_status);
    }
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the key from the field. In the replacement field Return replaces
    // whether or not Shift is held; the modifier counts only in the search field.
    if ((watched == m_search || watched == m_replace) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_replace)
                replace();
            else if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace fenn::shell
