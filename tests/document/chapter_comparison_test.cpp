// The word comparison of a saved version of a chapter with its current text.

#include "document/chapter_comparison.h"
#include "document/edit_script.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::document {
namespace {

// A document of plain paragraphs; "# " starts a heading.
ChapterDocument chapter(std::initializer_list<std::string_view> paragraphs)
{
    // Builds one block per string: "# The Mill" becomes an h2 heading holding "The Mill", while "*
    // * *" stays an ordinary paragraph whose text happens to be a scene break.
    ChapterDocument document;
    for (std::string_view text : paragraphs) {
        Block& block = document.blocks.emplace_back();
        if (text.starts_with("# ")) {
            block.kind = BlockKind::Heading;
            block.tag = "h2";
            text.remove_prefix(2);
        }
        // An empty string leaves the block without any leaf, the shape of an empty paragraph,
        // rather than giving it a leaf with empty text.
        if (!text.empty())
            block.children.push_back(TextLeaf{.text = std::string(text)});
    }
    return document;
}

// One line per paragraph: removed text in [-...-], added in {+...+}, a heading after "# ", a
// moved paragraph after "(moved) ", and a joining or splitting break as a marked pilcrow.
std::string notation(const ChapterComparison& comparison)
{
    std::string out;
    for (const ComparedParagraph& paragraph : comparison.paragraphs) {
        // The newline goes in front of a paragraph, so an empty one between two others shows as an
        // empty line, as in "It rained.\n\n* * *".
        if (!out.empty())
            out += '\n';
        if (paragraph.moved)
            out += "(moved) ";
        if (paragraph.kind == BlockKind::Heading)
            out += "# ";
        // Runs are written in the order the comparison gives them, so an expected text also fixes
        // that a removed run stands before the added one that replaces it.
        for (const ComparedRun& run : paragraph.runs) {
            if (run.change == Change::Same)
                out += run.text;
            else
                out += (run.change == Change::Removed ? "[-" : "{+") + run.text +
                       (run.change == Change::Removed ? "-]" : "+}");
        }
        // The end tells what happened to the break after the paragraph: Added is a split, Removed
        // a join. A paragraph inserted or deleted whole is expected without a pilcrow, so its end
        // has to stay Same even though all its text changed.
        if (paragraph.end != Change::Same)
            out += paragraph.end == Change::Removed ? "[-¶-]" : "{+¶+}";
    }
    return out;
}

TEST(ChapterComparisonTest, MarksWhatChangedWordByWordAndCountsWords)
{
    struct Case
    {
        const char* name;
        ChapterDocument snapshot;
        ChapterDocument current;
        // The result in the form notation() writes, which fixes run boundaries and white space as
        // well as the words.
        const char* expected;
        // Counts words, not runs: " slowly back" is one added run but two added words, and
        // replacing "." with "!" counts nothing on either side.
        std::int64_t added;
        std::int64_t removed;
    };
    // White space follows the snapshot. Replacing "cat" keeps the space before it in the unchanged
    // run "The ", and the added run brings its own, " dog", so unchanged and added text together
    // hold two spaces there. The split row keeps the old space at the start of " Second half." for
    // the same reason, and the join row shows none. In the Japanese row テキスト counts as one word
    // and 文章 as two; in the last row 𝒜 counts and 😀 does not.
    const Case cases[] = {
        {"unchanged", chapter({"# The Mill", "It rained.", "", "* * *"}),
         chapter({"# The Mill", "It rained.", "", "* * *"}), "# The Mill\nIt rained.\n\n* * *", 0,
         0},
        {"a word replaced", chapter({"The cat sat on the mat."}),
         chapter({"The dog sat on the mat."}), "The [-cat-]{+ dog+} sat on the mat.", 1, 1},
        {"words inserted", chapter({"She walked home."}), chapter({"She walked slowly back home."}),
         "She walked{+ slowly back+} home.", 2, 0},
        {"a word deleted", chapter({"She walked slowly home."}), chapter({"She walked home."}),
         "She walked [-slowly-] home.", 0, 1},
        {"words at the start", chapter({"cat sat."}), chapter({"The cat sat."}), "{+The +}cat sat.",
         1, 0},
        {"punctuation is shown, not counted", chapter({"Stop. Now."}), chapter({"Stop! Now."}),
         "Stop[-.-]{+!+} Now.", 0, 0},
        {"a paragraph inserted", chapter({"One a.", "Three c."}),
         chapter({"One a.", "Two b.", "Three c."}), "One a.\n{+Two b.+}\nThree c.", 2, 0},
        {"a paragraph deleted", chapter({"One a.", "Two b.", "Three c."}),
         chapter({"One a.", "Three c."}), "One a.\n[-Two b.-]\nThree c.", 0, 2},
        {"a paragraph moved", chapter({"Opening line here.", "Middle part.", "Closing words."}),
         chapter({"Middle part.", "Closing words.", "Opening line here."}),
         "(moved) Opening line here.\nMiddle part.\nClosing words.", 0, 0},
        {"a paragraph split", chapter({"First half. Second half."}),
         chapter({"First half.", "Second half."}), "First half.{+¶+}\n Second half.", 0, 0},
        {"a paragraph deleted next to an edited one is no join",
         chapter({"The rain fell for three days.", "She had promised to wait."}),
         chapter({"The rain fell for four days."}),
         "The rain fell for [-three-]{+ four+} days.\n[-She had promised to wait.-]", 1, 6},
        {"two paragraphs joined", chapter({"First half.", "Second half."}),
         chapter({"First half. Second half."}), "First half.[-¶-]\nSecond half.", 0, 0},
        {"a scene break removed where every paragraph changed",
         chapter({"The river ran brown and fast that spring.", "* * *",
                  "Mara watched the barges from the mill window.", "* * *",
                  "At dawn the ferryman knocked twice at the door."}),
         chapter({"The river ran grey and fast that spring.",
                  "Mara watched the boats from the mill window.", "* * *",
                  "At dawn the ferryman knocked once at the door."}),
         "The river ran [-brown-]{+ grey+} and fast that spring.\n[-* * *-]\n"
         "Mara watched the [-barges-]{+ boats+} from the mill window.\n* * *\n"
         "At dawn the ferryman knocked [-twice-]{+ once+} at the door.",
         3, 3},
        {"rewritten text reads removed and added whole",
         chapter({"Totally different words here today."}),
         chapter({"Nothing alike remains in this sentence."}),
         "[-Totally different words here today.-]\n{+Nothing alike remains in this sentence.+}", 6,
         5},
        {"an edited paragraph beside new ones",
         chapter({"Keep this.", "Edit this paragraph a little bit please.", "Zap."}),
         chapter({"Keep this.", "Edit this paragraph a lot please.",
                  "Brand new words that never stood anywhere in the chapter before."}),
         "Keep this.\nEdit this paragraph a [-little bit-]{+ lot+} please.\n[-Zap.-]\n"
         "{+Brand new words that never stood anywhere in the chapter before.+}",
         12, 3},
        {"an empty snapshot", emptyChapterDocument(), chapter({"Now text.", "", "And more."}),
         "{+Now text.+}\n\n{+And more.+}", 4, 0},
        {"everything deleted", chapter({"Gone now.", "All of it."}), emptyChapterDocument(),
         "[-Gone now.-]\n[-All of it.-]", 0, 5},
        {"accented Latin", chapter({"Ünïcödé café naïve"}), chapter({"Ünïcödé café naive"}),
         "Ünïcödé café [-naïve-]{+ naive+}", 1, 1},
        {"Japanese, word by word without spaces", chapter({"日本語のテキスト"}),
         chapter({"日本語の文章"}), "日本語の[-テキスト-]{+文章+}", 2, 1},
        {"letters beyond the basic plane count, emoji do not", chapter({"𠀋 ok"}),
         chapter({"𠀋 ok 😀 𝒜"}), "𠀋 ok{+ 😀 𝒜+}", 1, 0},
    };
    // The row's name is attached to any failure below, and the checks are EXPECTs, so a failing
    // row does not keep the later ones from running.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshot comes first; swapping the arguments would turn additions into removals. The
        // row with the moved paragraph expects it marked at its old place, before "Middle part.",
        // although the current text has it last, and a move adds nothing to either count.
        const ChapterComparison comparison = compareChapters(c.snapshot, c.current);
        EXPECT_EQ(notation(comparison), c.expected);
        EXPECT_EQ(comparison.wordsAdded, c.added);
        EXPECT_EQ(comparison.wordsRemoved, c.removed);
    }
}

