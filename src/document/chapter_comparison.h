#pragma once

#include "document/chapter_document.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fenn::document {

// A saved version of a chapter (the snapshot) compared word by word with the chapter's current
// text, paragraph by paragraph, for the writer to read before taking the version back.
//
// Only the words count: formatting (bold, headings, alignment) and the amount of white space
// between words are not compared, so a change of formatting alone reads as unchanged text.
// Words are the word, number and punctuation segments of Unicode's word boundaries, so CJK text
// compares character by character and "said," and "said." differ only in their last segment.

enum class Change : std::uint8_t { Same, Removed, Added };

// A stretch of text: unchanged (as the snapshot has it), only in the snapshot, or only in the
// current text. The white space before a removed word is part of the snapshot's text and shown
// unchanged; added white space (before an added word, or separating an added word from a removed
// one) is never part of the snapshot's text. Line breaks are U+000A, tabs U+0009.
struct ComparedRun
{
    Change change = Change::Same;
    std::string text; // UTF-8
    bool operator==(const ComparedRun&) const = default;
};

struct ComparedParagraph
{
    std::vector<ComparedRun> runs;
    BlockKind kind = BlockKind::Paragraph; // the current text's kind where it has the paragraph
    // Unchanged, but at another place in the current text; listed where the snapshot has it.
    bool moved = false;
    // Removed where the current text joins this paragraph with the next, Added where it splits
    // it after this; Same otherwise, also for a paragraph removed or added whole.
    Change end = Change::Same;
    bool operator==(const ComparedParagraph&) const = default;
};

// The snapshot's paragraphs in their order, with the current text's added ones where it has
// them. Paragraphs found unchanged at another place count as moved, not as removed and added;
// a paragraph without words that is only on one side is left out.
struct ChapterComparison
{
    std::vector<ComparedParagraph> paragraphs;
    // Words with at least one letter or digit; punctuation changes are shown but not counted.
    std::int64_t wordsAdded = 0;
    std::int64_t wordsRemoved = 0;
};

// Paragraphs are matched first (unchanged ones, then edited ones with their new versions, by
// shortest edit scripts), then the words of the changed paragraphs are compared, so the work
// grows with the changes, not with the chapter. Text too unlike its counterpart to compare word
// by word (rewritten rather than edited) reads as removed and added whole, and so does whatever
// is left once a bounded amount of work is spent.
ChapterComparison compareChapters(const ChapterDocument& snapshot, const ChapterDocument& current);

} // namespace fenn::document
