/*
 * Derives a chapter's text from a write number alone, so separate processes can agree on the text
 * by exchanging only that number. The text for one number is a prefix of the text for the next.
 * The document form splits that text at line feeds into paragraphs, and reading it back joins them
 * again, so a round trip gives the same string.
 */
#include "reliability/kill_text.h"

#include "document/chapter_document_json.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace fenn::test {
namespace {

constexpr std::array<std::string_view, 8> kWords{"lantern", "harbour", "quietly",  "morning",
                                                 "letters", "under",   "remember", "the"};

std::string sentence(int number)
{
    std::string text = "Sentence " + std::to_string(number) + ":";
    // Appended piece by piece here and below: GCC 12 at -O3 warns falsely (-Wrestrict) on
    // prepending a literal to a temporary string.
    for (int word = 0; word < 6 + number % 9; ++word) {
        text += ' ';
        // Sentence 1 takes seven words at indexes 7, 2, 5 and so on: "the quietly under". A step
        // of 3 visits all eight words before repeating.
        text += kWords[static_cast<std::size_t>(number * 7 + word * 3) % 8];
    }
    return text + ".";
}

} // namespace

std::string killTestText(int number)
{
    std::string text;
    for (int i = 1; i <= number; ++i) {
        // The line feed comes before sentences 6, 11, 16 and so on.
        if (i > 1)
            text += (i - 1) % 5 == 0 ? "\n" : " ";
        text += sentence(i);
    }
    return text;
}

std::string killTestDocument(int number)
{
    document::ChapterDocument chapter;
    const std::string text = killTestText(number);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        document::Block paragraph;
        document::TextLeaf leaf;
        leaf.text = text.substr(start, end - start);
        paragraph.children.emplace_back(std::move(leaf));
        chapter.blocks.push_back(std::move(paragraph));
        // After the last paragraph this is one past the size, which ends the loop; empty text
        // still yields one empty paragraph.
        start = end + 1;
    }
    return document::serializeChapterDocument(chapter);
}

Result<std::string> storedChapterText(const std::string& content)
{
    const auto chapter = document::parseChapterDocument(content);
    if (!chapter)
        return fail(chapter.error());
    std::string text;
    for (std::size_t i = 0; i < chapter->blocks.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += document::blockPlainText(chapter->blocks[i]);
    }
    return text;
}

} // namespace fenn::test
