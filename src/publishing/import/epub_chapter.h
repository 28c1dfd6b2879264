#pragma once

#include "document/chapter_document.h"

#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// One spine document reduced to its name and the editor's blocks.
struct EpubChapterText
{
    std::string title; // possibly empty
    std::vector<document::Block> blocks;
    // The whole chapter's direction: its body's (epubDirection), else the book's.
    document::Direction direction = document::Direction::Auto;
    bool operator==(const EpubChapterText&) const = default;
};

// Reads an XHTML content document. The title is the first h1, h2 or h3 in the body when its text
// is not empty, else the document's first `title`. The blocks are all text of the body, as
// epubBodyBlocks reads it (the heading that gave the title is the first of them). Elements count
// by their local name, whatever their prefix. Markup that is not well-formed yields what could be
// read. `bookDirection` is the direction the package states for the whole book, if any.
EpubChapterText parseEpubChapter(std::string_view xhtml,
                                 document::Direction bookDirection = document::Direction::Auto);

} // namespace fenn::publishing
