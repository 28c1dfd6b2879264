#pragma once

#include "document/chapter_document.h"
#include "document/text_matcher.h"

#include <QString>
#include <QStringView>
#include <cstddef>

namespace fenn::document {

// Search and replace on a chapter document, with the matcher of text_matcher.h.

// A paragraph's visible text as the editor holds it, character for character: text leaves as
// written, a tab as U+0009, a line break as U+2028 (the line separator), and a line feed,
// carriage return or paragraph separator written inside a text leaf, which the page also shows
// as a line break, as U+2028 too. The matcher's ranges are positions in this text.
QString visibleText(const Block& block);

// Replaces every match in the chapter; returns how many were replaced. A replacement takes the
// format of the first character it replaces: a text leaf's format, style, detail and mode, a
// tab's format and style, and for a line break, which has none of its own, those of the text or
// tab before it in the paragraph (the paragraph's typing format when there is none). Leaves
// left alike next to each other are joined as the editor joins them: mergeable ones of equal
// format, and the parts of one leaf. Fails with the matcher's failure, leaving the chapter part
// changed: callers replace in a copy they then drop.
[[nodiscard]] Result<std::size_t>
replaceInChapter(ChapterDocument& chapter, const TextMatcher& matcher, const QString& replacement);

// A line of context around a match: up to `around` characters on each side, started and ended
// at a space where one lies within them, "…" where the paragraph goes on, tabs and line breaks
// as spaces. A match longer than twice `around` is cut with "…".
struct MatchContext
{
    QString before;
    QString match;
    QString after;
    bool operator==(const MatchContext&) const = default;
};
MatchContext matchContext(QStringView paragraph, TextRange match, qsizetype around = 40);

} // namespace fenn::document
