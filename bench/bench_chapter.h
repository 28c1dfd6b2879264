#pragma once

// The chapter the editor benchmarks work on.

#include "document/chapter_document.h"
#include "editor/chapter_storage.h"

#include <algorithm>
#include <random>
#include <string>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::bench {

// Prose in paragraphs of 60 to 120 words, some bold or italic, a scene break every 30 paragraphs.
inline document::ChapterDocument makeChapter(int totalWords)
{
    static const char* const vocabulary[] = {
        "the",    "night",   "was",     "long,", "and",        "she",        "walked",
        "slowly", "towards", "harbour", "where", "lanterns",   "swayed",     "in",
        "wind.",  "Nobody",  "spoke;",  "water", "remembered", "everything."};
    std::mt19937 random(7);
    document::ChapterDocument chapter;
    int words = 0;
    int paragraphs = 0;
    while (words < totalWords) {
        if (++paragraphs % 30 == 0) {
            chapter.blocks.push_back(
                document::Block{.children = {document::TextLeaf{.text = "* * *"}},
                                .alignment = document::Alignment::Center});
            continue;
        }
        document::Block block;
        const int length = std::min(60 + static_cast<int>(random() % 61), totalWords - words);
        std::string run;
        for (int i = 0; i < length; ++i) {
            run += vocabulary[random() % std::size(vocabulary)];
            run += ' ';
            if (random() % 25 == 0 && i + 2 < length) {
                block.children.push_back(document::TextLeaf{.text = run});
                run.clear();
                block.children.push_back(document::TextLeaf{
                    .text = "marked words ", .format = 1 + static_cast<int>(random() % 3)});
                i += 2;
            }
        }
        if (!run.empty())
            block.children.push_back(document::TextLeaf{.text = run});
        words += length;
        chapter.blocks.push_back(std::move(block));
    }
    return chapter;
}

// Storage holding one stored chapter text and keeping the last text written.
class OneChapter : public editor::ChapterStorage
{
public:
    std::string storedText;
    Result<store::ChapterRecord> loadChapter(const editor::ChapterAddress&) override
    {
        return store::ChapterRecord{"c", "c", storedText};
    }
    VoidResult saveChapterContent(const editor::ChapterAddress&,
                                  const editor::ChapterWrite& write) override
    {
        savedText = write.storedText;
        return {};
    }
    std::string savedText;
};

} // namespace fenn::bench
