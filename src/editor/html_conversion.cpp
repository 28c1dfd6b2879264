/*
 * Turns HTML into the editor's blocks by letting Qt's rich-text parser build a temporary document
 * and then reading its blocks and fragments. Each text block is converted to leaves, has its edge
 * spaces trimmed unless it is preformatted, and is appended or joined to the preformatted block
 * before it. Formatting that has no counterpart among the format bits is lost, while its text
 * stays. The result owns its text, so nothing refers to the temporary document afterwards.
 */
#include "editor/html_conversion.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <cmath>

namespace fenn::editor {

using namespace fenn::document;

namespace {

// Parses HTML without ever reading a resource: Qt asks the document for images and imported
// style sheets, and this one has none to give.
class IsolatedHtmlDocument : public QTextDocument
{
protected:
    // An empty value tells Qt that there is no data for the requested resource.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The character Qt's documents use in place of an embedded object; it is cut out of the text
// without leaving a leaf.
constexpr char16_t kObjectReplacement = 0xFFFC;

Alignment alignmentOf(const QTextBlockFormat& format)
{
    // Qt reports left alignment even when none was set, so the property's presence is what
    // separates None from an explicit Left.
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return Alignment::None;
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        return Alignment::Center;
    if (alignment & Qt::AlignJustify)
        return Alignment::Justify;
    if (alignment & Qt::AlignRight)
        return Alignment::Right;
    if (alignment & Qt::AlignLeft)
        return Alignment::Left;
    return Alignment::None;
}

// The family names are searched as well because a face can be named without the fixed-pitch flag
// being set; "Courier New" matches through "courier".
bool isMonospace(const QTextCharFormat& format)
{
    if (format.fontFixedPitch())
        return true;
    for (const QString& family : format.fontFamilies().toStringList())
        if (family.contains(QStringLiteral("courier"), Qt::CaseInsensitive) ||
            family.contains(QStringLiteral("monospace"), Qt::CaseInsensitive))
            return true;
    return false;
}

// The parser draws headings bold and preformatted text monospaced; there the weight and the face
// say nothing about the text's own bold or code.
int formatBitsOf(const QTextCharFormat& format, bool inHeading, bool preformatted)
{
    int bits = 0;
    if (format.fontWeight() >= QFont::Bold && !inHeading)
        bits |= kBold;
    if (format.fontItalic())
        bits |= kItalic;
    if (format.fontStrikeOut())
        bits |= kStrikethrough;
    if (format.fontUnderline())
        bits |= kUnderline;
    if (isMonospace(format) && !preformatted)
        bits |= kCode;
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        bits |= kSubscript;
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        bits |= kSuperscript;
    // The presence of a background counts, whatever its colour.
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        bits |= kHighlight;
    return bits;
}

// Extends the last leaf when it is text with the same bits, so fragments that differ just in
// unsupported formatting, such as colour, end up as one leaf. A tab or line break in between
// starts a new one.
void appendText(std::vector<Leaf>& leaves, const QString& text, int bits)
{
    if (text.isEmpty())
        return;
    if (!leaves.empty())
        if (auto* last = std::get_if<TextLeaf>(&leaves.back()); last && last->format == bits) {
            last->text += text.toStdString();
            return;
        }
    TextLeaf leaf;
    leaf.text = text.toStdString();
    leaf.format = bits;
    leaves.push_back(std::move(leaf));
}

Block convertBlock(const QTextBlock& textBlock)
{
    const QTextBlockFormat format = textBlock.blockFormat();
    Block block;
    if (const int level = format.headingLevel(); level >= 1 && level <= 6) {
        block.kind = BlockKind::Heading;
        // Builds the tag from a letter and a digit: level 3 gives "h3". The range check above
        // keeps the digit between 1 and 6.
        block.tag = {'h', static_cast<char>('0' + level)};
    }
    block.alignment = alignmentOf(format);
    // One indent step is 40 units of left margin, rounded to the nearest: 80 gives 2, 50 gives 1
    // and 60 gives 2.
    block.indent = static_cast<int>(std::lround(format.leftMargin() / 40.0));
    for (auto it = textBlock.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isImageFormat())
            continue;
        const int bits = formatBitsOf(fragment.charFormat(), block.kind == BlockKind::Heading,
                                      format.nonBreakableLines());
        const QString text = fragment.text();
        qsizetype from = 0;
        // Runs one step past the end so that the text after the last separator is flushed too. For
        // "a\tb" it appends "a" and a tab at i = 1, sets from to 2, and appends "b" at i = 3,
        // where c is 0 and adds no further leaf.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const char16_t c = i < text.size() ? text[i].unicode() : 0;
            if (i < text.size() && c != u'\t' && c != QChar::LineSeparator && c != u'\n' &&
                c != kObjectReplacement)
                continue;
            appendText(block.children, text.mid(from, i - from), bits);
            if (c == u'\t')
                block.children.push_back(TabLeaf{});
            else if (c == QChar::LineSeparator || c == u'\n')
                block.children.push_back(LineBreakLeaf{});
            from = i + 1;
        }
    }
    // A line break that is all a block holds is dropped.
    const bool onlyBreaks = std::ranges::all_of(block.children, [](const Leaf& leaf) {
        return std::holds_alternative<LineBreakLeaf>(leaf);
    });
    // An empty block also passes the test, and clearing it changes nothing. In preformatted text
    // the blank line survives, because the caller adds the break between lines itself.
    if (onlyBreaks)
        block.children.clear();
    return block;
}

// Leading and trailing spaces next to the block's edges go, as a browser drops them.
void trimEdges(Block& block)
{
    if (block.children.empty())
        return;
    // For a leaf of nothing but spaces the search returns npos, which erases the whole text, and
    // the empty leaf is then removed. One leaf at each end is trimmed; a tab or line break at the
    // edge stops the trimming.
    if (auto* first = std::get_if<TextLeaf>(&block.children.front())) {
        first->text.erase(0, first->text.find_first_not_of(' '));
        if (first->text.empty())
            block.children.erase(block.children.begin());
    }
    if (block.children.empty())
        return;
    if (auto* last = std::get_if<TextLeaf>(&block.children.back())) {
        const std::size_t end = last->text.find_last_not_of(' ');
        // For "ab  " the last other character is at 1, so erasing starts at 2; with no such
        // character it starts at 0.
        last->text.erase(end == std::string::npos ? 0 : end + 1);
        if (last->text.empty())
            block.children.pop_back();
    }
}

} // namespace

