/*
 * Translates between the one-line-per-block notation and chapters, so tests can state a document
 * and its selection as a string. parseNotation builds the chapter and counts marker positions,
 * showNotation puts both into a live document, and describe writes a live document back. Both
 * directions rely on QTextDocument's way of counting: one position for each UTF-16 unit and one
 * for each block end. A change to the notation therefore has to be made in the parser and in the
 * writer together.
 */
#include "document_notation.h"

#include "editor/document_mapping.h"

#include <QStringList>
#include <QTextBlock>
#include <stdexcept>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor::test {
namespace {

using namespace fenn::document;

const QChar kTabMark(0x2192);
const QChar kBreakMark(0x21B5);

Block parseHeader(const QString& header)
{
    Block block;
    const QStringList words = header.split(QChar(u' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        throw std::invalid_argument("block without kind");
    if (words[0].startsWith(u'h')) {
        block.kind = BlockKind::Heading;
        block.tag = words[0].toStdString();
    }
    // Words after the kind may come in any order, and a word without a known prefix is taken as an
    // alignment name. In "p center indent=2", mid(7) skips "indent=" and leaves 2.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word.startsWith(QStringLiteral("indent=")))
            block.indent = word.mid(7).toInt();
        else if (word.startsWith(QStringLiteral("tf=")))
            block.textFormat = word.mid(3).toInt();
        else
            block.alignment = alignmentFromName(word.toStdString());
    }
    return block;
}

void appendText(Block& block, const QString& text, int format)
{
    // The parser hands over one character at a time, and joining equal formats turns them into
    // runs. A marker between two characters does not split a run, so "a|b" is a single leaf.
    if (auto* last =
            block.children.empty() ? nullptr : std::get_if<TextLeaf>(&block.children.back());
        last && last->format == format)
        last->text += text.toStdString();
    else
        block.children.push_back(TextLeaf{.text = text.toStdString(), .format = format});
}

QString markersAt(int at, int caret, int start, int end)
{
    // Callers pass -1 for a marker that is not there, which no position equals. Where both ends of
    // a range meet one position, the opening bracket comes first.
    QString out;
    if (at == caret)
        out += u'|';
    if (at == start)
        out += u'[';
    if (at == end)
        out += u']';
    return out;
}

// One leaf; a marker at a leaf's edge is written outside its format brackets.
QString leafText(const Leaf& leaf, int from, int caret, int start, int end, int& offset)
{
    QString body;
    int format = 0;
    if (const auto* text = std::get_if<TextLeaf>(&leaf)) {
        body = QString::fromStdString(text->text);
        format = text->format;
    } else if (const auto* tab = std::get_if<TabLeaf>(&leaf)) {
        body = kTabMark;
        format = tab->format;
    } else {
        body = kBreakMark;
    }
    QString out = markersAt(from + offset, caret, start, end);
    if (format != 0)
        out += QStringLiteral("<%1>").arg(format);
    // The marker before the first character is already written ahead of the format bracket, so the
    // loop skips it. The position behind the last character is left to the next leaf or to
    // describe, which puts a caret at the end of bold ab as "<1>ab</>|".
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (i > 0)
            out += markersAt(from + offset, caret, start, end);
        out += body[i];
        ++offset;
    }
    if (format != 0)
        out += QStringLiteral("</>");
    return out;
}

} // namespace

MarkedDocument parseNotation(std::string_view notation)
{
    MarkedDocument marked;
    const QStringList lines =
        QString::fromUtf8(notation.data(), static_cast<qsizetype>(notation.size()))
            .split(QChar(u'\n'));
    // For "p: a[b" followed by "h2: c]d" the anchor is 1, the first block ends at 2, c starts at 3
    // and the range ends at 4.
    int position = 0;
    for (const QString& line : lines) {
        // Only the first ": " separates header and leaves, so the text itself may contain more of
        // them. A line that just ends in a colon is an empty block.
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        if (colon < 0 && !line.endsWith(u':'))
            throw std::invalid_argument("block line without ': '");
        Block block = parseHeader(line.left(colon < 0 ? line.size() - 1 : colon));
        const QString leaves = colon < 0 ? QString() : line.mid(colon + 2);
        int format = 0;
        for (qsizetype i = 0; i < leaves.size(); ++i) {
            const QChar c = leaves[i];
            if (c == u'<') {
                const qsizetype close = leaves.indexOf(u'>', i);
                const QString inside = leaves.mid(i + 1, close - i - 1);
                // The number replaces the current format and does not add to it, and "/" sets it
                // back to 0, so formats do not nest.
                format = inside == QStringLiteral("/") ? 0 : inside.toInt();
                i = close;
            } else if (c == u'|') {
                marked.anchor = marked.position = position;
            } else if (c == u'[') {
                marked.anchor = position;
            } else if (c == u']') {
                marked.position = position;
            } else if (c == kTabMark) {
                block.children.push_back(TabLeaf{.format = format});
                ++position;
            } else if (c == kBreakMark) {
                block.children.push_back(LineBreakLeaf{});
                ++position;
            } else {
                appendText(block, QString(c), format);
                ++position;
            }
        }
        ++position; // the block end
        marked.document.blocks.push_back(std::move(block));
    }
    return marked;
}

QTextCursor showNotation(QTextDocument& document, std::string_view text)
{
    const MarkedDocument marked = parseNotation(text);
    showChapter(marked.document, document, SurfaceMetrics{});
    // Building the chapter is not a step of the test, so an undo must stop at the document as it
    // was first shown.
    document.clearUndoRedoStacks();
    QTextCursor cursor(&document);
    // Without markers the cursor stays at the start of the document. Otherwise the first call
    // moves both ends and the second only the caret, which leaves the range between them.
    if (marked.anchor >= 0) {
        cursor.setPosition(marked.anchor);
        cursor.setPosition(marked.position, QTextCursor::KeepAnchor);
    }
    return cursor;
}

std::string describe(const QTextDocument& document, const QTextCursor* cursor)
{
    const ChapterDocument chapter = readChapter(document);
    const bool range = cursor && cursor->hasSelection();
    const int caret = cursor && !range ? cursor->position() : -1;
    // The ends are taken in document order, so a range selected backwards is written like one
    // selected forwards.
    const int start = range ? cursor->selectionStart() : -1;
    const int end = range ? cursor->selectionEnd() : -1;
    std::string out;
    // Walked in step with the chapter's blocks, which relies on readChapter giving one block for
    // each live block in the same order.
    QTextBlock textBlock = document.begin();
    for (const Block& block : chapter.blocks) {
        if (!out.empty())
            out += '\n';
        out += block.kind == BlockKind::Heading ? block.tag : "p";
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + string.
        if (block.alignment != Alignment::None) {
            out += ' ';
            out += alignmentName(block.alignment);
        }
        if (block.indent != 0)
            out += " indent=" + std::to_string(block.indent);
        // The remembered format is written for empty blocks only. In a block with leaves it is
        // left out, and the leaves show their own formats.
        if (block.textFormat != 0 && block.children.empty())
            out += " tf=" + std::to_string(block.textFormat);
        out += ": ";
        const int from = textBlock.position();
        int offset = 0;
        QString leaves;
        for (const Leaf& leaf : block.children)
            leaves += leafText(leaf, from, caret, start, end, offset);
        // Writes the markers at the end of the block, which is also the only place for them in an
        // empty one.
        leaves += markersAt(from + offset, caret, start, end);
        out += leaves.toStdString();
        textBlock = textBlock.next();
    }
    return out;
}

} // namespace fenn::editor::test
