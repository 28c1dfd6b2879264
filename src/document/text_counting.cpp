#include "document/text_counting.h"

#include "host/logging.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <limits>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace fenn::document::counting {
namespace {

// ICU's break iterators, opened once per thread: opening one costs far more than counting a
// paragraph, and one iterator serves one thread at a time. The root locale's rules, so that the
// count does not depend on the language the machine is set to.
class BreakIterators
{
public:
    BreakIterators() : m_words(open(UBRK_WORD)), m_characters(open(UBRK_CHARACTER)) {}
    ~BreakIterators()
    {
        for (UBreakIterator* iterator : {m_words, m_characters})
            if (iterator)
                ubrk_close(iterator);
    }
    BreakIterators(const BreakIterators&) = delete;
    BreakIterators& operator=(const BreakIterators&) = delete;

    UBreakIterator* words() const { return m_words; }
    UBreakIterator* characters() const { return m_characters; }

private:
    static UBreakIterator* open(UBreakIteratorType type)
    {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* iterator = ubrk_open(type, "root", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            // ICU's data is part of its library: only a broken installation gets here, and
            // then nothing is counted rather than counted by some other rule.
            host::moduleLogger("fenn_document::text_counting")
                ->error("ICU's break iterator cannot be opened: {}", u_errorName(status));
            return nullptr;
        }
        return iterator;
    }

    UBreakIterator* m_words;
    UBreakIterator* m_characters;
};

BreakIterators& breakIterators()
{
    thread_local BreakIterators iterators;
    return iterators;
}

// ICU's pieces of `text` between the boundaries `iterator` finds, each as onPiece(begin, size).
// ICU takes lengths as 32-bit integers: a longer text is given to it in parts of the most it
// takes.
template <typename OnPiece>
void forEachIcuPiece(UBreakIterator* iterator, const char16_t* text, qsizetype size,
                     OnPiece&& onPiece)
{
    constexpr qsizetype kLongestPart = std::numeric_limits<std::int32_t>::max();
    while (size > 0 && iterator) {
        const qsizetype part = std::min(size, kLongestPart);
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(iterator, reinterpret_cast<const UChar*>(text), std::int32_t(part), &status);
        if (U_FAILURE(status))
            return;
        for (std::int32_t begin = 0, end = ubrk_next(iterator); end != UBRK_DONE;
             begin = end, end = ubrk_next(iterator))
            onPiece(text + begin, qsizetype(end - begin));
        text += part;
        size -= part;
    }
}

// The code point at `at` and the code units it takes; a lone surrogate stands for itself.
std::pair<char32_t, qsizetype> codePointAt(const char16_t* text, qsizetype size, qsizetype at)
{
    const char16_t unit = text[at];
    if (QChar::isHighSurrogate(unit) && at + 1 < size && QChar::isLowSurrogate(text[at + 1]))
        return {QChar::surrogateToUcs4(unit, text[at + 1]), 2};
    return {unit, 1};
}

bool isLetterOrDigit(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_ND_MASK | U_GC_NL_MASK)) != 0;
}

// A Han, Hiragana or Katakana letter (the prolonged sound mark and the iteration marks among
// them): a word by itself. Everything of these scripts lies at U+2E80 or above.
bool isWordAlone(char32_t c)
{
    if (c < 0x2E80 || !isLetterOrDigit(c))
        return false;
    const auto code = UChar32(c);
    return uscript_hasScript(code, USCRIPT_HAN) || uscript_hasScript(code, USCRIPT_HIRAGANA) ||
           uscript_hasScript(code, USCRIPT_KATAKANA);
}

bool holdsLetterOrDigit(const char16_t* text, qsizetype size)
{
    for (qsizetype at = 0; at < size;) {
        const auto [c, width] = codePointAt(text, size, at);
        if (isLetterOrDigit(c))
            return true;
        at += width;
    }
    return false;
}

// The words ICU finds in text without letters counted alone.
std::int64_t icuWords(const char16_t* text, qsizetype size)
{
    std::int64_t words = 0;
    forEachIcuPiece(breakIterators().words(), text, size, [&](const char16_t* piece, qsizetype n) {
        words += holdsLetterOrDigit(piece, n) ? 1 : 0;
    });
    return words;
}

