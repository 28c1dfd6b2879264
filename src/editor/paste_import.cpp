/*
 * Reads what the clipboard offers and puts it into the document at the caret. pasteSource picks
 * one form of the data: blocks, which go to insertContent, or plain text, which goes to
 * insertPlainText. The editor's own fragment is first parsed and checked by fragmentContent. Both
 * inserting functions delete the selection first and do their work inside one WholeEdit, leaving
 * the passed cursor after the new content.
 */
#include "editor/paste_import.h"

#include "document/chapter_document_json.h"
#include "editor/clipboard_export.h"
#include "editor/document_mapping.h"
#include "editor/html_conversion.h"
#include "editor/text_input_commands.h"
#include "editor/text_properties.h"
#include "host/json_text.h"
#include "host/logging.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace fenn::editor {

using namespace fenn::document;

namespace {

// A node that is no object, or has no text "type", counts as a leaf here; judging whether it is
// valid is left to parseChapterDocument.
bool isBlockNode(const nlohmann::ordered_json& node)
{
    const auto type = node.find("type");
    return type != node.end() && type->is_string() && (*type == "paragraph" || *type == "heading");
}

// Whether a block holds anything; an empty pasted block never joins the text before the caret.
bool hasLeaves(const Block& block)
{
    return !block.children.empty();
}

// One edit block around a whole paste: the document reports the change (and lays it out) once
// instead of once per inserted piece, and the paste is one undo step wherever it is called from.
class WholeEdit
{
public:
    explicit WholeEdit(QTextCursor& cursor) : m_cursor(cursor) { m_cursor.beginEditBlock(); }
    // Closes the edit block on the early returns of insertContent too; each beginEditBlock needs
    // its matching end.
    ~WholeEdit() { m_cursor.endEditBlock(); }
    WholeEdit(const WholeEdit&) = delete;
    WholeEdit& operator=(const WholeEdit&) = delete;

private:
    QTextCursor& m_cursor;
};

} // namespace

Result<PastedContent> fragmentContent(const QByteArray& fragment)
{
    const auto parsed =
        host::parseJsonText(std::string_view(fragment.constData(), std::size_t(fragment.size())));
    if (!parsed)
        return fail(ErrorKind::InvalidInput,
                    "clipboard fragment is not valid JSON: " + parsed.error().message);
    const nlohmann::ordered_json& json = *parsed;
    // value() throws on anything but an object, so the object test must come first. A missing
    // namespace becomes null and does not match.
    if (!json.is_object() ||
        json.value("namespace", nlohmann::ordered_json()) != kFragmentNamespace)
        return fail(ErrorKind::InvalidInput, "clipboard fragment is not the editor's own");
    const auto nodes = json.find("nodes");
    if (nodes == json.end() || !nodes->is_array() || nodes->empty())
        return fail(ErrorKind::InvalidInput, "clipboard fragment has no \"nodes\" list");
    // The first node decides for the whole list; front() relies on the empty list having been
    // refused above.
    const bool blocks = isBlockNode(nodes->front());
    nlohmann::ordered_json children = *nodes;
    // Leaves cannot stand directly under the root, so they get a paragraph around them. inlineOnly
    // then tells insertContent to use that paragraph's leaves and ignore its format.
    if (!blocks)
        children = nlohmann::ordered_json::array(
            {nlohmann::ordered_json{{"type", "paragraph"}, {"children", *nodes}}});
    // The nodes are read as the stored document they would be part of, by the one reader.
    const nlohmann::ordered_json stored{
        {"root", nlohmann::ordered_json{{"type", "root"}, {"children", std::move(children)}}}};
    Result<ChapterDocument> document = parseChapterDocument(stored.dump());
    if (!document)
        return fail(ErrorKind::InvalidInput, "clipboard fragment: " + document.error().message);
    return PastedContent{std::move(document->blocks), !blocks};
}

