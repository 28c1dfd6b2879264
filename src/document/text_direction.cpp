/*
 * Turns UTF-16 or UTF-8 text into code points and feeds them one by one to a single state machine,
 * whose isolate depth and result carry over between calls, so a paragraph may come in pieces.
 */
#include "document/text_direction.h"

#include "host/utf8.h"

#include <QChar>

namespace fenn::document {

// Does not check found() itself: a later strong character would overwrite the result, so callers
// stop first.
void TextDirectionFinder::add(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL:
        if (m_isolates == 0)
            m_found = Direction::Ltr;
        break;
    case QChar::DirR:
    case QChar::DirAL:
        if (m_isolates == 0)
            m_found = Direction::Rtl;
        break;
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
        ++m_isolates;
        break;
    // An unmatched PDI is ignored; a depth of -1 would hide every later letter.
    case QChar::DirPDI:
        if (m_isolates > 0)
            --m_isolates;
        break;
    default:
        break;
    }
}

void TextDirectionFinder::add(QStringView text)
{
    for (qsizetype at = 0; at < text.size() && !found(); ++at) {
        char32_t c = text[at].unicode();
        if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[at], text[at + 1]);
            ++at;
        }
        add(c);
    }
}

void TextDirectionFinder::add(std::string_view utf8)
{
    for (std::size_t at = 0; at < utf8.size() && !found();) {
        const auto decoded = host::decodeUtf8At(utf8, at);
        // An undecodable byte becomes a neutral U+FFFD and advances by one, so the loop still
        // ends.
        add(decoded ? decoded->first : U'\uFFFD');
        at += decoded ? decoded->second : 1;
    }
}

Direction textDirection(QStringView text)
{
    TextDirectionFinder finder;
    finder.add(text);
    return finder.direction();
}

} // namespace fenn::document
