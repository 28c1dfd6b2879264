/*
 * Turns paragraphs into lists of numbers, so that versions can be compared by id instead of by
 * text. Both id tables live in WordIds and grow with each read, so documents get comparable ids
 * only when the same object reads them.
 */
#include "document/paragraph_words.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace fenn::document {
namespace {

bool isSpace(QStringView segment)
{
    return std::ranges::all_of(segment, [](QChar c) { return c.isSpace(); });
}

bool holdsLetterOrDigit(QStringView segment)
{
    for (qsizetype i = 0; i < segment.size(); ++i) {
        char32_t c = segment[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < segment.size() &&
            segment[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(segment[i], segment[i + 1]);
            ++i;
        }
        if (QChar::isLetterOrNumber(c))
            return true;
    }
    return false;
}

} // namespace

std::size_t WordIds::IdsHash::operator()(const std::vector<int>& ids) const
{
    return qHashRange(ids.begin(), ids.end());
}

std::vector<ParagraphWords> WordIds::read(const ChapterDocument& document)
{
    std::vector<ParagraphWords> paragraphs(document.blocks.size());
    std::vector<int> wordIds;
    std::vector<Word> words; // reused, so each paragraph allocates its words once
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        ParagraphWords& paragraph = paragraphs[i];
        paragraph.kind = document.blocks[i].kind;
        paragraph.text = QString::fromStdString(blockPlainText(document.blocks[i]));
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, paragraph.text);
        qsizetype spaceBegin = 0;
        qsizetype begin = 0;
        wordIds.clear();
        words.clear();
        for (qsizetype end = finder.toNextBoundary(); end != -1;
             begin = end, end = finder.toNextBoundary()) {
            const QStringView segment = QStringView(paragraph.text).sliced(begin, end - begin);
            if (isSpace(segment))
                continue;
            // The size is taken before the insertion, so new words get 1, 2, 3 and a known word
            // keeps its id. The key is a view into paragraph.text, which must not be changed from
            // here on.
            const int id = m_words.try_emplace(segment, int(m_words.size()) + 1).first->second;
            const Word word{id, spaceBegin, begin, end, holdsLetterOrDigit(segment)};
            // White space before the first word does not count as spacing. In "a b" the second
            // word has spaceBegin 1 and begin 2, which sets the flag.
            paragraph.spaced = paragraph.spaced || (!words.empty() && begin > spaceBegin);
            paragraph.counts = paragraph.counts || word.counts;
            words.push_back(word);
            wordIds.push_back(id);
            spaceBegin = end;
        }
        paragraph.words.assign(words.begin(), words.end());
        // Ids 3, 5, 3 give the pieces 3, 5, 3 and the pairs 3 over 5 and 5 over 3; repeats are
        // kept. Ids start at 1, so a pair always has high bits set and never equals a single word.
        for (std::size_t w = 0; w < wordIds.size(); ++w) {
            paragraph.pieces.push_back(std::uint64_t(wordIds[w]));
            if (w > 0)
                paragraph.pieces.push_back(std::uint64_t(wordIds[w - 1]) << 32 |
                                           std::uint64_t(wordIds[w]));
        }
        std::ranges::sort(paragraph.pieces);
        // The key is the word ids alone: paragraphs that differ only in kind or white space share
        // an id, and so do those without words.
        paragraph.id =
            m_paragraphs.try_emplace(wordIds, int(m_paragraphs.size()) + 1).first->second;
    }
    return paragraphs;
}

} // namespace fenn::document