// What a code unit is to the fast count. Word boundaries in text of only these characters need
// no ICU: Unicode's rules join letters and digits that touch, letters (or digits) on both sides
// of one joiner, and whatever touches a connector; they break everywhere else. Nor do character
// boundaries: each of these is a character by itself (a carriage return and line feed are one,
// but line breaks count as no character anyway).
enum class Kind : std::uint8_t {
    Complex,   // anything else: ICU decides
    Separator, // white space and line breaks, breaking what stands on either side
    Letter,    // Latin letters and the ASCII digits
    Joiner,    // . ' , ; : · ‘ ’ between two letters (or digits) join them
    Connector, // _ joins what it touches
    Other,     // other punctuation, symbols, controls and the no-break space: they join nothing
};

constexpr Kind latinKind(char16_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == u' ')
        return Kind::Separator;
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return Kind::Letter;
    if (c == u'.' || c == u'\'' || c == u',' || c == u';' || c == u':' || c == 0xB7)
        return Kind::Joiner;
    if (c == u'_')
        return Kind::Connector;
    // ICU's rules take "@" for a letter, so that an address is one word, though it is no letter
    // alone.
    if (c == u'@')
        return Kind::Complex;
    if (c < 0x80)
        return Kind::Other;
    // C1 controls (U+0085 is a line break) and the soft hyphen, a format character that words
    // take no notice of.
    if (c < 0xA0 || c == 0xAD)
        return Kind::Complex;
    if (c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7))
        return Kind::Letter;
    return Kind::Other;
}

// Latin-1 and Latin Extended-A and -B, U+0000 to U+024F.
constexpr auto kLatinKinds = [] {
    std::array<Kind, 0x250> kinds{};
    for (std::size_t c = 0; c < kinds.size(); ++c)
        kinds[c] = latinKind(char16_t(c));
    return kinds;
}();

Kind kindOf(char16_t c)
{
    if (c < kLatinKinds.size())
        return kLatinKinds[c];
    switch (c) {
    case 0x2028: // line and paragraph separators
    case 0x2029:
        return Kind::Separator;
    case 0x2018: // ‘ ’
    case 0x2019:
        return Kind::Joiner;
    case 0x2013: // – — “ ” …
    case 0x2014:
    case 0x201C:
    case 0x201D:
    case 0x2026:
        return Kind::Other;
    default:
        return Kind::Complex;
    }
}

// The words of text without letters counted alone: each piece between separators whose
// characters all have a kind is counted by its runs of letters, unless a joiner or connector
// joins some of them; ICU counts the rest, the pieces next to each other in one call.
std::int64_t fastWords(const char16_t* text, qsizetype size)
{
    std::int64_t words = 0;
    qsizetype icuBegin = -1;
    qsizetype icuEnd = 0;
    const auto countForIcu = [&] {
        if (icuBegin >= 0)
            words += icuWords(text + icuBegin, icuEnd - icuBegin);
        icuBegin = -1;
    };
    for (qsizetype at = 0; at < size;) {
        if (kindOf(text[at]) == Kind::Separator) {
            ++at;
            continue;
        }
        const qsizetype begin = at;
        bool simple = true;
        int runs = 0;
        Kind last = Kind::Separator;
        Kind beforeLast = Kind::Separator;
        for (; at < size; ++at) {
            const Kind kind = kindOf(text[at]);
            if (kind == Kind::Separator)
                break;
            if (!simple)
                continue;
            if (kind == Kind::Complex) {
                simple = false;
            } else if (kind == Kind::Letter) {
                runs += last == Kind::Letter ? 0 : 1;
                if ((last == Kind::Joiner && beforeLast == Kind::Letter) || last == Kind::Connector)
                    simple = false;
            } else if (kind == Kind::Connector && last == Kind::Letter) {
                simple = false;
            }
            beforeLast = last;
            last = kind;
        }
        if (simple) {
            // What waits for ICU must not stretch over this piece.
            countForIcu();
            words += runs;
        } else {
            if (icuBegin < 0)
                icuBegin = begin;
            icuEnd = at;
        }
    }
    countForIcu();
    return words;
}

