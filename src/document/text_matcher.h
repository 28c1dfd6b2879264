#pragma once

#include "host/result.h"

#include <QRegularExpression>
#include <QString>
#include <QStringMatcher>
#include <QStringView>
#include <vector>

namespace fenn::document {

// How a search reads its pattern.
struct SearchOptions
{
    bool matchCase = false;
    // A match must not be part of a longer word.
    bool wholeWords = false;
    // The pattern is a Qt regular expression (Perl syntax, Unicode properties).
    bool regularExpression = false;
    bool operator==(const SearchOptions&) const = default;
};

// A stretch of one paragraph's text, in UTF-16 code units.
struct TextRange
{
    qsizetype begin = 0;
    qsizetype length = 0;
    qsizetype end() const { return begin + length; }
    bool operator==(const TextRange&) const = default;
};

// The one matcher behind the find bar, the search panel and `fenn find`. It reads one
// paragraph's visible text at a time, whatever formatting runs the text is made of, so a match
// may span bold and plain text but never two paragraphs.
//
// Case folding is Unicode's simple folding as Qt implements it (É finds é, Σ finds σ and ς).
// A whole-word match has, at each end, the text's edge, a character that is no letter, digit or
// combining mark, or a boundary of Unicode's word segmentation (QTextBoundaryFinder) between two
// such characters, as between two ideographs: "Ann" is found in "Ann's" but not in "Anne".
// In a regular expression a line break inside a paragraph reads as \n, and a lone surrogate (a
// broken character the engine would refuse) as U+FFFD.
class TextMatcher
{
public:
    // Fails with the regular expression's own error and where it stands ("missing closing
    // parenthesis at position 4"), of kind InvalidInput, when the pattern is not a valid one. An
    // empty pattern matches nothing.
    [[nodiscard]] static Result<TextMatcher> create(const QString& pattern, SearchOptions options);

    // The matches in `text`, in order: none empty, none overlapping, each search going on after
    // the end of the match before. Fails (TooLarge) when the regular-expression engine gives up
    // on the text: a pattern that backtracks without end, such as (.*a){25} against a run of
    // "a"s, reaches the engine's limits on work and depth. Such a failure is no "no match":
    // whoever searches stops there and says the pattern is too complex.
    [[nodiscard]] Result<std::vector<TextRange>> matchesIn(QStringView text) const;

    // What `match`, one of the matches in `text`, is replaced by: `replacement` as it is, or with
    // a regular expression, `replacement` with \0 standing for the whole match and \1 to \9 for
    // its groups (a group that took part in nothing gives nothing).
    QString replacementFor(QStringView text, TextRange match, const QString& replacement) const;

    const QString& pattern() const { return m_pattern; }
    SearchOptions options() const { return m_options; }

private:
    TextMatcher(QString pattern, SearchOptions options);
    // The first match that starts at `from` or later, regardless of word edges; length 0 when
    // there is none. Fails when the engine gives up.
    [[nodiscard]] Result<TextRange> nextCandidate(QStringView text, qsizetype from) const;
    // The first non-empty match from `from` on, as the global match iterator finds it; one
    // without a match when there is none. Fails when the engine gives up.
    [[nodiscard]] Result<QRegularExpressionMatch> firstNonEmptyMatch(QStringView text,
                                                                     qsizetype from) const;

    QString m_pattern;
    SearchOptions m_options;
    QStringMatcher m_plain;
    QRegularExpression m_expression;
};

} // namespace fenn::document
