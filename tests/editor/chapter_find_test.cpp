// Find and replace in the chapter open in the editor.

#include "document/chapter_document_json.h"
#include "document/chapter_search.h"
#include "document_notation.h"
#include "editor/chapter_editor.h"
#include "editor/chapter_find.h"
#include "editor/document_mapping.h"
#include "memory_chapter_storage.h"
#include "support/wait.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

// Both colours share one RGB value and differ only in alpha, 50 against 140. highlights() compares
// whole colours, so the alpha alone tells the current match from the others.
const QColor kMatch(34, 211, 238, 50);
const QColor kCurrent(34, 211, 238, 140);

// Each test gets its own storage, editor and find object, and drives them as a user would: open()
// puts a chapter in the storage and shows it, then the test calls find and reads the result back
// from the editor's selection, highlights and text.
class ChapterFindTest : public ::testing::Test
{
protected:
    ChapterFindTest()
    {
        // The fixed size bounds how much text is in view. The test of highlights on the page
        // counts on 300 paragraphs being far too many for it.
        editor.resize(600, 400);
        editor.show();
    }

    // Opens a chapter written in the notation of document_notation.h, caret at its start.
    void open(std::string_view notation)
    {
        // A new number for each call gives every chapter its own key, "s/b/1", then "s/b/2", so a
        // second open() in one test is a change of chapter. The three parts match the
        // series/book/chapter keys that MemoryChapterStorage builds.
        const std::string key = "s/b/" + std::to_string(++m_opened);
        // Only the parsed document is stored. A caret mark in the notation is dropped here, and
        // the caret always starts at the beginning. The chapter must be stored before the key is
        // set, because the storage reports an unknown key as NotFound.
        storage.put(key, serializeChapterDocument(test::parseNotation(notation).document));
        editor.setChapterKey(key);
        editor.setFocus();
        editor.moveCursor(QTextCursor::Start);
    }

    QString selected() const { return editor.textCursor().selectedText(); }

    // The highlights shown now: how many, and how many in the current match's colour.
    std::pair<int, int> highlights() const
    {
        int current = 0;
        // The comparison adds 1 for a highlight in the current colour and 0 for the rest.
        for (const QTextEdit::ExtraSelection& highlight : editor.extraSelections())
            current += highlight.format.background().color() == kCurrent;
        return {int(editor.extraSelections().size()), current};
    }

    // The settings and the storage are declared before the editor built from them, so they are
    // constructed first and destroyed after it. The find object needs the editor and comes last.
    SettingsModel settings;
    test::MemoryChapterStorage storage;
    ChapterEditor editor{storage, settings};
    ChapterFind& find = *new ChapterFind(editor, kMatch, kCurrent);

private:
    int m_opened = 0;
};

TEST_F(ChapterFindTest, ASearchSelectsMatchesInTurnAndHighlightsThem)
{
    open("p: Mara saw mara.\np: <1>Ma</>ra left.");
    find.show();
    ASSERT_TRUE(find.setQuery("mara", {}));
    // The default options ignore case, so "Mara" and "mara" in the first paragraph count as well
    // as the half-bold "Mara" in the second.
    EXPECT_EQ(find.matchCount(), 3u);
    EXPECT_EQ(find.currentIndex(), 0u);
    EXPECT_EQ(selected(), "Mara");
    EXPECT_EQ(highlights(), std::pair(3, 1));

    EXPECT_TRUE(find.next());
    EXPECT_EQ(find.currentIndex(), 1u);
    EXPECT_TRUE(find.next());
    EXPECT_EQ(find.currentIndex(), 2u) << "a match across a bold run";
    EXPECT_EQ(selected(), "Mara");
    EXPECT_TRUE(find.next());
    EXPECT_EQ(find.currentIndex(), 0u) << "wraps round at the end";
    EXPECT_TRUE(find.previous());
    EXPECT_EQ(find.currentIndex(), 2u) << "and at the start";

    // Typing a longer pattern keeps to where the search began, not to the match shown.
    ASSERT_TRUE(find.setQuery("mara l", {}));
    // Only "Mara left" in the second paragraph continues with " l", so three matches shrink to
    // one.
    EXPECT_EQ(find.matchCount(), 1u);
    EXPECT_EQ(selected(), "Mara l");

    find.hide();
    EXPECT_EQ(highlights(), std::pair(0, 0));
    EXPECT_EQ(selected(), "Mara l") << "the caret stays at the match";
}

TEST_F(ChapterFindTest, AnInvalidExpressionOrNoMatchFindsNothing)
{
    open("p: Rain| fell.");
    find.show();
    const VoidResult invalid = find.setQuery("(rain", {.regularExpression = true});
    ASSERT_FALSE(invalid.has_value());
    // The pattern is five characters long, so position 5 is its end, where the parenthesis is
    // still open.
    EXPECT_EQ(invalid.error().message, "missing closing parenthesis at position 5");
    EXPECT_EQ(find.matchCount(), 0u);
    EXPECT_FALSE(find.next());
    // A valid pattern that matches nothing is a success with a count of 0, unlike the refused
    // expression above.
    ASSERT_TRUE(find.setQuery("snow", {}));
    EXPECT_EQ(find.matchCount(), 0u);
    EXPECT_EQ(highlights(), std::pair(0, 0));
}