std::vector<Block> htmlBlocks(const QString& html)
{
    IsolatedHtmlDocument document;
    document.setHtml(html);
    std::vector<Block> blocks;
    bool previousPreformatted = false;
    for (QTextBlock textBlock = document.begin(); textBlock.isValid();
         textBlock = textBlock.next()) {
        Block block = convertBlock(textBlock);
        // The parser makes each line of preformatted text a block of its own; the lines of one
        // run of such text are one block with line breaks between them.
        const bool preformatted = textBlock.blockFormat().nonBreakableLines();
        // Spaces at the start of preformatted lines are content, such as indentation, and must
        // survive.
        if (!preformatted)
            trimEdges(block);
        // The flag is true only after an earlier pass has stored a block, so back() is valid here.
        // Lines "a" and "b" become one block holding "a", a line break and "b".
        if (preformatted && previousPreformatted) {
            blocks.back().children.push_back(LineBreakLeaf{});
            for (Leaf& leaf : block.children)
                blocks.back().children.push_back(std::move(leaf));
        } else {
            blocks.push_back(std::move(block));
        }
        previousPreformatted = preformatted;
    }
    // Callers can count on at least one block, even if it is empty.
    if (blocks.empty())
        blocks.emplace_back();
    return blocks;
}

} // namespace fenn::editor
