#pragma once

#include "document/chapter_document.h"
#include "editor/surface_style.h"
#include "host/result.h"

#include <QString>
#include <optional>

class QMimeData;
class QTextCursor;

namespace fenn::editor {

// Content to paste: blocks placed by the block rules, or leaves inserted at the caret.
struct PastedContent
{
    std::vector<document::Block> blocks;
    bool inlineOnly = false; // the one block's leaves go in at the caret
};

// The editor's own fragment ({"namespace": "FennOrra", "nodes": [...]}); fails on text that is
// not JSON, another namespace, a missing "nodes" list or nodes that are not valid stored nodes.
[[nodiscard]] Result<PastedContent> fragmentContent(const QByteArray& fragment);

// What a paste of `data` inserts, in order of preference: the editor's fragment (a broken one is
// logged and skipped), HTML differing from the plain text, then plain text. Nothing (files, or no
// usable type) gives nullopt; plain text is returned as text to insert line by line.
struct PasteSource
{
    std::optional<PastedContent> content;
    QString plainText; // used when content is empty
};
std::optional<PasteSource> pasteSource(const QMimeData& data);

// Inserts blocks after deleting a selected range: the block at the caret is split; the first
// pasted block's leaves join the part before the caret when that is not empty and the pasted block
// is not empty, else the pasted block takes that part's place; the other blocks follow; the part
// after the caret is appended to the last pasted block. The caret ends after the pasted content.
// Each paste is one edit of the document (one undo step).
void insertContent(QTextCursor& cursor, const PastedContent& content,
                   const SurfaceMetrics& metrics);

// Plain text: each line end starts a new paragraph as Return does, each tab becomes a tab leaf
// with no format, and the rest is text in `activeBits`.
void insertPlainText(QTextCursor& cursor, const QString& text, int activeBits,
                     const SurfaceMetrics& metrics);

} // namespace fenn::editor
