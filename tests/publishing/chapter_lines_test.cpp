/*
 * Checks which lines of text count as chapter openings, either named or a divider, and which are
 * ordinary prose.
 */
#include "publishing/import/chapter_lines.h"

#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

TEST(ChapterLines, RecognisesChapterHeadingsAndNotSentences)
{
    using enum ChapterLineKind;
    struct Case
    {
        const char* line;
        std::optional<ChapterLineKind> kind;
    };
    // A number or number word may end the line or be followed by punctuation and a title; running
    // on into plain words, as in "Chapter one was the hardest to write.", makes the line a
    // sentence. Three or six hashes divide, but one hash or spaced hashes do not.
    const Case cases[] = {
        {"Chapter 12", Named},
        {"  chapter 3  ", Named},
        {"CHAPTER XII", Named},
        {"Chapter IV. The Wreck", Named},
        {"Chapter Twelve: The Ferry", Named},
        {"Chapter Twenty-One", Named},
        {"Chapter Twenty One \u2014 Home", Named},
        {"Part Two", Named},
        {"BOOK I", Named},
        {"Prologue", Named},
        {"EPILOGUE", Named},
        {"Epilogue: Ten Years On", Named},
        {"Interlude", Named},
        {"###", Divider},
        {"######", Divider},
        {"#", std::nullopt},
        {"# # #", std::nullopt},
        {"* * *", std::nullopt},
        {"Chapter one was the hardest to write.", std::nullopt},
        {"Part of me wanted to stay.", std::nullopt},
        {"Book two of the series sold well", std::nullopt},
        {"Chapter", std::nullopt},
        {"Chapter 12th", std::nullopt},
        {"Chapters 1", std::nullopt},
        {"Prologues are rare", std::nullopt},
        {"The prologue", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(chapterLineKind(c.line), c.kind);
    }
    // The start matches a heading, but its 11 characters and the 200 after them make 211, which is
    // too long for one.
    EXPECT_EQ(chapterLineKind("Chapter 1: " + std::string(200, 'x')), std::nullopt)
        << "a line as long as a paragraph is prose";
}

} // namespace
} // namespace fenn::publishing
