/*
 * Searches the chapter open in a ChapterEditor for a pattern, highlights the matches on the
 * visible part of the page, steps through them and replaces them. setQuery builds the matcher, and
 * findAll turns its hits into a list of document positions in ascending order, which the binary
 * searches behind stepping and highlighting rely on. Edits only mark that list stale; a timer
 * refreshes it while the search is shown, otherwise the next show, step or replacement does. Which
 * match is current is not stored but read from the editor's selection, so moving the caret changes
 * it.
 */
#include "editor/chapter_find.h"

#include "editor/chapter_editor.h"
#include "editor/text_properties.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace fenn::editor {
namespace {

// Characters QTextCursor::insertText would make a paragraph end: in a replacement they are line
// breaks, as the rest of the paragraph's breaks are.
QString withLineBreaks(QString text)
{
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            c = QChar(kLineBreakChar);
    return text;
}

} // namespace

// The editor is the QObject parent, so it deletes this search along with itself.
ChapterFind::ChapterFind(ChapterEditor& editor, QColor matchColour, QColor currentColour)
    : QObject(&editor), m_editor(editor), m_matchColour(matchColour), m_currentColour(currentColour)
{
    // Edits come in bursts (a paste, typing); the matches are found again once after them, and
    // only while the search is shown: a hidden one waits until it is used again.
    m_refresh.setSingleShot(true);
    // With an interval of 0 the timer fires once control is back in the event loop, and each
    // further start() before that only restarts it, so a burst of edits costs one search.
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &ChapterFind::refreshNow);
    connect(editor.document(), &QTextDocument::contentsChanged, this, &ChapterFind::followChange);
    // A position in the previous chapter means nothing in the new one, so the search begins at its
    // top.
    connect(&editor.session(), &ChapterSession::loaded, this, [this] {
        m_origin = 0;
        followChange();
    });
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ChapterFind::updateHighlights);
    connect(&editor, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!m_shown)
            return;
        updateHighlights();
        emit changed();
    });
    editor.viewport()->installEventFilter(this);
}

void ChapterFind::show()
{
    m_shown = true;
    // The origin stays put while the pattern is typed. With the caret at 40, "a" may select a
    // match at 50, yet "ab" is searched from 40 again and not from 50.
    m_origin = m_editor.textCursor().selectionStart();
    if (m_stale)
        refreshNow();
    else
        updateHighlights();
}

void ChapterFind::followChange()
{
    if (!m_matcher)
        return;
    m_stale = true;
    if (m_shown)
        m_refresh.start();
}

void ChapterFind::hide()
{
    m_shown = false;
    updateHighlights();
}

// Fails when the pattern is rejected or when matching breaks off in some paragraph; in both cases
// the match list is left empty. An empty pattern drops the matcher and so ends the search.
VoidResult ChapterFind::setQuery(const QString& pattern, document::SearchOptions options)
{
    auto matcher = document::TextMatcher::create(pattern, options);
    VoidResult outcome;
    if (matcher && !pattern.isEmpty())
        m_matcher = std::move(*matcher);
    else
        m_matcher.reset();
    if (!matcher)
        outcome = fail(std::move(matcher.error()));
    findAll();
    if (outcome && m_failure)
        outcome = fail(*m_failure);
    if (!selectFrom(m_origin)) {
        // Nothing found: the caret goes back to where the search began.
        QTextCursor caret = m_editor.textCursor();
        // characterCount() includes the final paragraph separator, so the last valid caret
        // position is one less. The origin can lie beyond it when the text has become shorter
        // since.
        caret.setPosition(std::min(m_origin, m_editor.document()->characterCount() - 1));
        m_editor.setTextCursor(caret);
    }
    updateHighlights();
    emit changed();
    return outcome;
}

void ChapterFind::findAll()
{
    m_stale = false;
    m_matches.clear();
    m_failure.reset();
    if (!m_matcher)
        return;
    const QTextDocument& document = *m_editor.document();
    // Each paragraph is searched on its own, so no match spans two. A hit at offset 5 of a
    // paragraph starting at 120 is stored as 125.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const auto found = m_matcher->matchesIn(block.text());
        if (!found) {
            // Matches before the failure would be a partial answer shown as a whole one.
            m_matches.clear();
            m_failure = found.error();
            return;
        }
        for (const document::TextRange& range : *found)
            m_matches.push_back({block.position() + int(range.begin), int(range.length)});
    }
}

