#pragma once

#include "document/chapter_document.h"

#include <pugixml.hpp>
#include <vector>

namespace fenn::publishing {

class EmphasisStyles;

// The text of an XHTML body as the editor's blocks, in reading order, every piece of text in
// exactly one block.
// - Each innermost block element (p, div, li, dt, dd, blockquote, figcaption, aside, header,
//   footer, pre, SVG text, ...) gives a block; text between nested blocks, or directly in the
//   body, gives a block of its own. Inline elements stay inside their block.
// - h1 to h6 give headings of their level. Other blocks are paragraphs starting with a tab, except
//   an `hr` or a paragraph holding only a scene-break mark ("* * *", "#", "~", "§", ...), which
//   become the editor's scene break: "* * *" centred, without a tab.
// - A table row is one paragraph, its cells separated by tabs; block boundaries inside a row are
//   line breaks.
// - Text in b and strong carries the bold bit, in i, em, cite and dfn the italic bit, in u and
//   ins underline, in s, strike and del strikethrough, in sub and sup subscript and superscript;
//   `styles` add what the book's CSS gives an element's classes and its style attribute; br is a
//   line break. White space collapses as a browser shows it, except in pre, whose line ends are
//   line breaks and whose tabs are tabs.
// - Text of script, style and template, SVG metadata (title, desc, metadata), MathML annotations
//   and ruby annotations (rt, rp) is left out; ruby base text stays.
// - A block takes the direction ("dir": "ltr", "rtl") its nearest block element inside the body
//   states; without one, the chapter's (epubDirection of the body) or its text's applies.
// Blocks without visible text are dropped. Texts are valid UTF-8.
std::vector<document::Block> epubBodyBlocks(pugi::xml_node body, const EmphasisStyles& styles);

// The direction an element's "dir" states ("ltr", "rtl"; "auto" leaves it to the text: Auto),
// or else its nearest ancestor's, or else, when none states one, `otherwise`.
document::Direction epubDirection(pugi::xml_node element, document::Direction otherwise);

} // namespace fenn::publishing
