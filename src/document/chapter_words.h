#pragma once

#include "document/chapter_document.h"
#include "document/chapter_nodes.h"
#include "host/result.h"

#include <QStringView>
#include <cstdint>
#include <string_view>

namespace fenn::document {

// The one rule words are counted by, in every script. Chinese and Japanese follow the convention
// of writers and word processors: every Han, Hiragana and Katakana letter is one word of its own.
// The text between them is cut at Unicode's word boundaries (ICU's, with its dictionaries for
// Thai, Lao, Khmer and Myanmar, in the root locale so that every machine counts alike), and each
// piece holding a letter or a digit of any script (a letter, a decimal digit or a letter number
// such as "Ⅻ") is one word. Pieces of punctuation, symbols or emoji only ("* * *", "—", "½")
// count nothing. The editor's live count, the counts kept with each save, the history list, the
// statistics and the title page all count by this rule (text_counting.h has its workings).
//
// Characters are what a reader sees as one (grapheme clusters: "é" written with a combining
// accent, a flag or a family emoji is one). Spaces and tabs are characters; line breaks are not,
// as the end of a paragraph is not.
struct TextCounts
{
    std::int64_t words = 0;
    std::int64_t characters = 0;
    std::int64_t charactersWithoutSpaces = 0;

    TextCounts& operator+=(const TextCounts& other)
    {
        words += other.words;
        characters += other.characters;
        charactersWithoutSpaces += other.charactersWithoutSpaces;
        return *this;
    }
    TextCounts& operator-=(const TextCounts& other)
    {
        words -= other.words;
        characters -= other.characters;
        charactersWithoutSpaces -= other.charactersWithoutSpaces;
        return *this;
    }
    bool operator==(const TextCounts&) const = default;
};

// The words of one block's plain text (a tab or a line break stands between words). Any UTF-16,
// lone surrogates and unassigned code points among it, is counted in time linear in its length.
int countBlockWords(QStringView blockText);
// Its words and characters.
TextCounts countBlockText(QStringView blockText);

// The words of a whole chapter: the sum of its blocks' counts.
std::int64_t countChapterWords(const ChapterDocument& chapter);
TextCounts countChapterText(const ChapterDocument& chapter);

// The words of a chapter as the book writers read it: the root's paragraphs and headings, each
// the plain text of its text, tab and line-break leaves; other nodes count nothing. For a
// document the editor reads this is its count.
std::int64_t countChapterWords(const ChapterNodes& chapter);

// The counts of a chapter's stored text; fail with the reader's message when it cannot be read.
[[nodiscard]] Result<std::int64_t> countStoredChapterWords(std::string_view storedText);
[[nodiscard]] Result<TextCounts> countStoredChapterText(std::string_view storedText);

} // namespace fenn::document
