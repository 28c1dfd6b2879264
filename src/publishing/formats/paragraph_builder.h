#pragma once

#include "document/chapter_document.h"

#include <string_view>
#include <vector>

namespace fenn::publishing {

// Builds the editor's blocks one at a time, the way every import turns a book's paragraphs into
// the chapter format: runs of text of one format merge into one leaf; line breaks at either end
// of a block are dropped; a block without visible text is dropped; a paragraph holding only a
// scene-break mark becomes the scene break; an ordinary paragraph (no alignment) starts with a
// tab, as imported paragraphs always have. A block keeps the direction its source states, and
// without one takes its direction from its text when shown, as typed text does. Texts must be
// valid UTF-8.
class ParagraphBuilder
{
public:
    // Starts the block that text goes into next; nothing when one is open already.
    void open(document::BlockKind kind = document::BlockKind::Paragraph, std::string_view tag = {},
              document::Alignment alignment = document::Alignment::None,
              document::Direction direction = document::Direction::Auto);
    bool isOpen() const { return m_open; }
    // Whether the open block's last leaf is text: where a space or a cell's tab may follow.
    bool endsWithText() const;

    // Into the open block (opening an ordinary paragraph when none is): text of the format bits.
    void appendText(std::string_view text, int format);
    // A soft line break or a tab; nothing when no block is open.
    void lineBreak();
    void tab();

    // Ends the open block as described above; whether it was kept.
    bool finish();
    // Ends the open block, then adds the scene break.
    void sceneBreak();

    std::vector<document::Block> take();

private:
    std::vector<document::Block> m_blocks;
    document::Block m_current;
    bool m_open = false;
};

} // namespace fenn::publishing
