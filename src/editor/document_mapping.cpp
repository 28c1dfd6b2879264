/*
 * Maps chapter blocks to a live QTextDocument and back. showChapter and insertLeaves write leaves
 * as text whose char format carries their values as custom properties; readChapter and readBlocks
 * turn the fragments back into leaves through readRun and LeafCollector. The two directions depend
 * on each other: a property set on writing has to be picked up by the reading side, or its value
 * is lost. One fragment can hold several leaves and one leaf can span several fragments, so
 * reading splits and joins text as it goes.
 */
#include "editor/document_mapping.h"

#include "editor/text_properties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <variant>

namespace fenn::editor {

using namespace fenn::document;

namespace {

// Characters of a text leaf that QTextCursor::insertText would turn into a block end.
bool endsBlockInQt(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

QString qString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Sets only values that differ from the default. An absent property reads back as 0 or an empty
// string in runProperties, so nothing is lost.
QTextCharFormat leafFormat(int format, const std::string& style)
{
    QTextCharFormat charFormat;
    if (format != 0)
        charFormat.setProperty(textprop::RunFormat, format);
    if (!style.empty())
        charFormat.setProperty(textprop::RunStyle, qString(style));
    return charFormat;
}

QTextCharFormat textLeafFormat(const TextLeaf& leaf, int serial)
{
    QTextCharFormat charFormat = leafFormat(leaf.format, leaf.style);
    if (leaf.detail != 0)
        charFormat.setProperty(textprop::RunDetail, leaf.detail);
    if (leaf.mode != TextMode::Normal)
        charFormat.setProperty(textprop::RunMode, static_cast<int>(leaf.mode));
    // Qt joins neighbouring runs of equal format; a serial keeps unmergeable leaves apart.
    if ((leaf.detail & kUnmergeable) != 0 || leaf.mode != TextMode::Normal)
        charFormat.setProperty(textprop::RunSerial, serial);
    return charFormat;
}

} // namespace

// Stores the block's enums as plain integers, which readBlock casts back.
QTextBlockFormat storedBlockFormat(const Block& block, const SurfaceMetrics& metrics,
                                   int rootDirection)
{
    QTextBlockFormat format;
    format.setProperty(textprop::BlockKind, block.kind == BlockKind::Heading ? 1 : 0);
    if (block.kind == BlockKind::Heading)
        format.setProperty(textprop::HeadingTag, qString(block.tag));
    format.setProperty(textprop::BlockAlignment, static_cast<int>(block.alignment));
    format.setProperty(textprop::BlockIndent, block.indent);
    format.setProperty(textprop::BlockDirection, static_cast<int>(block.direction));
    format.setProperty(textprop::BlockTextFormat, block.textFormat);
    format.setProperty(textprop::BlockTextStyle, qString(block.textStyle));
    applyBlockVisuals(format, metrics, rootDirection);
    return format;
}

namespace {

// Inserts one leaf in pieces, since a tab or line end inside a text leaf has to stay part of that
// leaf. Each such character goes in alone with its code in LiteralChar, and readRun puts it back.
// For "a\nb" that makes three inserts: a, a line break character marked 10, and b.
void insertTextLeaf(QTextCursor& cursor, const TextLeaf& leaf, int serial)
{
    const QString text = qString(leaf.text);
    const QTextCharFormat format = textLeafFormat(leaf, serial);
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool literal = c == kTabChar || c == kLineBreakChar || endsBlockInQt(c);
        if (!literal)
            continue;
        if (i > plainFrom)
            cursor.insertText(text.mid(plainFrom, i - plainFrom), format);
        QTextCharFormat literalFormat = format;
        literalFormat.setProperty(textprop::LiteralChar, static_cast<int>(c));
        // insertText would start a new block at a line end, so a line break character stands in
        // for it while the marker holds the real one.
        cursor.insertText(QString(QChar(endsBlockInQt(c) ? kLineBreakChar : c)), literalFormat);
        plainFrom = i + 1;
    }
    if (plainFrom < text.size())
        cursor.insertText(text.mid(plainFrom), format);
}

} // namespace

void insertLeaves(QTextCursor& cursor, const Block& block)
{
    // The format a line break takes over. Before any text or tab it is the block's typing format.
    QTextCharFormat previous = leafFormat(block.textFormat, block.textStyle);
    int serial = 0;
    for (const Leaf& leaf : block.children) {
        if (const auto* text = std::get_if<TextLeaf>(&leaf)) {
            if (text->text.empty())
                continue;
            // Counting up per inserted leaf gives two adjacent token leaves the serials 1 and 2,
            // so their formats differ and Qt keeps two fragments.
            insertTextLeaf(cursor, *text, ++serial);
            previous = textLeafFormat(*text, serial);
        } else if (const auto* tab = std::get_if<TabLeaf>(&leaf)) {
            previous = leafFormat(tab->format, tab->style);
            cursor.insertText(QString(QChar(kTabChar)), previous);
        } else {
            // A line break has no format of its own; it carries its neighbour's so that typing
            // after it goes on in the same format.
            QTextCharFormat format = previous;
            // readRun takes a line break character for a leaf of its own only where LiteralChar is
            // absent.
            format.clearProperty(textprop::LiteralChar);
            cursor.insertText(QString(QChar(kLineBreakChar)), format);
        }
    }
}

namespace {

// The values that decide whether neighbouring text joins into one leaf. LiteralChar is not among
// them, so the pieces insertTextLeaf made of one leaf join again.
struct RunProperties
{
    int format = 0;
    std::string style;
    int detail = 0;
    TextMode mode = TextMode::Normal;
    int serial = 0;
    bool operator==(const RunProperties&) const = default;
};

RunProperties runProperties(const QTextCharFormat& format)
{
    return {format.intProperty(textprop::RunFormat),
            format.stringProperty(textprop::RunStyle).toStdString(),
            format.intProperty(textprop::RunDetail),
            static_cast<TextMode>(format.intProperty(textprop::RunMode)),
            format.intProperty(textprop::RunSerial)};
}

// Gathers text of equal run properties and emits it as one leaf. Text stays pending until
// different properties, another leaf or flush arrives, so the owner has to call flush at the end;
// destruction does not do it. The vector is held by reference and must outlive the collector.
class LeafCollector
{
public:
    explicit LeafCollector(std::vector<Leaf>& leaves) : m_leaves(leaves) {}

