#pragma once

#include "document/chapter_document.h"
#include "publishing/formats/paragraph_builder.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fenn::publishing {

// A manuscript as read from a DOCX, Markdown or text file, before it is split into chapters:
// its blocks in the editor's form, each with what the chapter rules look at.
struct ManuscriptBlock
{
    document::Block block;
    int level = 0;      // heading level 1 to 9 in the source ("Heading 1", "#"), 0 for body
    bool title = false; // styled as the document's title
    bool afterPageBreak = false; // begins on a new page
    // Opens its paragraph with the page break and is centred, as the manuscript export sets a
    // chapter's name: a chapter heading whatever its length, when its text is bold.
    bool opensWithPageBreak = false;
    // A line of "#" in a text file: a chapter boundary when split at chapter lines, otherwise
    // the scene break it is stored as.
    bool divider = false;
    std::vector<std::size_t> notes; // the notes referenced in it, indexes into Manuscript::notes
    bool operator==(const ManuscriptBlock&) const = default;
};

struct Manuscript
{
    std::string title; // the document's own title from its properties; empty when it has none
    std::vector<ManuscriptBlock> blocks;
    std::vector<std::vector<document::Block>> notes; // footnotes and endnotes, each its paragraphs
    // What was not read whole, in the writer's words ("'word/document.xml' is damaged after
    // line 212; the text before it was imported"), for the preview and the notice.
    std::vector<std::string> notices;
    std::size_t comments = 0; // the document's comments, which are not imported
    bool operator==(const Manuscript&) const = default;
};

// What an import of the manuscript leaves out or could not read, one sentence each: its
// `notices`, then "4 comments are not imported" where it has comments.
std::vector<std::string> manuscriptNotes(const Manuscript& manuscript);

// Builds a manuscript block by block on the shared paragraph building: each block kept carries
// the level and title mark it was opened with, the page break before it, and the notes
// referenced in it.
class ManuscriptBuilder
{
public:
    // Starts the next block, unless one is open: a heading of `level` (1 to 9; "h6" in the
    // editor beyond 6) or, with 0, a paragraph, in the direction the source states (Auto: none).
    void open(int level = 0, document::Alignment alignment = document::Alignment::None,
              bool title = false, document::Direction direction = document::Direction::Auto);
    ParagraphBuilder& paragraphs() { return m_paragraphs; }
    // A note referenced in the open block (or, when it is dropped, in the next one kept).
    void noteReference(std::size_t note) { m_pendingNotes.push_back(note); }
    // Ends the open block; the next block kept begins on a new page.
    void pageBreak();
    // Marks the open block as opening with the page break before it (ManuscriptBlock).
    void markOpensWithPageBreak() { m_opensWithPageBreak = m_paragraphs.isOpen(); }
    void sceneBreak();
    void dividerLine();
    void finish();
    std::size_t addNote(std::vector<document::Block> paragraphs);

    Manuscript take(std::string title);

private:
    void record(int level, bool title);

    ParagraphBuilder m_paragraphs;
    std::vector<ManuscriptBlock> m_marks; // the blocks' marks, their blocks taken at the end
    std::vector<std::vector<document::Block>> m_notes;
    std::vector<std::size_t> m_pendingNotes;
    int m_level = 0;
    bool m_title = false;
    bool m_pageBreak = false;
    bool m_opensWithPageBreak = false;
};

} // namespace fenn::publishing