TEST_F(ChapterFindTest, EditsOfTheTextAreFollowed)
{
    open("p: rain");
    find.show();
    ASSERT_TRUE(find.setQuery("rain", {}));
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, " and rain");
    // The new count may arrive only after the event loop has run, so the test waits for it instead
    // of checking at once.
    FENN_EXPECT_EVENTUALLY(find.matchCount() == 2);
    EXPECT_EQ(highlights().first, 2);
}

TEST_F(ChapterFindTest, OnlyTheMatchesOnThePageAreHighlighted)
{
    std::string notation = "p: Mara";
    // The loop starts at 1 because the string already holds the first paragraph, which makes 300
    // paragraphs with one match each.
    for (int i = 1; i < 300; ++i)
        notation += "\np: Mara";
    open(notation);
    find.show();
    ASSERT_TRUE(find.setQuery("mara", {}));
    EXPECT_EQ(find.matchCount(), 300u);
    const int shown = highlights().first;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 100);
    // Going back from match 0 wraps to match 299, far below the visible part, so the editor has to
    // scroll.
    ASSERT_TRUE(find.previous());
    EXPECT_EQ(find.currentIndex(), 299u);
    // Pending events run first, so that work queued by the scroll is done before the highlights
    // are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(highlights().second, 1) << "the last match, scrolled into view, is highlighted";
}

// The editor's replacements give the document the document layer's own replacement gives: the
// format of the first replaced character, across runs, tabs and line breaks. Undo takes back a
// Replace All at once.
TEST_F(ChapterFindTest, ReplaceAllIsOneUndoStepAndKeepsFormatsAsTheDocumentLayerDoes)
{
    struct Case
    {
        const char* name;
        const char* notation;
        QString pattern;
        SearchOptions options;
        QString replacement;
    };
    const SearchOptions regex{.regularExpression = true};
    // In the first row "quick" is bold in "qui" and plain in "ck", so its replacement is bold
    // throughout, while the second, plain "quick" stays plain. In the groups row \1 stands for the
    // text matched, so "Ann and Bo" becomes "<Ann> and <Bo>".
    const Case cases[] = {
        {"across bold and plain", "p: The <1>qui</>ck fox, the quick hen.", "quick", {}, "slow"},
        {"a tab first", "p: a<2>→</>b and a→b", "\\tb", regex, "-"},
        {"a line break first", "p: <1>end</>↵next", "\\nnext", regex, " more"},
        {"nothing in place", "p: <1>ab</>cd", "bc", {}, ""},
        {"groups of an expression", "p: Ann and Bo\np: <2>Bo</> again", "(Ann|Bo)", regex, "<\\1>"},
        {"whole words", "h2: Ann\np: Anne and Ann's hat", "ann", {.wholeWords = true}, "Nell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.notation);
        const std::string before = test::describe(*editor.document());
        // The expected document is read from the editor before the replacement, so both ways of
        // replacing start from the same content.
        ChapterDocument expected = readChapter(*editor.document());
        const auto matcher = TextMatcher::create(c.pattern, c.options);
        ASSERT_TRUE(matcher.has_value());
        // A replacement that fails in the document layer counts as 0, which replaceAll must then
        // return too.
        const std::size_t count = replaceInChapter(expected, *matcher, c.replacement).value_or(0);

        find.show();
        ASSERT_TRUE(find.setQuery(c.pattern, c.options));
        EXPECT_EQ(find.replaceAll(c.replacement), count);
        EXPECT_EQ(readChapter(*editor.document()), expected);
        editor.undo();
        EXPECT_EQ(test::describe(*editor.document()), before);
        find.hide();
    }
}

TEST_F(ChapterFindTest, ReplaceTakesTheSelectedMatchThenGoesOn)
{
    open("p: one Mara, two Mara, three Mara");
    find.show();
    ASSERT_TRUE(find.setQuery("mara", {}));
    EXPECT_TRUE(find.replaceCurrent("Nell"));
    EXPECT_EQ(editor.toPlainText(), "one Nell, two Mara, three Mara");
    // The replaced match no longer counts, so the second "Mara" of the text is now match 0 of the
    // two left.
    EXPECT_EQ(find.currentIndex(), 0u);
    EXPECT_EQ(selected(), "Mara") << "the next match is selected";

    // A caret that is no match: Replace only goes to the next match.
    editor.moveCursor(QTextCursor::Start);
    EXPECT_FALSE(find.replaceCurrent("Nell"));
    EXPECT_EQ(editor.toPlainText(), "one Nell, two Mara, three Mara");
    // The refused call before this one selected the next match, so the same call now replaces it.
    EXPECT_TRUE(find.replaceCurrent("Nell"));
    EXPECT_EQ(editor.toPlainText(), "one Nell, two Nell, three Mara");
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), "one Nell, two Mara, three Mara") << "one step each";
}

} // namespace
} // namespace fenn::editor
