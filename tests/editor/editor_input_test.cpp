/*
 * Drives a complete ChapterEditor with key, input method and clipboard events and checks both the
 * resulting document and the undo steps. The fixture's open puts a chapter into memory storage,
 * loads it by key and places the caret, and shown describes the document with the current cursor.
 * Undo grouping reads the fixture's clock, which moves only when a test or type moves it, so the
 * grouping tests do not depend on the speed of the machine.
 */
#include "document/chapter_document_json.h"
#include "document_notation.h"
#include "editor/chapter_editor.h"
#include "memory_chapter_storage.h"
#include "support/wait.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

using test::describe;
using Keys = std::function<void(QWidget*)>;

// A real editor on a window with one other focusable widget, a chapter given in the notation of
// document_notation.h, and a clock the test moves by hand.
class EditorInputTest : public ::testing::Test
{
protected:
    EditorInputTest()
    {
        AppSettings values;
        values.autoSaveInterval = 100000; // no automatic write during a test
        settings.setSettings(values);
        // The layout hands the widgets added to it over to the window, which deletes them. The
        // editor therefore needs no delete here.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit);
        editor = new ChapterEditor(storage, settings);
        layout->addWidget(editor);
        editor->undoGrouping().setClock([this] { return now; });
        window.resize(600, 400);
    }

    void open(const char* notation)
    {
        const test::MarkedDocument marked = test::parseNotation(notation);
        // Each call uses a new key, s/b/1 and then s/b/2, so a second open in the same test loads
        // another chapter instead of naming the current one again.
        const std::string key = "s/b/" + std::to_string(++m_chapters);
        // Must come before setChapterKey, which makes the editor load what is stored under the
        // key.
        storage.put(key, serializeChapterDocument(marked.document));
        editor->setChapterKey(key);
        editor->setFocus();
        // The writer places the caret by clicking; until then commands do nothing.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        // Set after the click, because the click moves the caret itself. The notation needs a
        // caret or a range here, since without one the anchor would be -1.
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(marked.anchor);
        cursor.setPosition(marked.position, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }

    std::string shown() const
    {
        const QTextCursor cursor = editor->textCursor();
        return describe(*editor->document(), &cursor);
    }

    void type(const char* text, std::chrono::milliseconds gap = std::chrono::milliseconds(50))
    {
        for (const char* c = text; *c != 0; ++c) {
            QTest::keyClick(editor, *c);
            // The clock moves after each key, so with the default gap the keys of "abc" come at 0,
            // 50 and 100 ms.
            now += gap;
        }
    }

    std::chrono::milliseconds now{1000000};
    SettingsModel settings;
    test::MemoryChapterStorage storage;
    // Members are destroyed in reverse order, so the window and the editor it owns go before the
    // storage, the settings and the clock that the editor uses.
    QWidget window;
    ChapterEditor* editor = nullptr;

private:
    int m_chapters = 0;
};

Keys key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Captures by value, because the returned function runs after this call has ended.
    return [=](QWidget* w) { QTest::keyClick(w, k, modifiers); };
}

Keys keys(std::vector<Keys> steps)
{
    return [=](QWidget* w) {
        for (const Keys& step : steps)
            step(w);
    };
}

Keys text(const char* characters)
{
    // Only the pointer is captured, so the characters must outlive the returned function, as
    // string literals do.
    return [=](QWidget* w) { QTest::keyClicks(w, QString::fromUtf8(characters)); };
}

