#pragma once

#include "host/result.h"
#include "publishing/import/manuscript.h"

#include <string_view>

namespace fenn::publishing {

// Reads a Word document (DOCX) held in memory; only reads, changes nothing.
// - Paragraphs styled as headings ("Heading 1" to "Heading 9", or with an outline level) are
//   headings of that level; "Title" is a level-1 heading marked as the title. Styles count
//   through the styles they are based on.
// - Bold and italic come from the paragraph's style, the run's character style and the run's
//   own formatting, in that order; a centred paragraph stays centred.
// - A line break is a line break; a page break, a paragraph set to start a page and a section
//   break mark the next paragraph kept as beginning after a page break (an empty paragraph
//   holding only a page break is no scene break and is dropped).
// - Footnotes and endnotes become notes: a superscript number where each is referenced, and the
//   note's paragraphs starting with the same number, numbered in the order of first reference.
// - Deleted revisions, field codes and text boxes are left out; tables give one paragraph per
//   cell paragraph.
// The title is the document's dc:title. Fails with the ZIP reader's text for bytes that are not
// a ZIP archive, "the file is not a Word document (it has no word/document.xml)", and for a
// document part beyond kMaxManuscriptPartBytes.
[[nodiscard]] Result<Manuscript> readDocx(std::string_view docx);

} // namespace fenn::publishing
