/*
 * Carries out the editing keys as edits through the caller's QTextCursor, which also serves as the
 * caret and ends up where typing continues. A block's stored properties are the source and its
 * look is derived from them, so code that alters them calls applyBlockVisuals before it hands the
 * format to the cursor. Deletions enter through deleteText, which tries the block-start rules of
 * backspaceAtBlockStart before it removes a preceding character.
 */
#include "editor/text_input_commands.h"

#include "editor/text_properties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace fenn::editor {

namespace {

int rootDirection(const QTextDocument& document)
{
    // A root frame without this property reads as 0.
    return document.rootFrame()->frameFormat().intProperty(textprop::RootDirection);
}

// A fresh block format of the given kind that keeps `from`'s direction; alignment "" and indent 0.
QTextBlockFormat freshBlock(const QTextBlockFormat& from, bool heading,
                            const SurfaceMetrics& metrics, int root)
{
    QTextBlockFormat format;
    format.setProperty(textprop::BlockKind, heading ? 1 : 0);
    if (heading)
        format.setProperty(textprop::HeadingTag, from.stringProperty(textprop::HeadingTag));
    format.setProperty(textprop::BlockAlignment, 0);
    format.setProperty(textprop::BlockIndent, 0);
    format.setProperty(textprop::BlockDirection, from.intProperty(textprop::BlockDirection));
    format.setProperty(textprop::BlockTextFormat, 0);
    format.setProperty(textprop::BlockTextStyle, QString());
    // Must come last: the visuals are computed from the properties set above.
    applyBlockVisuals(format, metrics, root);
    return format;
}

QTextCharFormat typingFormat(int bits)
{
    QTextCharFormat format;
    // Zero bits leave the property unset, so the result equals a default QTextCharFormat; a stored
    // 0 would compare as a different format.
    if (bits != 0)
        format.setProperty(textprop::RunFormat, bits);
    return format;
}

bool hasVisibleText(const QTextBlock& block)
{
    // Trimming also strips tabs and U+2028, so a block holding only tab and line break leaves
    // counts as having no visible text.
    return !block.text().trimmed().isEmpty();
}

} // namespace

QTextCharFormat leafFormatAtCaret(const QTextCursor& cursor, int activeBits)
{
    // Starts from the caret's own format so that whatever is not cleared below, such as RunStyle,
    // carries over to the new leaf.
    QTextCharFormat format = cursor.charFormat();
    format.clearProperty(textprop::LiteralChar);
    format.clearProperty(textprop::RunSerial);
    format.clearProperty(textprop::RunDetail);
    format.clearProperty(textprop::RunMode);
    format.setProperty(textprop::RunFormat, activeBits);
    return format;
}

void insertNewBlock(QTextCursor& cursor, int activeBits, const SurfaceMetrics& metrics)
{
    cursor.removeSelectedText();
    const int root = rootDirection(*cursor.document());
    const QTextBlock block = cursor.block();
    const QTextBlockFormat current = block.blockFormat();
    if (!isHeading(current)) {
        // Copying the whole format is what carries alignment and direction over. Only the new
        // block is reset: splitting a paragraph at indent 2 leaves the upper part at 2 and starts
        // the lower one at 0.
        QTextBlockFormat next = current;
        next.setProperty(textprop::BlockIndent, 0);
        next.setProperty(textprop::BlockTextFormat, activeBits);
        next.setProperty(textprop::BlockTextStyle, QString());
        applyBlockVisuals(next, metrics, root);
        cursor.insertBlock(next, typingFormat(activeBits));
        return;
    }
    // An empty heading is also at its end, so it takes this branch and stays a heading above the
    // new paragraph.
    if (cursor.atBlockEnd()) {
        cursor.insertBlock(freshBlock(current, false, metrics, root), QTextCharFormat());
        return;
    }
    cursor.insertBlock(freshBlock(current, true, metrics, root), QTextCharFormat());
    // A block's length includes its separator, so 1 means no text. Splitting "Title" before the T
    // leaves length 1 above; splitting it after "Ti" leaves 3, and both halves remain headings.
    if (cursor.block().previous().length() <= 1) {
        // The caret was at the start of the heading: an empty paragraph takes its place.
        QTextCursor above(cursor.block().previous());
        // A second cursor does the restyling, so the caller's caret stays in the heading below.
        above.setBlockFormat(freshBlock(current, false, metrics, root));
        above.setBlockCharFormat(QTextCharFormat());
    }
}

