/*
 * Turns the selection of a QTextCursor into the clipboard formats the editor offers. clipboardData
 * drives it: copiedContent reads the range once into document blocks, and the plain text, HTML and
 * fragment writers all work from that one value, so they agree on what was copied. For a selection
 * inside one block that does not cover it, inlineOnly makes the HTML and fragment writers leave
 * the block element out.
 */
#include "editor/clipboard_export.h"

#include "document/chapter_document_json.h"
#include "editor/document_mapping.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace fenn::editor {

using namespace fenn::document;

namespace {

QString escaped(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

// Bold, italic, strikethrough and underline, outermost first.
constexpr std::array<std::pair<int, const char*>, 4> kWrappingElements{
    {{kBold, "b"}, {kItalic, "i"}, {kStrikethrough, "s"}, {kUnderline, "u"}}};

// The span's pre-wrap keeps repeated spaces and tabs, which HTML would otherwise collapse.
QString runHtml(const QString& escapedText, int format)
{
    QString html =
        QStringLiteral("<span style=\"white-space: pre-wrap;\">%1</span>").arg(escapedText);
    // Reverse order wraps the innermost element first: bold with italic grows from the span to i
    // around it, then b around both.
    for (auto it = kWrappingElements.rbegin(); it != kWrappingElements.rend(); ++it)
        if ((format & it->first) != 0)
            html = QStringLiteral("<%1>%2</%1>").arg(QLatin1String(it->second), html);
    return html;
}

QString leavesHtml(const Block& block)
{
    QString html;
    for (const Leaf& leaf : block.children) {
        if (const auto* text = std::get_if<TextLeaf>(&leaf))
            html += runHtml(escaped(text->text), text->format);
        else if (const auto* tab = std::get_if<TabLeaf>(&leaf))
            html += runHtml(QStringLiteral("\t"), tab->format);
        else
            html += QStringLiteral("<br>");
    }
    return html;
}

QString blockHtml(const Block& block)
{
    const QString tag = block.kind == BlockKind::Heading
                            ? QString::fromStdString(block.tag.empty() ? "h2" : block.tag)
                            : QStringLiteral("p");
    QString style;
    if (block.alignment != Alignment::None)
        style += QStringLiteral("text-align: %1;")
                     .arg(QString::fromUtf8(alignmentName(block.alignment).data()));
    // An indent of 2 gives an 80px margin, on the right for right-to-left blocks.
    if (block.indent > 0) {
        const char* side = block.direction == Direction::Rtl ? "right" : "left";
        style += QStringLiteral("margin-%1: %2px;").arg(QLatin1String(side)).arg(block.indent * 40);
    }
    const QString attributes =
        style.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(style);
    // A paragraph without content would collapse in HTML, so an empty block holds a line break.
    const QString content = block.children.empty() ? QStringLiteral("<br>") : leavesHtml(block);
    // One arg() call with three arguments substitutes them in a single pass, so a %1 inside the
    // copied text stays as it is.
    return QStringLiteral("<%1%2>%3</%1>").arg(tag, attributes, content);
}

} // namespace

CopiedContent copiedContent(const QTextCursor& cursor)
{
    CopiedContent content;
    if (!cursor.hasSelection())
        return content;
    const QTextDocument& document = *cursor.document();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    content.blocks = readBlocks(document, from, to);
    const QTextBlock first = document.findBlock(from);
    // A block's length counts its end separator, hence the 1: at position 10 with 5 characters the
    // length is 6, and a range of 10 to 15 covers the block while 10 to 14 does not.
    const bool wholeBlock = from == first.position() && to >= first.position() + first.length() - 1;
    content.inlineOnly = content.blocks.size() == 1 && !wholeBlock;
    return content;
}

QString clipboardPlainText(const CopiedContent& content)
{
    QStringList lines;
    for (const Block& block : content.blocks)
        lines << QString::fromStdString(blockPlainText(block));
    return lines.join(QChar(u'\n'));
}

QString clipboardHtml(const CopiedContent& content)
{
    if (content.inlineOnly && !content.blocks.empty())
        return leavesHtml(content.blocks.front());
    QString html;
    for (const Block& block : content.blocks)
        html += blockHtml(block);
    return html;
}

QByteArray clipboardFragment(const CopiedContent& content)
{
    ChapterDocument document;
    document.blocks = content.blocks;
    const nlohmann::ordered_json stored = chapterDocumentToJson(document);
    // The root's children are the copied blocks; inline content narrows the list to the leaves of
    // the one block.
    nlohmann::ordered_json nodes = stored["root"]["children"];
    if (content.inlineOnly && !nodes.empty())
        nodes = nodes[0]["children"];
    nlohmann::ordered_json fragment;
    fragment["namespace"] = kFragmentNamespace;
    fragment["nodes"] = std::move(nodes);
    return QByteArray::fromStdString(fragment.dump());
}

std::unique_ptr<QMimeData> clipboardData(const QTextCursor& cursor)
{
    auto data = std::make_unique<QMimeData>();
    if (!cursor.hasSelection())
        return data;
    const CopiedContent content = copiedContent(cursor);
    data->setText(clipboardPlainText(content));
    data->setHtml(clipboardHtml(content));
    data->setData(QString::fromLatin1(kFragmentMimeType), clipboardFragment(content));
    return data;
}

} // namespace fenn::editor
