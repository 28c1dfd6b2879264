/*
 * Carries out the editor's commands on a QTextCursor by rewriting format properties or inserting
 * blocks. Format toggles write bits to the covered runs and then to the blocks that hold them,
 * while alignment touches blocks alone. Scene breaks and headings share one insertion routine that
 * differs in the format and in where the caret ends. Each edit of the document sits inside an
 * EditGroup, so one undo reverts a command in full. Values read from the document, such as the
 * root direction and the covered runs, are fetched before the first change.
 */
#include "editor/editing_commands.h"

#include "editor/covered_runs.h"
#include "editor/edit_group.h"
#include "editor/text_properties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <functional>

namespace fenn::editor {

using namespace fenn::document;

namespace {

// The direction is kept as a property on the root frame, and intProperty yields 0 when it was
// never set.
int rootDirection(const QTextDocument& document)
{
    return document.rootFrame()->frameFormat().intProperty(textprop::RootDirection);
}

// Walks the blocks from the one holding the selection's start to the one holding its end, both
// included; a bare caret gives its own block. A selection that ends exactly at the start of a
// block therefore changes that block too. The writes go through a separate cursor, so the caller's
// selection isn't moved by the repositioning.
void forEachSelectedBlock(QTextCursor& cursor, const std::function<void(QTextBlockFormat&)>& change)
{
    QTextDocument& document = *cursor.document();
    const QTextBlock last = document.findBlock(cursor.selectionEnd());
    QTextCursor editor(&document);
    for (QTextBlock block = document.findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        // setBlockFormat replaces the whole format, so the change is applied to a copy of the
        // current one to keep the other properties.
        QTextBlockFormat format = block.blockFormat();
        change(format);
        editor.setPosition(block.position());
        editor.setBlockFormat(format);
        if (block == last)
            break;
    }
}

// Exclusions apply when a bit is switched on; clearing touches that bit alone. Turning
// kSuperscript on over kBold | kSubscript gives kBold | kSuperscript, and turning it off again
// leaves kBold, without bringing the subscript back.
int withBit(int bits, int bit, bool on)
{
    bits = on ? (bits | bit) : (bits & ~bit);
    // Subscript and superscript exclude each other, as do the three letter cases.
    if (on && bit == kSubscript)
        bits &= ~kSuperscript;
    if (on && bit == kSuperscript)
        bits &= ~kSubscript;
    if (on && (bit & (kLowercase | kUppercase | kCapitalize)))
        bits = (bits & ~(kLowercase | kUppercase | kCapitalize)) | bit;
    return bits;
}

QTextBlockFormat newBlockFormat(bool heading, Alignment alignment, const SurfaceMetrics& metrics,
                                int root)
{
    QTextBlockFormat format;
    format.setProperty(textprop::BlockKind, heading ? 1 : 0);
    if (heading)
        format.setProperty(textprop::HeadingTag, QStringLiteral("h2"));
    format.setProperty(textprop::BlockAlignment, static_cast<int>(alignment));
    // The visuals are computed from the finished format, so the kind, tag and alignment properties
    // must be set first.
    applyBlockVisuals(format, metrics, root);
    return format;
}

bool hasVisibleText(const QTextBlock& block)
{
    return !block.text().trimmed().isEmpty();
}

enum class NewBlock { SceneBreak, Heading };

void insertBlockAtCaret(QTextCursor& cursor, NewBlock kind, const SurfaceMetrics& metrics)
{
    QTextDocument& document = *cursor.document();
    const int root = rootDirection(document);
    EditGroup group(cursor);
    // Read before the selection is removed: a block emptied by that removal counts as having had
    // text, so it is split and stays behind as an empty block.
    const bool hadVisibleText = hasVisibleText(document.findBlock(cursor.selectionStart()));
    cursor.removeSelectedText();
    // Spaces alone don't count as visible text, but with the caret behind them the block is still
    // split.
    const bool replaceBlock = !hadVisibleText && cursor.atBlockStart();
    const QTextBlockFormat inserted = kind == NewBlock::SceneBreak
                                          ? newBlockFormat(false, Alignment::Center, metrics, root)
                                          : newBlockFormat(true, Alignment::None, metrics, root);
    const QTextBlockFormat following = newBlockFormat(false, Alignment::None, metrics, root);

    // The leaves after the caret move into the following paragraph, keeping their formats.
    int newBlockPosition = 0;
    // Splitting at the block's start leaves an empty block in front, which the cursor steps back
    // to and turns into the scene break or heading. The rest of the old block sits in the
    // following paragraph.
    if (replaceBlock) {
        cursor.insertBlock(following, QTextCharFormat());
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.setBlockFormat(inserted);
        cursor.setBlockCharFormat(QTextCharFormat());
        newBlockPosition = cursor.position();
    } else {
        // Two splits at the same caret: "ab|cd" first becomes "ab", "cd" with the second block in
        // the inserted format, then "ab", "", "cd". The empty middle block keeps the inserted
        // format and the tail takes the following one.
        cursor.insertBlock(inserted, QTextCharFormat());
        newBlockPosition = cursor.position();
        cursor.insertBlock(following, QTextCharFormat());
        cursor.setPosition(newBlockPosition);
    }
    if (kind == NewBlock::SceneBreak) {
        cursor.insertText(QStringLiteral("* * *"), QTextCharFormat());
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
    } else {
        cursor.setPosition(newBlockPosition);
    }
}

} // namespace

int toggleFormatBit(QTextCursor& cursor, int bit, int activeBits)
{
    if (!cursor.hasSelection())
        return activeBits ^ bit;
    // Collected before the group opens; an empty result means the range holds no run, and then
    // just the blocks' typing formats change.
    const std::vector<CoveredRun> runs = coveredRuns(cursor);
    EditGroup group(cursor);
    if (runs.empty()) {
        forEachSelectedBlock(cursor, [bit](QTextBlockFormat& format) {
            format.setProperty(textprop::BlockTextFormat,
                               format.intProperty(textprop::BlockTextFormat) ^ bit);
        });
        return activeBits ^ bit;
    }
    const auto bitsOf = [](const CoveredRun& run) {
        return run.fragment.charFormat().intProperty(textprop::RunFormat);
    };
    // The first run decides for the whole range, so a mixed selection becomes uniform instead of
    // each run flipping on its own.
    const bool on = (bitsOf(runs.front()) & bit) == 0;
    QTextCursor editor(cursor.document());
    // Starts with every bit set so that the AND leaves what the runs have in common; bold and
    // bold-italic runs give bold. The list isn't empty here, so the starting value is never
    // returned.
    int shared = ~0;
    for (const CoveredRun& run : runs) {
        const int bits = withBit(bitsOf(run), bit, on);
        shared &= bits;
        editor.setPosition(run.from);
        editor.setPosition(run.to, QTextCursor::KeepAnchor);
        // The merged format carries a single property, so the run's other character properties
        // stay as they were.
        QTextCharFormat format;
        format.setProperty(textprop::RunFormat, bits);
        editor.mergeCharFormat(format);
    }
    forEachSelectedBlock(cursor, [bit, on](QTextBlockFormat& format) {
        format.setProperty(textprop::BlockTextFormat,
                           withBit(format.intProperty(textprop::BlockTextFormat), bit, on));
    });
    return shared;
}

void setBlockAlignment(QTextCursor& cursor, Alignment alignment, const SurfaceMetrics& metrics)
{
    const int root = rootDirection(*cursor.document());
    EditGroup group(cursor);
    forEachSelectedBlock(cursor, [&](QTextBlockFormat& format) {
        format.setProperty(textprop::BlockAlignment, static_cast<int>(alignment));
        applyBlockVisuals(format, metrics, root);
    });
}

void insertSceneBreak(QTextCursor& cursor, const SurfaceMetrics& metrics)
{
    insertBlockAtCaret(cursor, NewBlock::SceneBreak, metrics);
}

void insertHeading(QTextCursor& cursor, const SurfaceMetrics& metrics)
{
    insertBlockAtCaret(cursor, NewBlock::Heading, metrics);
}

} // namespace fenn::editor