void insertLineBreak(QTextCursor& cursor, bool caretAfter)
{
    cursor.removeSelectedText();
    QTextCharFormat format = cursor.charFormat();
    // A LiteralChar inherited from the neighbouring character would mark this break as standing
    // for some other code point.
    format.clearProperty(textprop::LiteralChar);
    cursor.insertText(QString(QChar(kLineBreakChar)), format);
    // insertText leaves the cursor behind the new character, so one step back puts the caret
    // before it.
    if (!caretAfter)
        cursor.movePosition(QTextCursor::PreviousCharacter);
}

void insertTabLeaf(QTextCursor& cursor, int activeBits)
{
    cursor.removeSelectedText();
    cursor.insertText(QString(QChar(kTabChar)), leafFormatAtCaret(cursor, activeBits));
}

bool backspaceAtBlockStart(QTextCursor& cursor, const SurfaceMetrics& metrics)
{
    if (cursor.hasSelection() || !cursor.atBlockStart())
        return false;
    const QTextBlock block = cursor.block();
    QTextBlockFormat format = block.blockFormat();
    const int indent = format.intProperty(textprop::BlockIndent);
    // The indent goes first: at indent 2, two presses bring it to 0 with the text untouched, and
    // only the third reaches the cases below.
    if (indent > 0) {
        format.setProperty(textprop::BlockIndent, indent - 1);
        applyBlockVisuals(format, metrics, rootDirection(*cursor.document()));
        cursor.setBlockFormat(format);
        return true;
    }
    if (block.previous().isValid()) {
        // At a block start the previous character is the separator, so deleting it joins the two
        // blocks.
        cursor.deletePreviousChar();
        return true;
    }
    if (isHeading(format) && block.length() <= 1) {
        cursor.setBlockFormat(
            freshBlock(format, false, metrics, rootDirection(*cursor.document())));
        return true;
    }
    const QTextBlock next = block.next();
    if (!isHeading(format) && !hasVisibleText(block) && next.isValid()) {
        // Removing the range up to the next block leaves the first block's format; the block
        // that follows keeps its own.
        const QTextBlockFormat nextFormat = next.blockFormat();
        // Both formats are copied before the removal, because the block they come from disappears
        // with it.
        const QTextCharFormat nextTyping = next.charFormat();
        cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setBlockFormat(nextFormat);
        cursor.setBlockCharFormat(nextTyping);
    }
    // True is also the answer when the first block offers nothing to change, so deleteText takes
    // the key as handled.
    return true;
}

void deleteText(QTextCursor& cursor, Deletion deletion, const SurfaceMetrics& metrics)
{
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        return;
    }
    switch (deletion) {
    case Deletion::PreviousChar:
        if (!backspaceAtBlockStart(cursor, metrics))
            cursor.deletePreviousChar();
        return;
    case Deletion::NextChar:
        cursor.deleteChar();
        return;
    case Deletion::PreviousWord:
        // The word and line cases only stretch a selection here; the removal after the switch is
        // shared.
        cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        break;
    case Deletion::NextWord:
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        break;
    case Deletion::ToLineStart:
        cursor.movePosition(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
        break;
    case Deletion::ToLineEnd:
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        break;
    }
    // An empty selection means the move went nowhere. ToLineStart goes through PreviousChar so
    // that the block-start rules apply, lowering an indent before joining blocks; that call
    // returns from inside the switch, so it recurses only once. For the word cases nothing is
    // deleted.
    if (!cursor.hasSelection()) {
        // At a line edge there is nothing of the line left: remove the block boundary instead.
        if (deletion == Deletion::ToLineStart)
            deleteText(cursor, Deletion::PreviousChar, metrics);
        else if (deletion == Deletion::ToLineEnd)
            cursor.deleteChar();
        return;
    }
    cursor.removeSelectedText();
}

} // namespace fenn::editor
