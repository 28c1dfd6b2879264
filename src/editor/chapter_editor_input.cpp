// The editor's keys, input-method text and clipboard: everything here reaches the document through
// runChange, so that each change is grouped into undo steps and a failing change is taken back.
#include "editor/chapter_editor.h"
#include "editor/clipboard_export.h"
#include "editor/editing_commands.h"
#include "editor/format_report.h"
#include "editor/paste_import.h"
#include "editor/surface_style.h"
#include "editor/text_input_commands.h"

#include <QAbstractUndoItem>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace fenn::editor {

using namespace fenn::document;

namespace {

// Rides in the undo step of a change that moved text, so that undoing or redoing the step moves
// its words back or again rather than counting them as written or deleted.
class MovedWordsStep : public QAbstractUndoItem
{
public:
    MovedWordsStep(ChapterSession& session, int words) : m_session(session), m_words(words) {}
    void undo() override { m_session.moveWords(-m_words); }
    void redo() override { m_session.moveWords(m_words); }

private:
    ChapterSession& m_session;
    int m_words;
};

} // namespace

void ChapterEditor::moveText(const std::function<void()>& change)
{
    // Inner calls (a paste inside the handling of its key) are part of the outer change, which
    // is counted once its edit block has ended and the count is up to date.
    if (m_movingText) {
        change();
        return;
    }
    m_movingText = true;
    const int before = m_session.wordCount();
    change();
    m_movingText = false;
    const int moved = m_session.wordCount() - before;
    if (moved == 0)
        return;
    m_session.moveWords(moved);
    QTextCursor step(document());
    step.joinPreviousEditBlock();
    document()->appendUndoItem(new MovedWordsStep(m_session, moved));
    step.endEditBlock();
}

void ChapterEditor::cut()
{
    moveText([this] { QTextEdit::cut(); });
}

void ChapterEditor::dropEvent(QDropEvent* event)
{
    // A drop within the page removes the dragged text and inserts it, in one step.
    moveText([&] { QTextEdit::dropEvent(event); });
}

void ChapterEditor::mouseMoveEvent(QMouseEvent* event)
{
    moveText([&] { QTextEdit::mouseMoveEvent(event); });
}

void ChapterEditor::runChange(UndoGrouping::ChangeKind kind,
                              const std::function<void(QTextCursor&)>& change)
{
    QTextCursor cursor = textCursor();
    const int before = cursor.position();
    const int anchor = cursor.anchor();
    if (!m_undo.run(kind, cursor, [&] { change(cursor); })) {
        // Nothing changed, or the change was taken back: the caret stays where it was unless the
        // command only moved it.
        if (cursor.position() != before || cursor.anchor() != anchor)
            setTextCursor(cursor);
        return;
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool ChapterEditor::event(QEvent* event)
{
    // The editor's own keys win over window shortcuts while it has focus.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (keyAction(key->key(), key->modifiers()) != KeyAction::None) {
            event->accept();
            return true;
        }
    }
    return QTextEdit::event(event);
}

UndoGrouping::ChangeKind ChapterEditor::typingKind(const QKeyEvent& event) const
{
    const QString text = event.text();
    const bool oneCharacter = text.size() == 1 && text[0].isPrint() &&
                              !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    return oneCharacter && !textCursor().hasSelection() ? UndoGrouping::ChangeKind::InsertChar
                                                        : UndoGrouping::ChangeKind::Other;
}

void ChapterEditor::keyPressEvent(QKeyEvent* event)
{
    const KeyAction action = keyAction(event->key(), event->modifiers());
    if (action == KeyAction::None || isReadOnly()) {
        if (isReadOnly()) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        // Caret movement is no change and joins nothing; typing, cut and paste are changes.
        const bool mayChange = !event->text().isEmpty() || event->matches(QKeySequence::Paste) ||
                               event->matches(QKeySequence::Cut);
        if (!mayChange) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        const UndoGrouping::ChangeKind kind = typingKind(*event);
        if (kind == UndoGrouping::ChangeKind::InsertChar) {
            // A typed character goes in through a cursor of our own and the caret is shown
            // after the undo step closes: the widget would measure the caret inside the step,
            // before the paragraph is laid out again, shaping its line once more per key.
            event->accept();
            runChange(kind, [&](QTextCursor& cursor) { cursor.insertText(event->text()); });
            return;
        }
        // The widget's own keys move its own caret.
        const auto change = [&] {
            m_undo.run(kind, textCursor(), [&] { QTextEdit::keyPressEvent(event); });
        };
        if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))
            moveText(change);
        else
            change();
        return;
    }
    event->accept();
    runKeyAction(action);
}