// Text is compared across leaf borders: "She said ", "nothing" and " at all." in three formats
// match the snapshot's two text leaves. Bold, italic, underline, alignment and the change from
// paragraph to heading leave no mark and no count.
TEST(ChapterComparisonTest, FormattingAloneReadsAsUnchangedText)
{
    // The double space and the line break both stand against single spaces in the current text and
    // still have to read as unchanged. The break comes out as a newline inside its paragraph, so
    // two paragraphs make three lines.
    const ChapterDocument snapshot{
        .blocks = {Block{.children = {TextLeaf{.text = "The Ferry"}}},
                   Block{.children = {TextLeaf{.text = "She said  nothing"}, LineBreakLeaf{},
                                      TextLeaf{.text = "at all."}}}}};
    const ChapterDocument current{
        .blocks = {Block{.kind = BlockKind::Heading,
                         .children = {TextLeaf{.text = "The Ferry", .format = kBold}},
                         .tag = "h1"},
                   Block{.children = {TextLeaf{.text = "She said "},
                                      TextLeaf{.text = "nothing", .format = kItalic},
                                      TextLeaf{.text = " at all.", .format = kUnderline}},
                         .alignment = Alignment::Center}}};
    const ChapterComparison comparison = compareChapters(snapshot, current);
    // The snapshot's own white space, the current text's kind of paragraph.
    EXPECT_EQ(notation(comparison), "# The Ferry\nShe said  nothing\nat all.");
    EXPECT_EQ(comparison.wordsAdded, 0);
    EXPECT_EQ(comparison.wordsRemoved, 0);
}

