#include "document/text_matcher.h"

#include "document/word_edges.h"

#include <fmt/format.h>
#include <optional>

namespace fenn::document {
namespace {

// What the editor's document holds for a line break inside a paragraph.
constexpr char16_t kLineSeparator = 0x2028;

// The position after the code point at `at`.
qsizetype nextCodePoint(QStringView text, qsizetype at)
{
    return at + (codePointAt(text, at) > 0xFFFF ? 2 : 1);
}

// `text` as a regular expression reads it: a line break as \n, a lone surrogate as U+FFFD (the
// engine fails on text that is not valid UTF-16, and the editor can hold such a unit, pasted in).
// Each replacement is one code unit for one, so positions hold. `storage` keeps a changed copy.
QStringView expressionSubject(QStringView text, QString& storage)
{
    if (!text.contains(QChar(kLineSeparator)) && text.isValidUtf16())
        return text;
    storage = text.toString();
    for (qsizetype i = 0; i < storage.size(); ++i) {
        const QChar c = storage[i];
        if (c == QChar(kLineSeparator))
            storage[i] = QLatin1Char('\n');
        else if (c.isHighSurrogate() && i + 1 < storage.size() && storage[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            storage[i] = QChar::ReplacementCharacter;
    }
    return storage;
}

// What the engine's refusal to go on (its limits on backtracking, depth or memory) is reported
// as. The text is valid by then (expressionSubject), so nothing else makes a match fail.
std::unexpected<Error> engineGaveUp()
{
    return fail(ErrorKind::TooLarge,
                "this pattern is too complex to search: the regular-expression "
                "engine gave up trying the ways it could match");
}

// Matches against subjects made valid by expressionSubject, so the engine need not check them.
constexpr auto kMatchType = QRegularExpression::NormalMatch;
constexpr auto kMatchOptions = QRegularExpression::DontCheckSubjectStringMatchOption;

} // namespace

TextMatcher::TextMatcher(QString pattern, SearchOptions options)
    : m_pattern(std::move(pattern)), m_options(options)
{
    const Qt::CaseSensitivity sensitivity =
        options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!options.regularExpression) {
        m_plain = QStringMatcher(m_pattern, sensitivity);
        return;
    }
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    m_expression = QRegularExpression(m_pattern, flags);
}

Result<TextMatcher> TextMatcher::create(const QString& pattern, SearchOptions options)
{
    TextMatcher matcher(pattern, options);
    if (options.regularExpression && !matcher.m_expression.isValid())
        return fail(ErrorKind::InvalidInput,
                    fmt::format("{} at position {}",
                                matcher.m_expression.errorString().toStdString(),
                                matcher.m_expression.patternErrorOffset()));
    return matcher;
}

Result<QRegularExpressionMatch> TextMatcher::firstNonEmptyMatch(QStringView text,
                                                                qsizetype from) const
{
    // A match that is not valid is the engine giving up; one without a match, none at all.
    QRegularExpressionMatch first = m_expression.match(text, from, kMatchType, kMatchOptions);
    if (!first.isValid())
        return engineGaveUp();
    if (!first.hasMatch() || first.capturedLength() > 0)
        return first;
    // An empty match: the iterator retries at the same place for a longer one ("a*|b" finds
    // "b"), then goes on after it.
    QRegularExpressionMatchIterator matches =
        m_expression.globalMatch(text, first.capturedStart(), kMatchType, kMatchOptions);
    qsizetype lastEmpty = first.capturedStart();
    while (matches.hasNext()) {
        QRegularExpressionMatch match = matches.next();
        if (match.capturedLength() > 0)
            return match;
        lastEmpty = match.capturedStart();
    }
    // The iterator ends without a next match at the end of the text, and where the engine gave
    // up; only the latter leaves it not valid before the end.
    if (!matches.isValid() && lastEmpty < text.size())
        return engineGaveUp();
    return QRegularExpressionMatch();
}

Result<TextRange> TextMatcher::nextCandidate(QStringView text, qsizetype from) const
{
    if (!m_options.regularExpression) {
        const qsizetype found = m_plain.indexIn(text, from);
        return found < 0 ? TextRange{} : TextRange{found, m_pattern.size()};
    }
    const auto match = firstNonEmptyMatch(text, from);
    if (!match)
        return fail(match.error());
    return match->hasMatch() ? TextRange{match->capturedStart(), match->capturedLength()}
                             : TextRange{};
}

Result<std::vector<TextRange>> TextMatcher::matchesIn(QStringView text) const
{
    std::vector<TextRange> matches;
    if (m_pattern.isEmpty() || text.isEmpty())
        return matches;
    QString subject;
    const QStringView searched =
        m_options.regularExpression ? expressionSubject(text, subject) : text;
    WordEdges edges(text);
    qsizetype from = 0;
    while (from < text.size()) {
        const Result<TextRange> next = nextCandidate(searched, from);
        if (!next)
            return fail(next.error());
        const TextRange candidate = *next;
        if (candidate.length == 0)
            break;
        if (m_options.wholeWords &&
            !(edges.separates(candidate.begin) && edges.separates(candidate.end()))) {
            from = nextCodePoint(text, candidate.begin);
            continue;
        }
        matches.push_back(candidate);
        from = candidate.end();
    }
    return matches;
}

QString TextMatcher::replacementFor(QStringView text, TextRange match,
                                    const QString& replacement) const
{
    if (!m_options.regularExpression)
        return replacement;
    QString subject;
    // `match` was found in this text, so the engine finds it again.
    const QRegularExpressionMatch found =
        firstNonEmptyMatch(expressionSubject(text, subject), match.begin)
            .value_or(QRegularExpressionMatch());
    QString result;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c == QLatin1Char('\\') && i + 1 < replacement.size() && replacement[i + 1] >= u'0' &&
            replacement[i + 1] <= u'9') {
            const int group = replacement[++i].unicode() - u'0';
            // The group's text as the paragraph holds it, line breaks included.
            if (found.capturedStart() == match.begin && group <= found.lastCapturedIndex() &&
                found.capturedStart(group) >= 0)
                result += text.sliced(found.capturedStart(group), found.capturedLength(group));
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace fenn::document