TEST_F(EditorInputTest, KeysEditTheDocument)
{
    // Qt reports the Command key as ControlModifier on macOS, so the shortcuts in the table hold
    // there as well.
    const Qt::KeyboardModifiers command = Qt::ControlModifier;
    struct Case
    {
        const char* name;
        const char* before;
        Keys keys;
        const char* after;
    };
    // Bold switched on at a caret lasts until the caret moves: x typed at once becomes "<1>x</>",
    // but after the Left key it is plain. Italic and underline add up to format 10, which is 2
    // plus 8. The heading rows show that the title is typed into the new heading and that Return
    // adds a paragraph above the one already below it.
    const std::vector<Case> cases{
        {"bold at a caret, then typing", "p: ab|cd", keys({key(Qt::Key_B, command), text("x")}),
         "p: ab<1>x</>|cd"},
        {"moving away cancels caret bold", "p: ab|cd",
         keys({key(Qt::Key_B, command), key(Qt::Key_Left), text("x")}), "p: ax|bcd"},
        {"bold on a range", "p: a[bc]d", key(Qt::Key_B, command), "p: a[<1>bc</>]d"},
        {"italic and underline", "p: [ab]",
         keys({key(Qt::Key_I, command), key(Qt::Key_U, command)}), "p: [<10>ab</>]"},
        {"scene break key inserts only the break", "p: It was| late.",
         key(Qt::Key_Return, command | Qt::ShiftModifier),
         "p: It was\np center: * * *\np:  late.|"},
        {"heading key", "p: |", key(Qt::Key_H, command | Qt::ShiftModifier), "h2: |\np: "},
        {"title and Return under a heading", "p: |",
         keys({key(Qt::Key_H, command | Qt::ShiftModifier), text("Title"), key(Qt::Key_Return)}),
         "h2: Title\np: |\np: "},
        {"Return in bold typing", "p: <1>ab|</>", key(Qt::Key_Return), "p: <1>ab</>\np tf=1: |"},
        {"Shift+Return", "p: a|b", key(Qt::Key_Return, Qt::ShiftModifier), "p: a↵|b"},
        {"Control+O", "p: a|b", key(Qt::Key_O, command), "p: a|↵b"},
        {"Tab in bold text", "p: <1>ab|</>", key(Qt::Key_Tab), "p: <1>ab</><1>→</>|"},
        {"Shift+Tab", "p: ab|", key(Qt::Key_Backtab, Qt::ShiftModifier), "p: ab→|"},
        {"Backspace lowers the indent", "p: x\np indent=1: |ab", key(Qt::Key_Backspace),
         "p: x\np: |ab"},
        {"Control+H is Backspace", "p: ab|", key(Qt::Key_H, command), "p: a|"},
        {"Control+K deletes to the line end", "p: a|bc", key(Qt::Key_K, command), "p: a|"},
        {"Delete", "p: a|bc", key(Qt::Key_Delete), "p: a|c"},
        {"select all then type", "p: ab\np: c|d", keys({key(Qt::Key_A, command), text("z")}),
         "p: z|"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // One editor serves all rows, so each row starts by loading its own chapter and setting
        // its own caret.
        open(row.before);
        row.keys(editor);
        EXPECT_EQ(shown(), row.after);
    }
}

TEST_F(EditorInputTest, EscapeLeavesTheEditor)
{
    // A widget holds the keyboard focus only in a shown and active window. The other tests send
    // events straight to the editor and do not need this.
    window.show();
    QApplication::setActiveWindow(&window);
    open("p: ab|");
    // Activation may arrive later through the event loop, so the test waits for it. Stopping here
    // on failure matters, as the check after Escape would also pass for an editor that never had
    // the focus.
    FENN_ASSERT_EVENTUALLY(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_EQ(shown(), "p: ab|");
}

TEST_F(EditorInputTest, QuickTypingIsOneUndoStep)
{
    open("p: |");
    type("abc");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), "p: |");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), "p: abc|");
}

TEST_F(EditorInputTest, APauseStartsANewStep)
{
    open("p: |");
    type("a");
    // With the 50 ms from type, b comes 550 ms after a, while c follows b after 50 ms. So the
    // first undo removes bc and the second removes a.
    now += std::chrono::milliseconds(500);
    type("bc");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), "p: a|");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), "p: |");
}

TEST_F(EditorInputTest, DeletionsAndInsertionsAreSeparateSteps)
{
    open("p: abc|");
    type("de");
    // The clock stands still between these two presses, so they form one step. The change from
    // typing to deleting starts that step, not a pause, and the first undo brings back both
    // characters.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), "p: abcde|");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), "p: abc|");
}

TEST_F(EditorInputTest, UndoRestoresARangeCommandAndANewChangeEmptiesRedo)
{
    open("p: a[bc]d");
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    // Described without the cursor, because only the text and its formats are checked here, not
    // the selection after the undo.
    EXPECT_EQ(describe(*editor->document()), "p: abcd");
    EXPECT_TRUE(editor->session().isAutoSavePending()) << "undo is a change for auto-saving";
    EXPECT_TRUE(editor->document()->isRedoAvailable());
    // Redo is available just before this, so the typed character is what empties it.
    type("x");
    EXPECT_FALSE(editor->document()->isRedoAvailable());
}

TEST_F(EditorInputTest, ComposedTextIsRecordedWhenTheCompositionEnds)
{
    open("p: a|");
    // Taken before the composition starts, to show that the unfinished text adds no undo step.
    const int steps = editor->document()->availableUndoSteps();
    QInputMethodEvent composing(QStringLiteral("k"), {});
    QApplication::sendEvent(editor, &composing);
    EXPECT_EQ(describe(*editor->document()), "p: a") << "composition is not yet document text";
    EXPECT_EQ(editor->document()->availableUndoSteps(), steps);
    // An event with a commit string and no composing text ends the composition. The committed
    // character enters the document as one step, which a single undo removes.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("か"));
    QApplication::sendEvent(editor, &commit);
    EXPECT_EQ(shown(), "p: aか|");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), "p: a|");
}

TEST_F(EditorInputTest, CutAndPasteThroughTheClipboard)
{
    open("p: a\np center: [* * *]\np: b");
    editor->cut();
    // Cutting the whole text of a block leaves the block in place, empty and still centred, and
    // does not join its neighbours.
    EXPECT_EQ(describe(*editor->document()), "p: a\np center: \np: b");
    // The second chapter replaces the first in the editor, so the pasted break can only come from
    // the clipboard. It arrives centred in the empty paragraph, and one undo takes back both text
    // and alignment.
    open("p: |");
    editor->paste();
    EXPECT_EQ(shown(), "p center: * * *|");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), "p: |");
}

} // namespace
} // namespace fenn::editor
