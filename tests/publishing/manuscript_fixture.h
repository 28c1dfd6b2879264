#pragma once

#include "epub_fixture.h"
#include "publishing/import/manuscript_chapters.h"
#include "support/temp_dir.h"

#include <sstream>
#include <string>
#include <vector>

// The manuscript files in manuscripts/ and an independent count of their words.
namespace fenn::test {

inline std::string manuscriptFile(const std::string& name)
{
    return readFile(std::string(FENN_MANUSCRIPTS_DIR) + "/" + name);
}

// Words as a reader counts them: pieces between white space that hold a letter (ASCII or any
// byte of a UTF-8 sequence), so marks, numbers and markup symbols count nothing.
inline std::size_t wordsIn(const std::string& text)
{
    std::istringstream pieces(text);
    std::size_t words = 0;
    for (std::string piece; pieces >> piece;)
        if (std::ranges::any_of(piece, [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte >= 0x80;
            }))
            ++words;
    return words;
}

// The chapters as "name: line | line | ..." (blockLines notation), one text per chapter.
inline std::vector<std::string> chapterOutline(const publishing::ManuscriptBook& book)
{
    std::vector<std::string> chapters;
    for (const auto& chapter : book.chapters) {
        std::string text = chapter.name + ":";
        for (const std::string& line : blockLines(chapter.blocks))
            text += " " + line + " |";
        chapters.push_back(text);
    }
    return chapters;
}

// Every word the book stores: its title, its chapters' names and texts.
inline std::size_t storedWords(const publishing::ManuscriptBook& book)
{
    std::size_t words = wordsIn(book.title);
    for (const auto& chapter : book.chapters) {
        words += wordsIn(chapter.name);
        for (const auto& block : chapter.blocks)
            words += wordsIn(document::blockPlainText(block));
    }
    return words;
}

} // namespace fenn::test
