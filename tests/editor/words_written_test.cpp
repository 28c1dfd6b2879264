/*
 * Checks the two numbers that go with a saved chapter: its words, and the net change the writer
 * made by typing and deleting. The fixture drives a shown editor through key presses, clipboard
 * and drop events, then reads what reached MemoryChapterStorage. Pasted, cut and dropped text
 * changes the first number but not the second. A successful save starts the second again from 0,
 * while a failed one carries it on.
 */
#include "document/chapter_document_json.h"
#include "editor/chapter_editor.h"
#include "memory_chapter_storage.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

std::string oneParagraph(const std::string& text)
{
    return serializeChapterDocument({.blocks = {Block{.children = {TextLeaf{.text = text}}}}});
}

// What a save tells the workspace's record after the writer's actions on a chapter that held
// "It was night" (3 words): its words, and how many of them changed by writing.
class WordsWrittenTest : public ::testing::Test
{
public: // the rows of a table drive it
    // The editor member exists before this body runs, so autosave is turned off on a live editor,
    // before it shows a chapter.
    WordsWrittenTest()
    {
        AppSettings values;
        values.autoSaveInterval = 0; // written only when the test saves
        settings.setSettings(values);
        storage.put("s/b/c", oneParagraph("It was night"));
        editor.resize(600, 400);
        editor.show();
        editor.setChapterKey("s/b/c");
        editor.setFocus();
        QTest::mouseClick(editor.viewport(), Qt::LeftButton);
        end();
    }

    void end() { QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier); }
    void type(const char* text) { QTest::keyClicks(&editor, QString::fromUtf8(text)); }
    // Control is the default because the rows mainly press shortcuts: key(Qt::Key_V) pastes and
    // key(Qt::Key_Z) undoes.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(&editor, key, modifiers);
    }
    void copyToClipboard(const char* text)
    {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
    }
    // Drops text from another program at the end of the page.
    void drop(const char* text)
    {
        QMimeData data;
        data.setText(QString::fromUtf8(text));
        // The drop lands at the caret, so the caret must already be at the end of the page.
        const QPointF at = editor.cursorRect(editor.textCursor()).center();
        // No QDrag is running, so the events have no source widget, which is how Qt marks a drag
        // from another program. The enter event goes first, as in a real drag.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &dropped);
    }

    SettingsModel settings;
    test::MemoryChapterStorage storage;
    // Declared after the storage and settings because it is built from them, and members are built
    // in order of declaration.
    ChapterEditor editor{storage, settings};
};

TEST_F(WordsWrittenTest, TypingAndDeletingCountMovingTextInOrOutDoesNot)
{
    struct Row
    {
        const char* name;
        std::function<void(WordsWrittenTest&)> actions;
        int words;
        int written;
    };
    const std::vector<Row> rows = {
        {"typing", [](auto& t) { t.type(" and cold"); }, 5, 2},
        {"deleting a word", [](auto& t) { t.key(Qt::Key_Backspace, Qt::AltModifier); }, 2, -1},
        {"pasting a book's worth",
         [](auto& t) {
             t.copyToClipboard(" one two three four five six seven eight nine ten");
             t.key(Qt::Key_V);
         },
         13, 0},
        {"pasting, then typing",
         [](auto& t) {
             // Calls paste() directly, where other rows use the shortcut. The pasted words bring
             // the total to 5 and the typed one to 6, with 1 written.
             t.copyToClipboard(" pasted words");
             t.editor.paste();
             t.type(" typed");
         },
         6, 1},
        {"undoing a paste",
         [](auto& t) {
             t.copyToClipboard(" pasted words");
             t.key(Qt::Key_V);
             t.key(Qt::Key_Z);
         },
         3, 0},
        {"redoing an undone paste",
         [](auto& t) {
             t.copyToClipboard(" pasted words");
             t.key(Qt::Key_V);
             t.key(Qt::Key_Z);
             t.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
         },
         5, 0},
        {"undoing typing",
         [](auto& t) {
             // One undo takes back the whole phrase, and the 2 words written go with it.
             t.type(" and cold");
             t.key(Qt::Key_Z);
         },
         3, 0},
        {"cutting everything",
         [](auto& t) {
             t.key(Qt::Key_A);
             t.key(Qt::Key_X);
         },
         0, 0},
        // "night" joins "It" at the start: one word fewer, and none of it deleted or written.
        {"cutting the last word and pasting it at the start",
         [](auto& t) {
             t.key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
             t.editor.cut();
             t.key(Qt::Key_Home);
             t.key(Qt::Key_V);
         },
         2, 0},
        {"dropping text from elsewhere", [](auto& t) { t.drop(" dropped in here"); }, 6, 0},
        {"a reload, as after a restored snapshot",
         [](auto& t) {
             // The reload drops these two typed words along with their count. The restored text
             // has 5 words, and " more" makes it 6 with 1 written.
             t.type(" and cold");
             t.storage.put("s/b/c", oneParagraph("Restored text of five words"));
             t.editor.reload();
             t.end();
             t.type(" more");
         },
         6, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one editor, and the previous row's save replaced the stored text. Putting
        // the chapter back and reloading resets both the text and the words written.
        storage.put("s/b/c", oneParagraph("It was night"));
        editor.reload();
        editor.setFocus();
        end();
        row.actions(*this);
        // Cleared just before the save, so a write made during the actions is not taken for the
        // one under test.
        storage.writes.clear();
        ASSERT_TRUE(editor.saveCurrentState());
        ASSERT_EQ(storage.writes.size(), 1u);
        EXPECT_EQ(storage.writes[0].words, row.words);
        EXPECT_EQ(storage.writes[0].wordsWritten, row.written);
        EXPECT_EQ(editor.session().wordsWritten(), 0) << "a write is the new starting point";
    }
}

// A write that fails keeps the words written with its text: they count when a retry succeeds,
// and when the text is shown again and written later.
TEST_F(WordsWrittenTest, AFailedWriteKeepsItsWordsWritten)
{
    storage.put("s/b/other", oneParagraph("Elsewhere"));
    type(" and cold");
    storage.saveError = "disk full";
    // Leaving the chapter tries to save it. That write fails, so the editor has to hold on to the
    // text and its 2 words.
    editor.setChapterKey("s/b/other");
    storage.saveError.clear();
    // The storage records failed attempts too, so this one is removed before the retry is counted.
    storage.writes.clear();
    ASSERT_TRUE(editor.saveAllNow());
    // One write is expected: the retry of the first chapter. The chapter now shown has not
    // changed.
    ASSERT_EQ(storage.writes.size(), 1u);
    EXPECT_EQ(storage.writes[0].key, "s/b/c");
    EXPECT_EQ(storage.writes[0].wordsWritten, 2);

    editor.setChapterKey("s/b/c");
    end();
    type(" and cold");
    storage.saveError = "disk full";
    editor.setChapterKey("s/b/other");
    // Returning while writes still fail must show the unsaved text, not the older stored one.
    editor.setChapterKey("s/b/c");
    storage.saveError.clear();
    end();
    type(" again");
    storage.writes.clear();
    ASSERT_TRUE(editor.saveCurrentState());
    ASSERT_EQ(storage.writes.size(), 1u);
    // The first retry stored 5 words; 2 typed before the failed write and 1 after it make 8, with
    // 3 written since that retry.
    EXPECT_EQ(storage.writes[0].words, 8);
    EXPECT_EQ(storage.writes[0].wordsWritten, 3);
}

} // namespace
} // namespace fenn::editor