    void addText(const RunProperties& run, const QString& text)
    {
        if (text.isEmpty())
            return;
        // Checked before m_pendingRun is replaced, since flush writes the pending text with the
        // old properties.
        if (!m_pending.isEmpty() && run != m_pendingRun)
            flush();
        m_pendingRun = run;
        m_pending += text;
    }

    void addLeaf(Leaf leaf)
    {
        flush();
        m_leaves.push_back(std::move(leaf));
    }

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        m_leaves.push_back(TextLeaf{m_pending.toStdString(), m_pendingRun.format,
                                    m_pendingRun.detail, m_pendingRun.mode, m_pendingRun.style});
        m_pending.clear();
    }

private:
    std::vector<Leaf>& m_leaves;
    RunProperties m_pendingRun;
    QString m_pending;
};

// Reads `text`, a run of `format` or a part of one, into leaves.
void readRun(const QTextCharFormat& format, const QString& text, LeafCollector& leaves)
{
    const RunProperties run = runProperties(format);
    // One value serves the whole run because its format is the same throughout; two line feeds in
    // a row can share a fragment, and each is restored.
    const int literal = format.intProperty(textprop::LiteralChar);
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != kTabChar && c != kLineBreakChar)
            continue;
        if (literal != 0) {
            // A text leaf's own tab, line separator or line end, kept as a character of the run.
            leaves.addText(run, text.mid(plainFrom, i - plainFrom) + QChar(char16_t(literal)));
            plainFrom = i + 1;
            continue;
        }
        // Without the marker a run can hold several leaves: a, tab, b in equal format gives a text
        // leaf, a tab leaf and another text leaf.
        leaves.addText(run, text.mid(plainFrom, i - plainFrom));
        if (c == kTabChar)
            leaves.addLeaf(TabLeaf{run.format, run.style});
        else
            leaves.addLeaf(LineBreakLeaf{});
        plainFrom = i + 1;
    }
    leaves.addText(run, text.mid(plainFrom));
}

