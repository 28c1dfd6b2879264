#pragma once

#include "document/chapter_document.h"

#include <QString>
#include <vector>

namespace fenn::editor {

// Pasted HTML as the editor's blocks: paragraphs and headings with their alignment and indent,
// bold, italic, underline, strikethrough, code, highlight, sub- and superscript; line breaks and
// tabs inside preformatted text as leaves; everything else keeps only its text. No script runs
// and nothing is loaded: images and style sheets that name other resources are not fetched.
std::vector<document::Block> htmlBlocks(const QString& html);

} // namespace fenn::editor
