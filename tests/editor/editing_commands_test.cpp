/*
 * Checks the editing commands directly on a QTextCursor, without a widget or key events. runCases
 * shows the chapter of each row, runs the command and compares the described document with the
 * expected one. The notation includes the caret or range, so where a command leaves the cursor is
 * part of its result. Small wrapper functions bring commands with further arguments into the
 * one-argument form that the tables take.
 */
#include "document_notation.h"
#include "editor/editing_commands.h"
#include "editor/format_report.h"
#include "editor/text_input_commands.h"

#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

using test::describe;
using test::showNotation;

struct CommandCase
{
    const char* name;
    const char* before;
    // Takes the cursor by reference because the same cursor is described afterwards.
    std::function<void(QTextCursor&)> command;
    const char* after;
};

void runCases(const std::vector<CommandCase>& cases)
{
    for (const CommandCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row has its own document, so a failing row cannot disturb the ones after it.
        QTextDocument document;
        QTextCursor cursor = showNotation(document, row.before);
        row.command(cursor);
        EXPECT_EQ(describe(document, &cursor), row.after);
    }
}

// Stands at namespace scope so that the lambdas in the tables can use it without a capture.
const SurfaceMetrics kMetrics;

void sceneBreak(QTextCursor& cursor)
{
    insertSceneBreak(cursor, kMetrics);
}

void heading(QTextCursor& cursor)
{
    insertHeading(cursor, kMetrics);
}

TEST(InsertBlockCommands, GiveTheResultsTable)
{
    // The block is split at the caret and the new block goes between the halves. An empty
    // paragraph is turned into the new block, but one that holds a lone tab is not empty and stays
    // above. After a scene break the caret goes to the end of the text that followed, so "It was|
    // late." ends with " late.|", and that text becomes a plain paragraph even when it came from a
    // heading or a centred paragraph. After a heading command the caret waits in the empty
    // heading, with a paragraph below it.
    runCases({
        {"scene break at the end", "p: It was late.|", sceneBreak,
         "p: It was late.\np center: * * *\np: |"},
        {"scene break in the middle", "p: It was| late.", sceneBreak,
         "p: It was\np center: * * *\np:  late.|"},
        {"scene break at the start", "p: |It was late.", sceneBreak,
         "p: \np center: * * *\np: It was late.|"},
        {"scene break in an empty paragraph", "p: |", sceneBreak, "p center: * * *\np: |"},
        {"scene break after a lone tab", "p: →|", sceneBreak, "p: →\np center: * * *\np: |"},
        {"two scene breaks in a row", "p: |",
         [](QTextCursor& c) {
             // The first call leaves the caret in an empty paragraph, which the second turns into
             // its own break. So one empty paragraph remains at the end and none between the
             // breaks.
             sceneBreak(c);
             sceneBreak(c);
         },
         "p center: * * *\np center: * * *\np: |"},
        {"scene break in a centred paragraph", "p center: It was| late.", sceneBreak,
         "p center: It was\np center: * * *\np:  late.|"},
        {"scene break inside a heading", "h2: Part| One", sceneBreak,
         "h2: Part\np center: * * *\np:  One|"},
        {"scene break over a range", "p: It [was] late.", sceneBreak,
         "p: It \np center: * * *\np:  late.|"},
        {"scene break over a whole range", "p: [It was late.]", sceneBreak,
         "p: \np center: * * *\np: |"},
        {"scene break keeps moved formats", "p: It <1>was| late</>.", sceneBreak,
         "p: It <1>was</>\np center: * * *\np: <1> late</>.|"},
        {"heading at the end", "p: It was late.|", heading, "p: It was late.\nh2: |\np: "},
        {"heading in the middle", "p: It was| late.", heading, "p: It was\nh2: |\np:  late."},
        {"heading at the start", "p: |It was late.", heading, "p: \nh2: |\np: It was late."},
        {"heading in an empty paragraph", "p: |", heading, "h2: |\np: "},
        {"heading after a lone tab", "p: →|", heading, "p: →\nh2: |\np: "},
    });
}

TEST(ToggleCommands, FollowTheFirstCoveredRun)
{
    // The first run with text inside the range decides for the whole range: if it is bold, the bit
    // is cleared everywhere, otherwise it is set everywhere. In "<1>It</>[ was]" the bold run only
    // touches the start of the range, so the plain " was" decides and becomes bold. A range
    // without text changes the remembered format of its blocks, and at a caret the document is
    // left alone.
    const auto bold = [](QTextCursor& c) { toggleFormatBit(c, kBold, activeFormat(c)); };
    runCases({
        {"sets bold on a plain range, splitting runs", "p: It [was] late.", bold,
         "p: It [<1>was</>] late."},
        {"first run bold clears the whole range", "p: [<1>It</> was] late.", bold,
         "p: [It was] late."},
        {"first run plain sets it everywhere", "p: [It <1>was</>] late.", bold,
         "p: [<1>It was</>] late."},
        {"a run touched only at its end does not count", "p: <1>It</>[ was]", bold,
         "p: <1>It[ was</>]"},
        {"across blocks", "p: I[t\np: wa]s", bold, "p: I[<1>t</>\np: <1>wa</>]s"},
        {"a range without text flips the typing format", "p: [\np: ]", bold,
         "p tf=1: [\np tf=1: ]"},
        {"at a caret the document is unchanged", "p: It| was", bold, "p: It| was"},
    });
}