// Reads the block, keeping of its leaves only the characters in [from, to).
Block readBlock(const QTextBlock& textBlock, int from, int to)
{
    // Block values are read in full even when the range keeps only part of the leaves.
    const QTextBlockFormat format = textBlock.blockFormat();
    Block block;
    block.kind = isHeading(format) ? BlockKind::Heading : BlockKind::Paragraph;
    if (block.kind == BlockKind::Heading)
        block.tag = format.stringProperty(textprop::HeadingTag).toStdString();
    block.alignment = static_cast<Alignment>(format.intProperty(textprop::BlockAlignment));
    block.indent = format.intProperty(textprop::BlockIndent);
    block.direction = static_cast<Direction>(format.intProperty(textprop::BlockDirection));
    block.textFormat = format.intProperty(textprop::BlockTextFormat);
    block.textStyle = format.stringProperty(textprop::BlockTextStyle).toStdString();
    LeafCollector leaves(block.children);
    for (auto it = textBlock.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // The range is in document positions but the fragment's text is indexed from 0: a range
        // from 12 in a fragment at 10 begins at index 2.
        const int start = qMax(from, fragment.position());
        const int end = qMin(to, fragment.position() + fragment.length());
        if (start < end)
            readRun(fragment.charFormat(),
                    fragment.text().mid(start - fragment.position(), end - start), leaves);
    }
    leaves.flush();
    return block;
}

} // namespace

void showChapter(const ChapterDocument& chapter, QTextDocument& document,
                 const SurfaceMetrics& metrics)
{
    document.clear();
    QTextFrameFormat rootFormat = document.rootFrame()->frameFormat();
    rootFormat.setProperty(textprop::RootDirection, static_cast<int>(chapter.direction));
    rootFormat.setProperty(textprop::RootAlignment, static_cast<int>(chapter.alignment));
    rootFormat.setProperty(textprop::RootIndent, chapter.indent);
    document.rootFrame()->setFrameFormat(rootFormat);
    const int rootDirection = static_cast<int>(chapter.direction);

    QTextCursor cursor(&document);
    // Groups all insertions into one edit, so the document treats them as a single change.
    cursor.beginEditBlock();
    bool first = true;
    for (const Block& block : chapter.blocks) {
        const QTextBlockFormat format = storedBlockFormat(block, metrics, rootDirection);
        const QTextCharFormat typing = typingFormat(block);
        // clear() left one empty block, which the first chapter block takes over; inserting a
        // block here as well would leave an empty paragraph at the top.
        if (first) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(typing);
            first = false;
        } else {
            cursor.insertBlock(format, typing);
        }
        insertLeaves(cursor, block);
    }
    cursor.endEditBlock();
}

ChapterDocument readChapter(const QTextDocument& document)
{
    ChapterDocument chapter;
    const QTextFrameFormat rootFormat = document.rootFrame()->frameFormat();
    chapter.direction = static_cast<Direction>(rootFormat.intProperty(textprop::RootDirection));
    chapter.alignment = static_cast<Alignment>(rootFormat.intProperty(textprop::RootAlignment));
    chapter.indent = rootFormat.intProperty(textprop::RootIndent);
    chapter.blocks.reserve(static_cast<std::size_t>(document.blockCount()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        chapter.blocks.push_back(
            readBlock(block, block.position(), block.position() + block.length()));
    return chapter;
}

std::vector<Block> readBlocks(const QTextDocument& document, int from, int to)
{
    std::vector<Block> blocks;
    // The comparison with to is inclusive: with blocks abc at 0 and def at 4, the range 1 to 4
    // gives bc and a second block without leaves, which keeps the copied paragraph break.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next())
        blocks.push_back(readBlock(block, from, to));
    return blocks;
}

QTextCharFormat typingFormat(const Block& block)
{
    return leafFormat(block.textFormat, block.textStyle);
}

} // namespace fenn::editor