void ChapterEditor::runKeyAction(KeyAction action)
{
    using Kind = UndoGrouping::ChangeKind;
    const SurfaceMetrics metrics = surfaceMetrics(m_settings.settings());
    const auto deletion = [&](Deletion what) {
        const QTextCursor cursor = textCursor();
        const bool oneChar =
            !cursor.hasSelection() && ((what == Deletion::PreviousChar && !cursor.atBlockStart()) ||
                                       (what == Deletion::NextChar && !cursor.atBlockEnd()));
        runChange(oneChar ? Kind::DeleteChar : Kind::Other,
                  [&](QTextCursor& c) { deleteText(c, what, metrics); });
    };
    switch (action) {
    case KeyAction::None:
        return;
    case KeyAction::ToggleBold:
        toggleFormat(kBold);
        return;
    case KeyAction::ToggleItalic:
        toggleFormat(kItalic);
        return;
    case KeyAction::ToggleUnderline:
        toggleFormat(kUnderline);
        return;
    case KeyAction::InsertSceneBreak:
        insertSceneBreak();
        return;
    case KeyAction::InsertHeading:
        insertHeading();
        return;
    case KeyAction::NewBlock: {
        const int bits = currentFormat();
        runChange(Kind::Other, [&](QTextCursor& c) { insertNewBlock(c, bits, metrics); });
        return;
    }
    case KeyAction::LineBreak:
    case KeyAction::LineBreakBefore:
        runChange(Kind::Other,
                  [&](QTextCursor& c) { insertLineBreak(c, action == KeyAction::LineBreak); });
        return;
    case KeyAction::Tab: {
        const int bits = currentFormat();
        runChange(Kind::Other, [&](QTextCursor& c) { insertTabLeaf(c, bits); });
        return;
    }
    case KeyAction::DeletePreviousChar:
        deletion(Deletion::PreviousChar);
        return;
    case KeyAction::DeleteNextChar:
        deletion(Deletion::NextChar);
        return;
    case KeyAction::DeletePreviousWord:
        deletion(Deletion::PreviousWord);
        return;
    case KeyAction::DeleteNextWord:
        deletion(Deletion::NextWord);
        return;
    case KeyAction::DeleteToLineStart:
        deletion(Deletion::ToLineStart);
        return;
    case KeyAction::DeleteToLineEnd:
        deletion(Deletion::ToLineEnd);
        return;
    case KeyAction::SelectAll:
        selectAll();
        return;
    case KeyAction::LeaveEditor:
        if (m_hasSelection)
            clearFocus();
        return;
    case KeyAction::Undo:
        undo();
        m_undo.reset();
        return;
    case KeyAction::Redo:
        redo();
        m_undo.reset();
        return;
    }
}

void ChapterEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text becomes a change only when the composition ends and its text is committed.
    if (event->commitString().isEmpty() || isReadOnly()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    const bool oneCharacter = event->commitString().size() == 1 &&
                              event->replacementLength() == 0 && !textCursor().hasSelection();
    m_undo.run(oneCharacter ? UndoGrouping::ChangeKind::InsertChar
                            : UndoGrouping::ChangeKind::Other,
               textCursor(), [&] { QTextEdit::inputMethodEvent(event); });
}

QMimeData* ChapterEditor::createMimeDataFromSelection() const
{
    return clipboardData(textCursor()).release();
}

bool ChapterEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(QString::fromLatin1(kFragmentMimeType)) || source->hasHtml() ||
           source->hasText() || source->hasUrls();
}

void ChapterEditor::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
        return;
    const std::optional<PasteSource> pasted = pasteSource(*source);
    if (!pasted)
        return;
    const SurfaceMetrics metrics = surfaceMetrics(m_settings.settings());
    const int bits = currentFormat();
    moveText([&] {
        runChange(UndoGrouping::ChangeKind::Other, [&](QTextCursor& cursor) {
            if (pasted->content)
                insertContent(cursor, *pasted->content, metrics);
            else
                fenn::editor::insertPlainText(cursor, pasted->plainText, bits, metrics);
        });
    });
}

} // namespace fenn::editor