void ChapterFind::refreshNow()
{
    m_refresh.stop();
    findAll();
    updateHighlights();
    emit changed();
}

// Both ends of the selection must fit the match; a bare caret at its start or a selection of part
// of it gives nullopt.
std::optional<std::size_t> ChapterFind::currentIndex() const
{
    const QTextCursor cursor = m_editor.textCursor();
    const auto found =
        std::ranges::lower_bound(m_matches, cursor.selectionStart(), {}, &Match::begin);
    if (found == m_matches.end() || found->begin != cursor.selectionStart() ||
        found->begin + found->length != cursor.selectionEnd())
        return std::nullopt;
    return std::size_t(found - m_matches.begin());
}

// Callers pass an index below the size of the list. The caret ends up behind the match, with the
// anchor at its start.
void ChapterFind::select(std::size_t index)
{
    QTextCursor cursor = m_editor.textCursor();
    cursor.setPosition(m_matches[index].begin);
    cursor.setPosition(m_matches[index].begin + m_matches[index].length, QTextCursor::KeepAnchor);
    m_editor.setTextCursor(cursor);
    m_editor.ensureCursorVisible();
}

// Takes the first match starting at or after the position and wraps to the top. With matches at
// 10, 50 and 90, 60 leads to 90 and 95 leads to 10.
bool ChapterFind::selectFrom(int from)
{
    if (m_matches.empty())
        return false;
    const auto found = std::ranges::lower_bound(m_matches, from, {}, &Match::begin);
    select(found == m_matches.end() ? 0 : std::size_t(found - m_matches.begin()));
    return true;
}

bool ChapterFind::next()
{
    if (m_stale)
        refreshNow();
    return selectFrom(m_editor.textCursor().selectionEnd());
}

bool ChapterFind::previous()
{
    if (m_stale)
        refreshNow();
    // Without this check, size() - 1 below would wrap around to a huge index.
    if (m_matches.empty())
        return false;
    const int before = m_editor.textCursor().selectionStart();
    const auto found = std::ranges::lower_bound(m_matches, before, {}, &Match::begin);
    // The search gives the first match at or after the selection, so the one wanted is just before
    // it. With matches at 10, 50 and 90, a selection starting at 50 leads to 10, and one starting
    // at 10 wraps to 90.
    select(found == m_matches.begin() ? m_matches.size() - 1
                                      : std::size_t(found - m_matches.begin()) - 1);
    return true;
}

void ChapterFind::replace(const Match& match, const QString& replacement)
{
    QTextDocument& document = *m_editor.document();
    const QTextBlock block = document.findBlock(match.begin);
    // The matcher gets the whole paragraph and the range relative to it, as in findAll, not the
    // bare matched text.
    const QString text = withLineBreaks(m_matcher->replacementFor(
        block.text(), {match.begin - block.position(), match.length}, replacement));
    QTextCursor cursor(&document);
    // The format of the first character replaced; a character of a text leaf that only stands
    // for a tab or a break keeps its leaf's format, not its own code point.
    cursor.setPosition(match.begin + 1);
    // charFormat() describes the character before the cursor, hence the position one past the
    // start.
    QTextCharFormat format = cursor.charFormat();
    format.clearProperty(textprop::LiteralChar);
    cursor.setPosition(match.begin);
    cursor.setPosition(match.begin + match.length, QTextCursor::KeepAnchor);
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(text, format);
}

bool ChapterFind::replaceCurrent(const QString& replacement)
{
    if (m_stale)
        refreshNow();
    const auto current = currentIndex();
    // Unless a match is selected exactly, this call only moves to the next one, so a first call
    // can select and a second replace.
    if (!current || m_editor.isReadOnly()) {
        next();
        return false;
    }
    const Match match = m_matches[*current];
    m_editor.undoGrouping().run(UndoGrouping::ChangeKind::Other, m_editor.textCursor(),
                                [&] { replace(match, replacement); });
    findAll();
    // The edit has carried the editor's caret behind the new text. Replacing "a" at 10 with "aa"
    // goes on from 12, so the replacement is not matched again while a later match remains.
    const int after = m_editor.textCursor().position();
    if (!selectFrom(after)) {
        QTextCursor caret = m_editor.textCursor();
        caret.setPosition(after);
        m_editor.setTextCursor(caret);
    }
    updateHighlights();
    emit changed();
    return true;
}