std::optional<PasteSource> pasteSource(const QMimeData& data)
{
    const QString fragmentType = QString::fromLatin1(kFragmentMimeType);
    if (data.hasFormat(fragmentType)) {
        Result<PastedContent> content = fragmentContent(data.data(fragmentType));
        if (content)
            return PasteSource{std::move(*content), {}};
        host::moduleLogger("editor")->warn(content.error().message);
    }
    if (data.hasHtml() && data.html() != data.text())
        return PasteSource{PastedContent{htmlBlocks(data.html()), false}, {}};
    if (data.hasUrls()) {
        // Links paste as their text; files insert nothing.
        QStringList links;
        for (const QUrl& url : data.urls())
            if (!url.isLocalFile())
                links << url.toString();
        // A list of nothing but local files ends the paste here, before any text offered beside it
        // is looked at.
        if (links.isEmpty())
            return std::nullopt;
        if (!data.hasText())
            return PasteSource{std::nullopt, links.join(QChar(u'\n'))};
    }
    if (data.hasText())
        return PasteSource{std::nullopt, data.text()};
    return std::nullopt;
}

void insertContent(QTextCursor& cursor, const PastedContent& content, const SurfaceMetrics& metrics)
{
    const WholeEdit edit(cursor);
    cursor.removeSelectedText();
    // The selection is already gone, so empty content still deletes the selected range.
    if (content.blocks.empty())
        return;
    if (content.inlineOnly) {
        insertLeaves(cursor, content.blocks.front());
        return;
    }
    const int root =
        cursor.document()->rootFrame()->frameFormat().intProperty(textprop::RootDirection);
    std::size_t next = 0;
    const Block& first = content.blocks.front();
    // With the caret in "ab|cd", pasting X and Y gives "abX" and "Ycd". If the first block is
    // empty, neither branch runs and next stays 0, so the loop inserts it as a block of its own
    // between "ab" and the rest.
    if (!cursor.atBlockStart() && hasLeaves(first)) {
        insertLeaves(cursor, first);
        next = 1;
    } else if (cursor.atBlockStart()) {
        // Nothing stands before the caret: the first pasted block takes that empty part's place.
        cursor.setBlockFormat(storedBlockFormat(first, metrics, root));
        cursor.setBlockCharFormat(typingFormat(first));
        insertLeaves(cursor, first);
        next = 1;
    }
    // Splitting at the caret each time carries the text after it along into the last block.
    for (; next < content.blocks.size(); ++next) {
        const Block& block = content.blocks[next];
        cursor.insertBlock(storedBlockFormat(block, metrics, root), typingFormat(block));
        insertLeaves(cursor, block);
    }
}

void insertPlainText(QTextCursor& cursor, const QString& text, int activeBits,
                     const SurfaceMetrics& metrics)
{
    const WholeEdit edit(cursor);
    cursor.removeSelectedText();
    // Taken once, after the deletion and before any insertion, so every line of the paste gets the
    // same format.
    const QTextCharFormat textFormat = leafFormatAtCaret(cursor, activeBits);
    QTextCharFormat tabFormat = textFormat;
    tabFormat.clearProperty(textprop::RunFormat);
    tabFormat.clearProperty(textprop::RunStyle);

    qsizetype from = 0;
    // Runs one step past the end, so the last piece is inserted without extra code after the loop.
    // "a\tb\r\nc" gives "a", a tab, "b", a new paragraph and "c".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i].unicode() : 0;
        const bool lineEnd =
            c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
        // The index, not c being 0, marks the end, since the text may itself hold a null
        // character.
        if (i < text.size() && c != u'\t' && !lineEnd)
            continue;
        if (i > from)
            cursor.insertText(text.mid(from, i - from), textFormat);
        if (c == u'\t') {
            cursor.insertText(QString(QChar(kTabChar)), tabFormat);
        } else if (lineEnd) {
            // "\r\n" is one line end.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            insertNewBlock(cursor, activeBits, metrics);
        }
        from = i + 1;
    }
}

} // namespace fenn::editor
