#pragma once

#include "document/chapter_document.h"
#include "publishing/import/epub_styles.h"

#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// One spine document reduced to its name and the editor's blocks.
struct EpubChapterText
{
    std::string title; // possibly empty
    std::vector<document::Block> blocks;
    bool readAsHtml = false; // not well-formed XML: read again as HTML
    // The whole chapter's direction: its body's (epubDirection), else the book's.
    document::Direction direction = document::Direction::Auto;
    bool operator==(const EpubChapterText&) const = default;
};

// Reads an XHTML content document. The title is the first h1, h2 or h3 in the body when its text
// is not empty, else the document's first `title`. The blocks are all text of the body, as
// epubBodyBlocks reads it, except the heading that gave the title when it is the first of them:
// it is the chapter's name, and the writers set the name above the chapter's text themselves.
// Elements count by their local name, whatever their prefix. A document that is not well-formed
// XML is read again as HTML, as a browser would show it (parseMarkup). `bookDirection` is the
// direction the package states for the whole book, if any. Emphasis set by classes follows
// `bookStyles` (the book's style sheets) and the document's own `style` elements.
EpubChapterText parseEpubChapter(std::string_view xhtml,
                                 document::Direction bookDirection = document::Direction::Auto,
                                 const EmphasisStyles& bookStyles = EmphasisStyles{});

} // namespace fenn::publishing
