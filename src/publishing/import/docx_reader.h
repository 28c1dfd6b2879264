#pragma once

#include "host/result.h"
#include "publishing/import/manuscript.h"

#include <string_view>

namespace fenn::publishing {

// Reads a Word document (DOCX) held in memory; only reads, changes nothing.
// - Paragraphs styled as headings ("Heading 1" to "Heading 9", or with an outline level) are
//   headings of that level; "Title" is a level-1 heading marked as the title. Styles count
//   through the styles they are based on.
// - Bold, italic, underline, strikethrough, superscript, subscript, small caps and capitals come
//   from the paragraph's style, the run's character style and the run's own formatting, in that
//   order; a centred paragraph stays centred.
// - A list item starts with its number or bullet as text, as numbering.xml sets it
//   (DocxNumbering), and what follows it (a tab, a space or nothing).
// - A table row is one paragraph, its cells separated by tabs and the paragraphs of a cell by
//   line breaks.
// - Text boxes and shapes (`w:txbxContent`) follow the paragraph (or row) that anchors them as
//   paragraphs of their own, read once: DrawingML's `mc:Choice`, not also its VML
//   `mc:Fallback`.
// - An empty paragraph drawn as a line (a bottom border, or LibreOffice's "Horizontal Line"
//   style) is a scene break, as is pandoc's VML horizontal rule.
// - A line break is a line break; a page break, a paragraph set to start a page and a section
//   break mark the next paragraph kept as beginning after a page break (an empty paragraph
//   holding only a page break is no scene break and is dropped).
// - Footnotes and endnotes become notes: a superscript number where each is referenced, and the
//   note's paragraphs starting with the same number, numbered in the order of first reference.
// - Deleted revisions, field codes, images and comments are left out; the comments are counted
//   (Manuscript::comments).
// - A part that is not well-formed XML is read up to its fault, and the manuscript's `notices`
//   say so ("'word/document.xml' is damaged after line 212; the text before it was imported").
// The title is the document's dc:title. Fails with the ZIP reader's text for bytes that are not
// a ZIP archive, "the file is not a Word document (it has no word/document.xml)", and for a
// document part beyond kMaxManuscriptPartBytes.
[[nodiscard]] Result<Manuscript> readDocx(std::string_view docx);

} // namespace fenn::publishing
