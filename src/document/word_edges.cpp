/*
 * Decides whether a position in UTF-16 text is a word edge, testing the two neighbouring code
 * points before falling back on Qt's word segmentation.
 */
#include "document/word_edges.h"

namespace fenn::document {
namespace {

// Needs `at` to be at least 1, since it reads the unit just before it.
char32_t codePointBefore(QStringView text, qsizetype at)
{
    const char16_t unit = text[at - 1].unicode();
    if (QChar::isLowSurrogate(unit) && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2].unicode(), unit);
    return unit;
}

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

} // namespace

char32_t codePointAt(QStringView text, qsizetype at)
{
    const char16_t unit = text[at].unicode();
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[at + 1].unicode());
    return unit;
}

bool WordEdges::separates(qsizetype at)
{
    // Must come first: the reads below would run off the text at either end.
    if (at == 0 || at == m_text.size())
        return true;
    if (!isWordCharacter(codePointBefore(m_text, at)) || !isWordCharacter(codePointAt(m_text, at)))
        return true;
    // Built on first need and kept, so later positions only move it.
    if (!m_finder)
        m_finder.emplace(QTextBoundaryFinder::Word, m_text);
    m_finder->setPosition(at);
    return m_finder->isAtBoundary();
}

} // namespace fenn::document