TEST(AlignmentCommand, SetsEveryTouchedBlock)
{
    // A block counts as touched even when the range covers only part of it, so the heading and the
    // last paragraph are aligned as a whole.
    runCases({
        {"a heading and two paragraphs", "h2: T[itle\np: One\np: Tw]o",
         [](QTextCursor& c) { setBlockAlignment(c, Alignment::Center, kMetrics); },
         "h2 center: T[itle\np center: One\np center: Tw]o"},
        {"a caret", "p: One\np: T|wo",
         [](QTextCursor& c) { setBlockAlignment(c, Alignment::Justify, kMetrics); },
         "p: One\np justify: T|wo"},
    });
}

void returnKey(QTextCursor& cursor)
{
    // The active format is read before the split, while the caret still stands in the old text.
    // That is how bold typing reaches the new empty paragraph as tf=1.
    insertNewBlock(cursor, activeFormat(cursor), kMetrics);
}

TEST(ReturnKey, SplitsParagraphsAndHeadings)
{
    // A split paragraph hands its alignment on to the new block but not its indent. A heading
    // hands on neither: at its end a plain paragraph follows, in the middle the second half keeps
    // only the level, and at the start an empty paragraph goes above and the heading itself loses
    // its centring. An empty heading counts as being at its end, so the paragraph is added below
    // it.
    runCases({
        {"paragraph middle keeps alignment", "p center: It was| late.", returnKey,
         "p center: It was\np center: | late."},
        {"paragraph start leaves an empty paragraph above", "p: |Text", returnKey, "p: \np: |Text"},
        {"bold typing goes on in the new paragraph", "p: <1>Bold|</>", returnKey,
         "p: <1>Bold</>\np tf=1: |"},
        {"indent is not carried", "p indent=2: Te|xt", returnKey, "p indent=2: Te\np: |xt"},
        {"selected range deleted first", "p: It [was] late.", returnKey, "p: It \np: | late."},
        {"heading end", "h2 center: Title|", returnKey, "h2 center: Title\np: |"},
        {"empty heading", "h2: |", returnKey, "h2: \np: |"},
        {"heading middle splits into two headings", "h3 right: Ti|tle", returnKey,
         "h3 right: Ti\nh3: |tle"},
        {"heading start", "h2 center: |Title", returnKey, "p: \nh2: |Title"},
        {"heading title then Return adds a paragraph", "h2: Title|\np: ", returnKey,
         "h2: Title\np: |\np: "},
    });
}

TEST(TextKeys, InsertLeavesAndDelete)
{
    // The flag of insertLineBreak chooses the side of the break on which the caret stays. A bold
    // tab is a leaf of its own, so it gets brackets of its own next to bold text. Deleting to the
    // line end stops at the end of the block and does not join the next one.
    runCases({
        {"line break, caret after", "p: a|b", [](QTextCursor& c) { insertLineBreak(c, true); },
         "p: a↵|b"},
        {"line break, caret before", "p: a|b", [](QTextCursor& c) { insertLineBreak(c, false); },
         "p: a|↵b"},
        {"tab in bold text is a bold tab", "p: <1>ab|</>",
         [](QTextCursor& c) { insertTabLeaf(c, activeFormat(c)); }, "p: <1>ab</><1>→</>|"},
        {"tab replaces a range", "p: a[bc]d", [](QTextCursor& c) { insertTabLeaf(c, 0); },
         "p: a→|d"},
        {"delete to line end", "p: ab|cd\np: e",
         [](QTextCursor& c) { deleteText(c, Deletion::ToLineEnd, kMetrics); }, "p: ab|\np: e"},
        {"delete to line start", "p: ab|cd",
         [](QTextCursor& c) { deleteText(c, Deletion::ToLineStart, kMetrics); }, "p: |cd"},
        {"delete previous word", "p: one two|",
         [](QTextCursor& c) { deleteText(c, Deletion::PreviousWord, kMetrics); }, "p: one |"},
    });
}

void backspace(QTextCursor& cursor)
{
    deleteText(cursor, Deletion::PreviousChar, kMetrics);
}

TEST(BackspaceKey, AtBlockStart)
{
    // At the start of a block the indent goes down one level first, and only at indent 0 is the
    // block joined to the one above. In the first block there is nothing to join: an empty heading
    // turns into a paragraph, and a paragraph holding no more than a tab is removed if another
    // block follows, which keeps its kind and alignment.
    runCases({
        {"indent lowered first", "p: Above\np indent=2: |Text", backspace,
         "p: Above\np indent=1: |Text"},
        {"then joined", "p: Above\np: |Text", backspace, "p: Above|Text"},
        {"empty first heading becomes a paragraph", "h2: |\np: x", backspace, "p: |\np: x"},
        {"first paragraph without visible text is removed", "p: |→\nh2 center: Next", backspace,
         "h2 center: |Next"},
        {"first paragraph with text stays", "p: |Text\np: x", backspace, "p: |Text\np: x"},
        {"lone empty paragraph stays", "p: |", backspace, "p: |"},
        {"inside text deletes a character", "p: ab|c", backspace, "p: a|c"},
    });
}

TEST(BackspaceKey, ThreeTimesFromIndentTwo)
{
    // One document is used throughout, since each press has to start from what the press before it
    // left: indent 2, then 1, then 0, then the join.
    QTextDocument document;
    QTextCursor cursor = showNotation(document, "p: Above\np indent=2: |Text");
    backspace(cursor);
    backspace(cursor);
    EXPECT_EQ(describe(document, &cursor), "p: Above\np: |Text");
    backspace(cursor);
    EXPECT_EQ(describe(document, &cursor), "p: Above|Text");
}

} // namespace
} // namespace fenn::editor