// Edits of every kind at random: the unchanged and removed runs always give back the snapshot's
// text, and the unchanged and added runs the current text's characters, none lost or doubled.
TEST(ChapterComparisonTest, RunsGiveBackBothVersions)
{
    // With so few words they soon repeat within and across paragraphs, so the comparison often has
    // several possible matches to choose from. Some carry punctuation, which must survive as well.
    const char* const vocabulary[] = {"the",     "river,", "ran",  "brown.", "Mara",
                                      "watched", "it",     "from", "a",      "window;",
                                      "nobody",  "came",   "back"};
    // The fixed seed gives the same 200 rounds on every run, so a failing round can be repeated.
    // Adding or reordering a draw changes all the documents after it.
    std::mt19937 random(11);
    // Yields 0 to count - 1. The count must not be zero, as the remainder would be undefined;
    // callers add one or pass a size that is never zero.
    const auto pick = [&](std::size_t count) { return std::size_t(random() % count); };
    // White space is left out of the check because an added run may repeat a space that the
    // unchanged text before it already has: "The " and " dog" give two where the current text has
    // one.
    const auto nonSpace = [](const std::string& text) {
        std::string out;
        for (const char c : text)
            if (c != ' ' && c != '\n')
                out += c;
        return out;
    };
    for (int round = 0; round < 200; ++round) {
        // One to six paragraphs of zero to eleven words, so empty paragraphs occur from the start.
        std::vector<std::vector<std::string>> paragraphs(1 + pick(6));
        for (auto& words : paragraphs)
            for (std::size_t n = pick(12); n > 0; --n)
                words.push_back(vocabulary[pick(std::size(vocabulary))]);
        // The edits work on one copy and build on each other: a paragraph may be split and its
        // tail then moved or joined. No edit removes the last remaining paragraph, so picking from
        // edited stays valid.
        std::vector<std::vector<std::string>> edited = paragraphs;
        for (std::size_t edits = 1 + pick(6); edits > 0; --edits) {
            auto& words = edited[pick(edited.size())];
            // May equal the size of the list, which suits an insertion or a split at the end; the
            // deletion has to rule it out.
            const std::size_t at = pick(words.size() + 1);
            switch (pick(6)) {
            case 0:
                // "new" is not in the vocabulary, so it can match nothing in the snapshot.
                words.insert(words.begin() + std::ptrdiff_t(at), "new");
                break;
            case 1:
                if (at < words.size())
                    words.erase(words.begin() + std::ptrdiff_t(at));
                break;
            case 2: { // split
                // The tail is copied before the list is cut, and appended last, because push_back
                // may reallocate edited and leave the reference words dangling. The tail lands at
                // the end of the document, so splitting an earlier paragraph also moves its second
                // part.
                std::vector<std::string> tail(words.begin() + std::ptrdiff_t(at), words.end());
                words.resize(at);
                edited.push_back(std::move(tail));
                break;
            }
            case 3: // move
                // The first paragraph goes to the end and the others move up by one; a single
                // paragraph stays where it is.
                std::rotate(edited.begin(), edited.begin() + 1, edited.end());
                break;
            case 4: // join with the next
                // The last paragraph has no next one to join, and an iterator past it could not be
                // read.
                if (&words != &edited.back()) {
                    // The position is worked out from the address of words within edited. The next
                    // paragraph's words are copied before it is erased, and erasing behind words
                    // leaves the reference valid.
                    auto next = edited.begin() + (&words - edited.data()) + 1;
                    words.insert(words.end(), next->begin(), next->end());
                    edited.erase(next);
                }
                break;
            default:
                edited.emplace_back();
                break;
            }
        }
        // Joins the words with single spaces. An empty list becomes a block with an empty text
        // leaf, unlike in chapter(), so the comparison meets both shapes of an empty paragraph.
        const auto document = [](const std::vector<std::vector<std::string>>& source) {
            ChapterDocument out;
            for (const auto& words : source) {
                std::string text;
                for (const std::string& word : words)
                    text += (text.empty() ? "" : " ") + word;
                out.blocks.push_back(Block{.children = {TextLeaf{.text = text}}});
            }
            return out;
        };
        const ChapterDocument snapshot = document(paragraphs);
        const ChapterDocument current = document(edited);
        const ChapterComparison comparison = compareChapters(snapshot, current);
        std::string before, after, expectedBefore, expectedAfter;
        for (const ComparedParagraph& paragraph : comparison.paragraphs) {
            for (const ComparedRun& run : paragraph.runs) {
                // An unchanged run fails neither test and goes into both texts; a removed one goes
                // only into before, an added one only into after.
                if (run.change != Change::Added)
                    before += run.text;
                if (run.change != Change::Removed)
                    after += run.text;
            }
        }
        for (const Block& block : snapshot.blocks)
            expectedBefore += blockPlainText(block);
        for (const Block& block : current.blocks)
            expectedAfter += blockPlainText(block);
        // The snapshot's text must come back in order. ASSERT ends the test at the first failing
        // round, with the comparison printed.
        ASSERT_EQ(nonSpace(before), nonSpace(expectedBefore)) << notation(comparison);
        after = nonSpace(after);
        expectedAfter = nonSpace(expectedAfter);
        // A moved paragraph is shown at its snapshot place, so the current text need not come back
        // in order. Sorting the characters of both sides still finds one that is lost or doubled.
        std::ranges::sort(after);
        std::ranges::sort(expectedAfter);
        ASSERT_EQ(after, expectedAfter) << notation(comparison);
    }
}

