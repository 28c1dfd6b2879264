/*
 * Lays a comparison of two chapter versions out as one rich-text document and reads the snapshot's
 * side back out of it. Writing goes paragraph by paragraph, one text block for each, and collects
 * the cursor ranges of the changes on the way. Custom format properties link the two directions:
 * the writer tags changed text, marks and paragraph ends, and the reader filters by those tags
 * rather than by colour or wording. Further kinds of inserted text therefore need a tag too, or
 * they turn up in the text read back.
 */
#include "compare_document.h"

#include "editor/text_properties.h"
#include "shell/widgets/theme.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace fenn::shell {
namespace {

using document::Change;

// What the compare document keeps beside the text, for reading the snapshot's text back.
enum : int {
    ChangeOfText = QTextFormat::UserProperty + 0x100, // char format: int Change
    NoteText,                                         // char format: true on marks and notes
    ParagraphEnd,                                     // block format: int Change of its end
};

// True for empty text as well, so an empty unchanged run does not end a change in writeComparison.
bool isSpace(const QString& text)
{
    return std::ranges::all_of(text, [](QChar c) { return c.isSpace(); });
}

// Layers the change over the given format and keeps the rest, such as a heading's font. Whatever
// is not Removed gets the look of added text, so callers must sort out Same first.
QTextCharFormat changedFormat(QTextCharFormat format, Change change)
{
    format.setProperty(ChangeOfText, int(change));
    if (change == Change::Removed) {
        format.setForeground(theme::compareRemoved);
        format.setFontStrikeOut(true);
    } else {
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        format.setUnderlineColor(theme::primary);
        format.setBackground(theme::compareAddedWash);
    }
    return format;
}

// Changed text; white space at either end of added text belongs to it but is not underlined.
void insertChanged(QTextCursor& cursor, const QString& text, Change change,
                   const QTextCharFormat& base)
{
    const QTextCharFormat format = changedFormat(base, change);
    if (change == Change::Removed) {
        cursor.insertText(text, format);
        return;
    }
    // For " new " this gives begin 1 and end 4, so the inserts are a space, "new" and a space. In
    // text of white space alone the first loop runs to the end and the other two pieces are empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].isSpace())
        ++begin;
    while (end > begin && text[end - 1].isSpace())
        --end;
    QTextCharFormat space = base;
    // The plain-looking white space still carries the change; without it snapshotText would take
    // it for the snapshot's own.
    space.setProperty(ChangeOfText, int(change));
    cursor.insertText(text.first(begin), space);
    cursor.insertText(text.sliced(begin, end - begin), format);
    cursor.insertText(text.sliced(end), space);
}

QTextCharFormat noteFormat(QTextCharFormat format)
{
    format.setProperty(NoteText, true);
    return format;
}

} // namespace

std::vector<ChangeSpan> writeComparison(const document::ChapterComparison& comparison,
                                        QTextDocument& document,
                                        const editor::SurfaceMetrics& metrics)
{
    document.setUndoRedoEnabled(false);
    document.clear();
    editor::applyDocumentDefaults(document, metrics);
    std::vector<ChangeSpan> changes;
    ChangeSpan open{-1, -1}; // the change being written, while its begin is not negative
    const auto closeChange = [&] {
        if (open.begin >= 0)
            changes.push_back(open);
        open = {-1, -1};
    };
    const auto extendChange = [&](int begin, int end) {
        if (open.begin < 0)
            open.begin = begin;
        open.end = end;
    };

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const document::ComparedParagraph& paragraph : comparison.paragraphs) {
        // A cleared document still has one empty block, which the first paragraph uses; inserting
        // one for it would leave a blank line on top.
        if (&paragraph != &comparison.paragraphs.front())
            cursor.insertBlock();
        const bool heading = paragraph.kind == document::BlockKind::Heading;
        QTextBlockFormat blockFormat;
        blockFormat.setProperty(editor::textprop::BlockKind, heading ? 1 : 0);
        if (heading)
            blockFormat.setProperty(editor::textprop::HeadingTag, QStringLiteral("h2"));
        editor::applyBlockVisuals(blockFormat, metrics, 0);
        blockFormat.setProperty(ParagraphEnd, int(paragraph.end));
        if (paragraph.moved)
            blockFormat.setBackground(theme::compareMovedWash);
        // insertBlock carries the preceding block and character formats over, so both are set
        // afresh here; otherwise a moved paragraph's wash would run on into the next one.
        cursor.setBlockFormat(blockFormat);
        const QTextCharFormat base =
            heading ? editor::runVisualFormat(0, true, metrics.fontSize) : QTextCharFormat();
        cursor.setCharFormat(base);

        const int paragraphBegin = cursor.position();
        // A change still open from the preceding paragraph ends here, or it would run on into the
        // moved one.
        if (paragraph.moved)
            closeChange();
        for (const document::ComparedRun& run : paragraph.runs) {
            QString text = QString::fromStdString(run.text);
            // insertText turns a line feed into a new block, which would break the rule of one
            // block per paragraph; snapshotText turns the separator back.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            const int begin = cursor.position();
            if (run.change == Change::Same) {
                // Unchanged white space leaves the change open without extending it. Removed
                // "red", a same " " and added "blue" at position 0 give the single span 0 to 8,
                // while "red" and " " alone give 0 to 3.
                if (!paragraph.moved && !isSpace(text))
                    closeChange();
                cursor.insertText(text, base);
                continue;
            }
            insertChanged(cursor, text, run.change, base);
            extendChange(begin, cursor.position());
        }
        if (paragraph.end != Change::Same) {
            const int begin = cursor.position();
            cursor.insertText(QStringLiteral("\u00B6"),
                              noteFormat(changedFormat(base, paragraph.end)));
            extendChange(begin, cursor.position());
        }
        if (paragraph.moved) {
            QTextCharFormat note = noteFormat(base);
            note.setForeground(theme::pageNote);
            note.setFontItalic(true);
            cursor.insertText(QStringLiteral("  (moved)"), note);
            extendChange(paragraphBegin, cursor.position());
            closeChange();
        }
    }
    closeChange();
    cursor.endEditBlock();
    return changes;
}

QString snapshotText(const QTextDocument& document, int from, int to)
{
    QString text;
    // The end of the last paragraph of the snapshot written (none yet while negative): a line
    // ends it unless the current text split it there, where the snapshot had none.
    int previousEnd = -1;
    // An added paragraph is skipped whole and leaves previousEnd alone, so it adds no line.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        QString own;
        bool ofSnapshot = block.length() == 1; // a blank paragraph in both
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QTextCharFormat format = piece.charFormat();
            // Unchanged text has no ChangeOfText, which reads back as 0, so this test relies on
            // Change::Added having another value.
            if (format.boolProperty(NoteText) ||
                format.intProperty(ChangeOfText) == int(Change::Added))
                continue;
            // Set before clipping, so a paragraph touched just at its end still counts: with "ab"
            // and "cd" as paragraphs, the range 2 to 4 gives a line break and "c".
            ofSnapshot = true;
            const int begin = std::max(from, piece.position());
            const int end = std::min(to, piece.position() + piece.length());
            if (begin < end)
                own += piece.text().sliced(begin - piece.position(), end - begin);
        }
        if (!ofSnapshot)
            continue;
        if (previousEnd >= 0 && previousEnd != int(Change::Added))
            text += QLatin1Char('\n');
        text += own;
        previousEnd = block.blockFormat().intProperty(ParagraphEnd);
    }
    return text.replace(QChar::LineSeparator, QLatin1Char('\n'));
}

} // namespace fenn::shell