// Han, Hiragana and Katakana letters are words by themselves, taken out before the rest is
// counted: Unicode's rules break on either side of them anyway, and ICU's dictionary of Chinese
// and Japanese words, whose words would be counted letter by letter here, never runs over a long
// passage of them.
template <typename CountRest> std::int64_t countWords(QStringView view, CountRest&& countRest)
{
    const auto* text = reinterpret_cast<const char16_t*>(view.utf16());
    const qsizetype size = view.size();
    std::int64_t words = 0;
    qsizetype restBegin = 0;
    for (qsizetype at = 0; at < size;) {
        if (text[at] < 0x2E80) {
            ++at;
            continue;
        }
        const auto [c, width] = codePointAt(text, size, at);
        if (isWordAlone(c)) {
            words += countRest(text + restBegin, at - restBegin) + 1;
            restBegin = at + width;
        }
        at += width;
    }
    return words + countRest(text + restBegin, size - restBegin);
}

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Controls and format characters (a joiner, a zero-width space, a direction mark) show nothing
// by themselves; a tab is white space.
bool isInvisible(char32_t c)
{
    return c != u'\t' && (U_GET_GC_MASK(UChar32(c)) & (U_GC_CC_MASK | U_GC_CF_MASK)) != 0;
}

void addIcuCharacters(const char16_t* text, qsizetype size, Characters& counts)
{
    forEachIcuPiece(breakIterators().characters(), text, size,
                    [&](const char16_t* cluster, qsizetype n) {
                        const char32_t first = codePointAt(cluster, n, 0).first;
                        if (isLineBreak(first))
                            return;
                        bool visible = false;
                        for (qsizetype at = 0; at < n && !visible;) {
                            const auto [c, width] = codePointAt(cluster, n, at);
                            visible = !isInvisible(c);
                            at += width;
                        }
                        if (!visible)
                            return;
                        ++counts.withSpaces;
                        counts.withoutSpaces += QChar::isSpace(first) ? 0 : 1;
                    });
}

// A character of a kind other than Complex, as addIcuCharacters counts it.
void addFastCharacter(char16_t c, Characters& counts)
{
    if (c == u' ' || c == u'\t' || c == 0xA0) {
        ++counts.withSpaces;
    } else if (c >= 0x20 && c != 0x7F && c != 0x2028 && c != 0x2029) {
        ++counts.withSpaces;
        ++counts.withoutSpaces;
    }
}

} // namespace

std::int64_t words(QStringView text)
{
    return countWords(text, fastWords);
}

std::int64_t wordsByIcu(QStringView text)
{
    return countWords(text, icuWords);
}

Characters characters(QStringView view)
{
    // Characters of a kind are counted one by one. ICU counts each run of the others together
    // with the character before and the one after it, which a mark may join or a prefix may
    // join to; two such runs with only one character between them are one run to ICU, so that
    // every character is counted once. Between two characters that both have a kind there is
    // always a boundary, so where ICU starts and stops changes nothing.
    const auto* text = reinterpret_cast<const char16_t*>(view.utf16());
    const qsizetype size = view.size();
    const auto complex = [&](qsizetype at) { return kindOf(text[at]) == Kind::Complex; };
    Characters counts;
    for (qsizetype at = 0; at < size;) {
        qsizetype runBegin = at;
        while (runBegin < size && !complex(runBegin))
            ++runBegin;
        const qsizetype icuBegin = runBegin == size ? size : std::max(at, runBegin - 1);
        for (; at < icuBegin; ++at)
            addFastCharacter(text[at], counts);
        if (at == size)
            break;
        qsizetype runEnd = runBegin;
        for (;;) {
            while (runEnd < size && complex(runEnd))
                ++runEnd;
            if (runEnd + 1 < size && !complex(runEnd) && complex(runEnd + 1)) {
                ++runEnd;
                continue;
            }
            break;
        }
        const qsizetype icuEnd = std::min(size, runEnd + 1);
        addIcuCharacters(text + icuBegin, icuEnd - icuBegin, counts);
        at = icuEnd;
    }
    return counts;
}

Characters charactersByIcu(QStringView view)
{
    Characters counts;
    addIcuCharacters(reinterpret_cast<const char16_t*>(view.utf16()), view.size(), counts);
    return counts;
}

} // namespace fenn::document::counting