std::size_t ChapterFind::replaceAll(const QString& replacement)
{
    if (m_stale)
        refreshNow();
    if (m_matches.empty() || m_editor.isReadOnly())
        return 0;
    // The copy also keeps the count to return, since refreshNow rebuilds m_matches.
    const std::vector<Match> matches = m_matches;
    // During the edits the stored positions no longer fit the text, so updateHighlights paints
    // nothing until the flag is cleared, which must happen before refreshNow.
    m_replacing = true;
    // From the last to the first, so that the positions of those still to come hold.
    m_editor.undoGrouping().run(UndoGrouping::ChangeKind::Other, m_editor.textCursor(), [&] {
        // If a match at 50 grows by two characters, one at 10 stays where it is; the other way
        // round, 50 would have become 52.
        for (auto match = matches.rbegin(); match != matches.rend(); ++match)
            replace(*match, replacement);
    });
    m_replacing = false;
    refreshNow();
    return matches.size();
}

void ChapterFind::selectInParagraph(std::size_t paragraph, document::TextRange range)
{
    QTextBlock block = m_editor.document()->findBlockByNumber(int(paragraph));
    // A paragraph number past the end falls back to the last paragraph.
    if (!block.isValid())
        block = m_editor.document()->lastBlock();
    // length() counts the paragraph separator, so "Hello" has length 6 and last is 5. A range from
    // 3 to 13 is cut to 3 to 5, and an empty paragraph gives a caret at its start.
    const int last = block.length() - 1;
    const int begin = std::clamp(int(range.begin), 0, last);
    QTextCursor cursor = m_editor.textCursor();
    cursor.setPosition(block.position() + begin);
    cursor.setPosition(block.position() + std::clamp(int(range.end()), begin, last),
                       QTextCursor::KeepAnchor);
    m_editor.setTextCursor(cursor);
    m_editor.ensureCursorVisible();
}

void ChapterFind::updateHighlights()
{
    if (m_replacing)
        return;
    QList<QTextEdit::ExtraSelection> highlights;
    if (m_shown && !m_matches.empty()) {
        const QRect page = m_editor.viewport()->rect();
        const int first = m_editor.cursorForPosition(page.topLeft()).position();
        const int last = m_editor.cursorForPosition(page.bottomRight()).position();
        const QTextCursor selection = m_editor.textCursor();
        // Compares the ends of matches, so one that starts above the page and reaches into it is
        // kept: with the page starting at 100, a match from 95 to 105 is still highlighted.
        auto match = std::ranges::lower_bound(m_matches, first, {},
                                              [](const Match& m) { return m.begin + m.length; });
        for (; match != m_matches.end() && match->begin <= last; ++match) {
            QTextEdit::ExtraSelection highlight;
            highlight.cursor = QTextCursor(m_editor.document());
            highlight.cursor.setPosition(match->begin);
            highlight.cursor.setPosition(match->begin + match->length, QTextCursor::KeepAnchor);
            const bool current = match->begin == selection.selectionStart() &&
                                 match->begin + match->length == selection.selectionEnd();
            highlight.format.setBackground(current ? m_currentColour : m_matchColour);
            highlights.append(highlight);
        }
    }
    if (highlights.isEmpty() && m_editor.extraSelections().isEmpty())
        return;
    // The call replaces the whole list, so an empty one removes the old highlights after hide() or
    // when no match is left in view.
    m_editor.setExtraSelections(highlights);
}

bool ChapterFind::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the editor's own destruction sends the viewport events while the editor
    // is no longer a whole QTextEdit, and it must not be asked for its viewport then.
    if (event->type() == QEvent::Resize && watched == m_editor.viewport())
        updateHighlights();
    // The base class returns false, so the viewport still handles its own resize.
    return QObject::eventFilter(watched, event);
}

} // namespace fenn::editor
