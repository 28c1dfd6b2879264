#pragma once

#include "document/chapter_document.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fenn::document {

// A chapter's paragraphs as the words the comparison of two versions works on: the word, number
// and punctuation segments of Unicode's word boundaries (QTextBoundaryFinder), each with the
// white space before it. Equal words, and paragraphs of equal words, get equal ids.

struct Word
{
    int id = 0;               // from 1 up
    qsizetype spaceBegin = 0; // the white space before the word starts here in the text
    qsizetype begin = 0;
    qsizetype end = 0;
    bool counts = false; // holds a letter or a digit
};

struct ParagraphWords
{
    QString text; // the paragraph's plain text
    std::vector<Word> words;
    BlockKind kind = BlockKind::Paragraph;
    int id = 0;          // equal for paragraphs of equal words
    bool counts = false; // some word counts
    bool spaced = false; // white space stands between some of its words (not so in CJK text)
    // Its words and neighbouring word pairs as numbers, sorted, to tell how alike two paragraphs
    // are: a word is its id, a pair the first id shifted 32 bits to the left over the second.
    std::vector<std::uint64_t> pieces;

    QStringView spaceBefore(const Word& word) const
    {
        return QStringView(text).sliced(word.spaceBegin, word.begin - word.spaceBegin);
    }
    QStringView textOf(const Word& word) const
    {
        return QStringView(text).sliced(word.begin, word.end - word.begin);
    }
};

// The ids of words and paragraphs, shared by the documents being compared.
class WordIds
{
public:
    // Its word ids point into the paragraphs' texts, which must outlive it.
    std::vector<ParagraphWords> read(const ChapterDocument& document);

private:
    struct IdsHash
    {
        std::size_t operator()(const std::vector<int>& ids) const;
    };
    std::unordered_map<QStringView, int> m_words;
    std::unordered_map<std::vector<int>, int, IdsHash> m_paragraphs;
};

} // namespace fenn::document
