#include "document/chapter_words.h"

#include "document/chapter_document_json.h"
#include "host/logging.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <limits>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace fenn::document {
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
            host::moduleLogger("fenn_document::chapter_words")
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

// ICU takes lengths as 32-bit integers; a longer text is given to it in pieces of this size.
constexpr qsizetype kLongestPiece = std::numeric_limits<std::int32_t>::max();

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
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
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

// The words ICU finds in text that holds no letter counted alone.
std::int64_t segmentWords(const char16_t* text, qsizetype size)
{
    UBreakIterator* iterator = breakIterators().words();
    std::int64_t words = 0;
    while (size > 0 && iterator) {
        const qsizetype piece = std::min(size, kLongestPiece);
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(iterator, reinterpret_cast<const UChar*>(text), std::int32_t(piece), &status);
        if (U_FAILURE(status))
            return words;
        for (std::int32_t begin = 0, end = ubrk_next(iterator); end != UBRK_DONE;
             begin = end, end = ubrk_next(iterator))
            words += holdsLetterOrDigit(text + begin, end - begin) ? 1 : 0;
        text += piece;
        size -= piece;
    }
    return words;
}

std::int64_t wordsOf(QStringView blockText)
{
    // Letters counted alone are taken out before ICU sees the text: Unicode's rules break before
    // and after each of them anyway, and ICU's dictionary of Chinese and Japanese words, whose
    // words would then be counted letter by letter, is never run over a long passage of them.
    const auto* text = reinterpret_cast<const char16_t*>(blockText.utf16());
    const qsizetype size = blockText.size();
    std::int64_t words = 0;
    qsizetype segmentBegin = 0;
    for (qsizetype at = 0; at < size;) {
        if (text[at] < 0x2E80) {
            ++at;
            continue;
        }
        const auto [c, width] = codePointAt(text, size, at);
        if (isWordAlone(c)) {
            words += segmentWords(text + segmentBegin, at - segmentBegin) + 1;
            segmentBegin = at + width;
        }
        at += width;
    }
    return words + segmentWords(text + segmentBegin, size - segmentBegin);
}

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Controls and format characters (a joiner, a zero-width space, a direction mark) show nothing
// by themselves.
bool isInvisible(char32_t c)
{
    return c != u'\t' && (U_GET_GC_MASK(UChar32(c)) & (U_GC_CC_MASK | U_GC_CF_MASK)) != 0;
}

void addCharacters(QStringView blockText, TextCounts& counts)
{
    UBreakIterator* iterator = breakIterators().characters();
    const auto* text = reinterpret_cast<const char16_t*>(blockText.utf16());
    qsizetype size = blockText.size();
    while (size > 0 && iterator) {
        const qsizetype piece = std::min(size, kLongestPiece);
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(iterator, reinterpret_cast<const UChar*>(text), std::int32_t(piece), &status);
        if (U_FAILURE(status))
            return;
        for (std::int32_t begin = 0, end = ubrk_next(iterator); end != UBRK_DONE;
             begin = end, end = ubrk_next(iterator)) {
            const char32_t first = codePointAt(text, piece, begin).first;
            if (isLineBreak(first))
                continue;
            bool visible = false;
            for (qsizetype at = begin; at < end && !visible;) {
                const auto [c, width] = codePointAt(text, end, at);
                visible = !isInvisible(c);
                at += width;
            }
            if (!visible)
                continue;
            ++counts.characters;
            counts.charactersWithoutSpaces += QChar::isSpace(first) ? 0 : 1;
        }
        text += piece;
        size -= piece;
    }
}

// Each paragraph and heading of the root, as its plain text.
template <typename OnBlock> void forEachBlockText(const ChapterNodes& chapter, OnBlock&& onBlock)
{
    const auto& nodes = chapter.nodes;
    if (nodes.empty())
        return;
    QString text;
    for (std::uint32_t block = 1; block < nodes[0].end; block = nodes[block].end) {
        if (nodes[block].type != NodeType::Paragraph && nodes[block].type != NodeType::Heading)
            continue;
        text.clear();
        for (std::uint32_t leaf = block + 1; leaf < nodes[block].end; leaf = nodes[leaf].end) {
            const ChapterNode& node = nodes[leaf];
            if (node.type == NodeType::Text) {
                const std::string_view run = chapter.textOf(node);
                text += QString::fromUtf8(run.data(), qsizetype(run.size()));
            } else if (node.type == NodeType::Tab) {
                text += u'\t';
            } else if (node.type == NodeType::LineBreak) {
                text += u'\n';
            }
        }
        onBlock(QStringView(text));
    }
}

} // namespace

int countBlockWords(QStringView blockText)
{
    return int(std::min<std::int64_t>(wordsOf(blockText), std::numeric_limits<int>::max()));
}

TextCounts countBlockText(QStringView blockText)
{
    TextCounts counts;
    counts.words = wordsOf(blockText);
    addCharacters(blockText, counts);
    return counts;
}

std::int64_t countChapterWords(const ChapterDocument& chapter)
{
    std::int64_t words = 0;
    for (const Block& block : chapter.blocks)
        words += wordsOf(QString::fromStdString(blockPlainText(block)));
    return words;
}

TextCounts countChapterText(const ChapterDocument& chapter)
{
    TextCounts counts;
    for (const Block& block : chapter.blocks)
        counts += countBlockText(QString::fromStdString(blockPlainText(block)));
    return counts;
}

std::int64_t countChapterWords(const ChapterNodes& chapter)
{
    std::int64_t words = 0;
    forEachBlockText(chapter, [&](QStringView text) { words += wordsOf(text); });
    return words;
}

Result<std::int64_t> countStoredChapterWords(std::string_view storedText)
{
    const Result<ChapterDocument> chapter = parseChapterDocument(storedText);
    if (!chapter)
        return fail(chapter.error());
    return countChapterWords(*chapter);
}

Result<TextCounts> countStoredChapterText(std::string_view storedText)
{
    const Result<ChapterDocument> chapter = parseChapterDocument(storedText);
    if (!chapter)
        return fail(chapter.error());
    return countChapterText(*chapter);
}

} // namespace fenn::document
