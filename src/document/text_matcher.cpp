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

// `text` as a regular expression reads it, a line break as \n: both are one code unit, so
// positions hold. `storage` keeps a changed copy.
QStringView withLineFeeds(QStringView text, QString& storage)
{
    if (!text.contains(QChar(kLineSeparator)))
        return text;
    storage = text.toString();
    storage.replace(QChar(kLineSeparator), QLatin1Char('\n'));
    return storage;
}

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
        return fail(fmt::format("{} at position {}",
                                matcher.m_expression.errorString().toStdString(),
                                matcher.m_expression.patternErrorOffset()));
    return matcher;
}

QRegularExpressionMatch TextMatcher::firstNonEmptyMatch(QStringView text, qsizetype from) const
{
    // The iterator retries an empty match at the same place for a longer one ("a*|b" finds "b").
    QRegularExpressionMatchIterator matches = m_expression.globalMatch(text, from);
    while (matches.hasNext()) {
        QRegularExpressionMatch match = matches.next();
        if (match.capturedLength() > 0)
            return match;
    }
    return {};
}

TextRange TextMatcher::nextCandidate(QStringView text, qsizetype from) const
{
    if (!m_options.regularExpression) {
        const qsizetype found = m_plain.indexIn(text, from);
        return found < 0 ? TextRange{} : TextRange{found, m_pattern.size()};
    }
    const QRegularExpressionMatch match = firstNonEmptyMatch(text, from);
    return match.hasMatch() ? TextRange{match.capturedStart(), match.capturedLength()}
                            : TextRange{};
}

std::vector<TextRange> TextMatcher::matchesIn(QStringView text) const
{
    std::vector<TextRange> matches;
    if (m_pattern.isEmpty() || text.isEmpty())
        return matches;
    QString lines;
    const QStringView searched = m_options.regularExpression ? withLineFeeds(text, lines) : text;
    WordEdges edges(text);
    qsizetype from = 0;
    while (from < text.size()) {
        const TextRange candidate = nextCandidate(searched, from);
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
    QString lines;
    const QRegularExpressionMatch found =
        firstNonEmptyMatch(withLineFeeds(text, lines), match.begin);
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
