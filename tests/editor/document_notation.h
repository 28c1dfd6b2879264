#pragma once

#include "document/chapter_document.h"

#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <string_view>

namespace fenn::editor::test {

// A compact way to write a chapter with a caret or a range, one block per line:
//   "p: It was| late."            paragraph with a caret
//   "p center: [* * *]"           centred paragraph with a range
//   "h2: Title"                   heading (h1 to h6)
//   "p indent=2 tf=1: "           indent level and remembered typing format
// Leaves: plain characters are text with format 0, "<3>text</>" text with format bits 3,
// "→" a tab leaf ("<1>→</>" a bold tab), "↵" a line break.
struct MarkedDocument
{
    document::ChapterDocument document;
    int anchor = -1;
    int position = -1;
};
MarkedDocument parseNotation(std::string_view text);

// Shows `text` in `document` and returns a cursor with its caret or range.
QTextCursor showNotation(QTextDocument& document, std::string_view text);

// The stored document held by `document` in the same notation, with the cursor's caret ("|") or
// range ("[", "]") when given.
std::string describe(const QTextDocument& document, const QTextCursor* cursor = nullptr);

} // namespace fenn::editor::test
