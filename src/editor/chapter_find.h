#pragma once

#include "document/text_matcher.h"
#include "host/result.h"

#include <QColor>
#include <QObject>
#include <QTimer>
#include <optional>
#include <vector>

namespace fenn::editor {

class ChapterEditor;

// Find and replace in the chapter open in the editor, with the matcher every search shares,
// attached from outside like the editor's other decorations. While a search is shown, every
// match is highlighted in a quiet colour and the current one, which is the editor's selection,
// in a stronger one. Only the matches on the visible part of the page get a highlight, so a
// search costs one pass over the text however many matches it finds. Edits of the text are
// followed: the matches are found again once the document has changed.
class ChapterFind : public QObject
{
    Q_OBJECT
public:
    ChapterFind(ChapterEditor& editor, QColor matchColour, QColor currentColour);

    // Shows a search from where the caret or the selection starts: the first match from there
    // on becomes current.
    void show();
    // Takes the highlights away; the selection stays on the match that was current.
    void hide();
    bool isShown() const { return m_shown; }

    // Searches for `pattern` and selects the first match from where the search was shown, or
    // from the start again. An invalid regular expression fails with its error and finds
    // nothing; so does one the engine gives up on (failure()). An empty pattern finds nothing.
    [[nodiscard]] VoidResult setQuery(const QString& pattern, document::SearchOptions options);
    bool hasQuery() const { return m_matcher.has_value(); }
    // Why the last search of the text found nothing although there may be matches: the
    // regular-expression engine gave up on some paragraph (see TextMatcher::matchesIn). Searched
    // again after every change of the text.
    const std::optional<Error>& failure() const { return m_failure; }

    // Selects the next match after the selection, or the last one before it, wrapping round at
    // the end of the chapter; false when there is no match.
    bool next();
    bool previous();

    // Replaces the match the selection covers, as one undo step, and selects the match after
    // it; when the selection covers no match, only selects the next one. Whether something was
    // replaced. A replacement takes the format of the first character it replaces.
    bool replaceCurrent(const QString& replacement);
    // Replaces every match as one undo step; how many were replaced. Nothing in a chapter that
    // takes no text.
    std::size_t replaceAll(const QString& replacement);

    // Selects a stretch of one paragraph (the index of its block), cut to the paragraph, and
    // scrolls it into view: a match found by a search across chapters.
    void selectInParagraph(std::size_t paragraph, document::TextRange range);

    // As found after the last change of the document, which is followed once the event loop
    // runs again.
    std::size_t matchCount() const { return m_matches.size(); }
    // The match the selection covers, counted from 0.
    std::optional<std::size_t> currentIndex() const;

signals:
    // The matches or the current one changed.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Match
    {
        int begin = 0; // position in the document
        int length = 0;
    };

    void findAll();
    void followChange();
    void refreshNow();
    void select(std::size_t index);
    // Selects the first match that begins at `from` or later, or the first of all.
    bool selectFrom(int from);
    void replace(const Match& match, const QString& replacement);
    void updateHighlights();

    ChapterEditor& m_editor;
    QColor m_matchColour;
    QColor m_currentColour;
    std::optional<document::TextMatcher> m_matcher;
    std::vector<Match> m_matches;
    std::optional<Error> m_failure;
    bool m_shown = false;
    bool m_stale = false;
    bool m_replacing = false; // the highlights wait until every replacement is made
    int m_origin = 0;
    QTimer m_refresh;
};

} // namespace fenn::editor
