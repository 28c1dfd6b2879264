#pragma once

#include "document/chapter_document.h"

#include <QString>
#include <memory>

class QMimeData;
class QTextCursor;

namespace fenn::editor {

// The private clipboard type of the editor's own fragment: {"namespace": "FennOrra",
// "nodes": [...]}, the nodes in the stored node format, outermost first.
inline constexpr char kFragmentMimeType[] = "application/x-fennorra-fragment";
inline constexpr char kFragmentNamespace[] = "FennOrra";

// What a range copies: whole blocks, or (for a part of one block) only its leaves.
struct CopiedContent
{
    std::vector<document::Block> blocks;
    bool inlineOnly = false; // true: the one block's leaves, without the block itself
};

// The content of the cursor's range; a range inside one block that does not cover all of its text
// copies leaves only.
CopiedContent copiedContent(const QTextCursor& cursor);

// The three clipboard representations of copied content.
QString clipboardPlainText(const CopiedContent& content);
QString clipboardHtml(const CopiedContent& content);
QByteArray clipboardFragment(const CopiedContent& content);

// Plain text, HTML and the fragment of the cursor's range; empty data at a caret.
std::unique_ptr<QMimeData> clipboardData(const QTextCursor& cursor);

} // namespace fenn::editor