TEST(EditScriptTest, KeepsTheLongestCommonSequenceAndStopsAtItsBudget)
{
    // Each step as K (kept), R (removed) or A (added) with its element.
    const auto steps = [](std::vector<int> before, std::vector<int> after, std::int64_t budget) {
        std::string out;
        for (const EditStep& step : shortestEditScript(before, after, budget)) {
            // A step holds indices, not elements: Add points into after, Keep and Remove into
            // before. For a kept element either list would give the same number.
            const int id = step.kind == EditKind::Add ? after[step.after] : before[step.before];
            out += (step.kind == EditKind::Keep     ? "K"
                    : step.kind == EditKind::Remove ? "R"
                                                    : "A") +
                   std::to_string(id) + " ";
        }
        return out;
    };
    constexpr std::int64_t kPlenty = 1000;
    EXPECT_EQ(steps({1, 2, 3}, {1, 2, 3}, kPlenty), "K1 K2 K3 ");
    EXPECT_EQ(steps({1, 2, 3}, {1, 4, 3}, kPlenty), "K1 R2 A4 K3 ");
    // 2, 3 and 4 are kept as the longest common sequence, so 1 is removed and 5 added just before
    // 4.
    EXPECT_EQ(steps({1, 2, 3, 4}, {2, 3, 5, 4}, kPlenty), "R1 K2 K3 A5 K4 ");
    EXPECT_EQ(steps({}, {5, 6}, kPlenty), "A5 A6 ");
    EXPECT_EQ(steps({5, 6}, {}, kPlenty), "R5 R6 ");
    // Elements on one side only never reach dtl, so they cost nothing.
    EXPECT_EQ(steps({7, 8, 9}, {10, 11}, 0), "R7 R8 R9 A10 A11 ");
    // Out of budget: everything removed and added.
    EXPECT_EQ(steps({1, 2, 3}, {1, 4, 3}, 1), "R1 R2 R3 A1 A4 A3 ");
}

} // namespace
} // namespace fenn::document
