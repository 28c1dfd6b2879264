#pragma once

#include "document/chapter_document.h"
#include "publishing/import/manuscript.h"

#include <string>
#include <vector>

namespace fenn::publishing {

// Where a manuscript is split into chapters; the writer may pick another than the one detected.
enum class ChapterRule {
    Headings1,    // at level-1 headings ("Heading 1", "Title", outline level 0; Markdown "#")
    Headings2,    // at level-2 headings ("Heading 2"; Markdown "##")
    ChapterLines, // at chapter lines ("Chapter 12", "Prologue", "###", see chapter_lines.h), at
                  // short heading-like paragraphs that begin after a page break, and at chapter
                  // names as the manuscript export sets them, whatever their length
    OneChapter,   // the whole manuscript is one chapter
};

struct ManuscriptChapter
{
    std::string name;
    std::vector<document::Block> blocks;
    bool operator==(const ManuscriptChapter&) const = default;
};

struct ManuscriptBook
{
    std::string title; // the document's title as found in it; empty when none was
    std::vector<ManuscriptChapter> chapters; // never empty
    bool operator==(const ManuscriptBook&) const = default;
};

// The rule a manuscript is split by unless the writer picks another: level-1 headings when it
// has any other than a single title over level-2 headings; then chapter lines; then level-2
// headings; otherwise one chapter.
ChapterRule detectedChapterRule(const Manuscript& manuscript);

// Splits the manuscript by `rule`. Each chapter heading gives its chapter's name ("Chapter N",
// counting the chapters, for a divider line) and is not kept in the text; headings below the
// chapter level stay headings. The notes referenced in a chapter follow its text, in the order
// of their references. Before the first chapter heading:
// - headings and title-styled paragraphs before any body text are the document's title: the
//   first of them gives the title when the document's properties did not, and those that are
//   the title are not kept (one that says something else is kept as the text before the first
//   chapter);
// - what follows, when it is a title page as the manuscript export writes one (a few centred
//   lines; or a contact block and the word count in short lines, then the title and the author
//   centred), is left out and its first centred line gives the title when none was found;
// - any other text becomes a first chapter named "Opening".
// A first chapter whose heading is title-styled and that holds no text is the title, not a
// chapter. A rule that finds no chapter heading gives one chapter named "Chapter 1".
ManuscriptBook splitManuscript(const Manuscript& manuscript, ChapterRule rule);

// A block's text as one line: line breaks and tabs as spaces, white space collapsed, trimmed.
std::string blockLine(const document::Block& block);

} // namespace fenn::publishing
