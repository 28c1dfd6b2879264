/*
 * Drives a ChapterEditor through simulated clicks, keys and settings changes, over a storage kept
 * in memory that records writes and can be told to fail. Most tests open a chapter by its key,
 * place the caret, type or give a command, and then compare three things: the text on the page,
 * the state of the session, and the stored text. Typing and formatting need the caret placed
 * first. Saves that run on a timer are awaited with the EVENTUALLY macros, while switching
 * chapters, explicit saves and settings changes are checked straight after the call. The choice of
 * spelling language is tested as a plain function, without an editor.
 */
#include "document/chapter_document_json.h"
#include "editor/chapter_editor.h"
#include "editor/document_mapping.h"
#include "editor/editor_menus.h"
#include "editor/spell_dictionary.h"
#include "memory_chapter_storage.h"
#include "support/wait.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

using test::MemoryChapterStorage;

// The stored text of a chapter of one paragraph per text.
std::string paragraphs(std::vector<std::string> texts)
{
    ChapterDocument chapter;
    // The list was taken by value, so its strings can be moved into the leaves. Fields not named
    // here keep their defaults, which makes each block an ordinary unformatted paragraph.
    for (std::string& text : texts)
        chapter.blocks.push_back(Block{.children = {TextLeaf{.text = std::move(text)}}});
    // Tests compare this string with the stored one for equality, so a stray block, format or
    // attribute in a saved chapter shows up as a difference.
    return serializeChapterDocument(chapter);
}

// GoogleTest builds a new fixture for each test, so settings, stored chapters and recorded writes
// do not carry over from one test to the next.
class ChapterEditorTest : public ::testing::Test
{
protected:
    ChapterEditorTest()
    {
        AppSettings values;
        // Short enough that tests waiting for an automatic save finish quickly. Zero would switch
        // automatic saving off.
        values.autoSaveInterval = 50;
        settings.setSettings(values);
        storage.put("s/b/a", paragraphs({"Chapter A text"}));
        storage.put("s/b/b", paragraphs({"Chapter B text"}));
        storage.put("s/b/c", paragraphs({"Chapter C text"}));
        // Stored as the bare JSON value null and not as a serialized document, to stand for a
        // chapter that has no content yet.
        storage.put("s/b/null", "null");
        editor = std::make_unique<ChapterEditor>(storage, settings);
        editor->resize(600, 400);
    }

    // Starts from the current settings so that a test changes just the values it names; the short
    // save interval set in the constructor, for example, stays in force.
    void changeSettings(const std::function<void(AppSettings&)>& change)
    {
        AppSettings values = settings.settings();
        change(values);
        settings.setSettings(values);
    }

    // Places the caret at the end of the text, as a click would.
    void placeCaretAtEnd()
    {
        editor->setFocus();
        // The click is what gives the editor a caret; without it, formatting commands are ignored.
        // Where it lands does not matter, because the next key moves the caret to the end of the
        // document.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
    }

    QString text() const { return editor->toPlainText(); }

    // The words of the first paragraph the spell checker underlines.
    QStringList markedWords() const
    {
        QStringList words;
        const QTextBlock block = editor->document()->firstBlock();
        // The wavy underlines are looked up in the layout's extra formats, which affect only how
        // the block is drawn. The character formats of the document itself stay free of them, so
        // spelling marks cannot reach the saved text.
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                words << block.text().mid(range.start, range.length);
        return words;
    }

    SettingsModel settings;
    MemoryChapterStorage storage;
    // Declared last and therefore destroyed first, while the storage and settings it was built
    // with still exist.
    std::unique_ptr<ChapterEditor> editor;
};

TEST_F(ChapterEditorTest, NullContentOpensEmptyAndStaysNullUntilSaved)
{
    editor->setChapterKey("s/b/null");
    EXPECT_EQ(text(), QString());
    EXPECT_FALSE(editor->isReadOnly());
    // Opening the chapter must not count as an edit. Otherwise merely looking at it would replace
    // the stored null with an empty document.
    EXPECT_FALSE(editor->session().isAutoSavePending());
    EXPECT_TRUE(storage.writes.empty());
    EXPECT_EQ(storage.stored("s/b/null"), "null");

    // An explicit save writes even though nothing was typed, and this is the point at which null
    // becomes a proper empty document.
    ASSERT_TRUE(editor->saveCurrentState().has_value());
    EXPECT_EQ(storage.stored("s/b/null"), serializeChapterDocument(emptyChapterDocument()));
}

TEST_F(ChapterEditorTest, SwitchingOnBeforeALoadArrivesShowsTheLastKey)
{
    editor->setChapterKey("s/b/a");
    // The host moves on to C while B is still being read.
    storage.onLoad = [this](const std::string& key) {
        // Limits the nested switch to B's load, so that loading C does not set off another one.
        if (key == "s/b/b")
            editor->setChapterKey("s/b/c");
    };
    editor->setChapterKey("s/b/b");
    // The call for B returns only after the nested call for C has finished. B's text, arriving
    // late, must not replace C's on the page.
    EXPECT_EQ(text(), QStringLiteral("Chapter C text"));
    EXPECT_EQ(editor->session().loadedKey(), "s/b/c");
    EXPECT_FALSE(editor->session().isLoading());
    // A is written twice, once for each switch, because B never became the loaded chapter. Leaving
    // a readable chapter writes it even when it is unchanged. Neither B nor C may appear here,
    // since that would mean text saved under the wrong key.
    EXPECT_EQ(storage.writtenKeys(), (std::vector<std::string>{"s/b/a", "s/b/a"}));
    EXPECT_EQ(storage.stored("s/b/a"), paragraphs({"Chapter A text"}));
}

TEST_F(ChapterEditorTest, SteadyTypingWritesOnceAfterThePause)
{
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    EXPECT_FALSE(editor->session().isAutoSavePending()) << "moving the caret is no change";
    QTest::keyClicks(editor.get(), " and more");
    // Nine characters were typed and none of them caused a write of its own; the single write
    // comes once the keys stop.
    EXPECT_TRUE(storage.writes.empty()) << "nothing is written while typing goes on";
    EXPECT_TRUE(editor->session().isAutoSavePending());
    FENN_EXPECT_EVENTUALLY(storage.writes.size() == 1u);
    EXPECT_EQ(storage.stored("s/b/a"), paragraphs({"Chapter A text and more"}));
    EXPECT_FALSE(editor->session().isAutoSavePending());
}

TEST_F(ChapterEditorTest, IntervalZeroWritesOnlyOnRequest)
{
    // Set before the chapter is opened, so no automatic save can have been scheduled under the old
    // interval.
    changeSettings([](AppSettings& s) { s.autoSaveInterval = 0; });
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    QTest::keyClicks(editor.get(), "!");
    // The typed character is unsaved, yet no timer is running for it; only the explicit save below
    // stores it.
    EXPECT_FALSE(editor->session().isAutoSavePending());
    ASSERT_TRUE(editor->saveCurrentState().has_value());
    EXPECT_EQ(storage.stored("s/b/a"), paragraphs({"Chapter A text!"}));
}

TEST_F(ChapterEditorTest, UndoAfterASwitchNeverBringsBackTheOtherChapter)
{
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    QTest::keyClicks(editor.get(), " typed");
    editor->setChapterKey("s/b/b");
    // Loading B has to clear the undo history. If A's steps survived, undo would put A's text on
    // the page while B's key is loaded, and the next save would store it there.
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    editor->undo();
    EXPECT_EQ(text(), QStringLiteral("Chapter B text"));
    // The switch itself saved the typed text, without waiting for the interval to pass.
    EXPECT_EQ(storage.stored("s/b/a"), paragraphs({"Chapter A text typed"}));
}

TEST_F(ChapterEditorTest, FailedLoadsShowAReadOnlyPageAndTouchNothing)
{
    struct Row
    {
        const char* name;
        std::string key;
        std::string loadError;
        bool editable;
        std::string logged;
    };
    // A root with no blocks at all is rejected by the reader, unlike the bare null, which opens as
    // an empty chapter.
    storage.put("s/b/bad", R"({"root":{"children":[],"type":"root"}})");
    const std::vector<Row> rows = {
        {"unreadable document", "s/b/bad", "", false, "[editor] loadState failed: s/b/bad "},
        {"store error", "s/b/a", "disk I/O error", false,
         "[editor] loadState failed: s/b/a disk I/O error"},
        {"no such chapter", "s/b/gone", "", false,
         "[editor] loadState failed: s/b/gone chapter 'gone' not found"},
        {"book without chapters", "s/b/", "", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a chapter that loads, so that the switch to the failing key has
        // something to leave. The writes are cleared afterwards, which drops whatever this step or
        // the row before it recorded.
        editor->setChapterKey("s/b/c");
        storage.writes.clear();
        // Must come after C is loaded, or C's own load would fail as well. An empty string means
        // that the storage answers normally.
        storage.loadError = row.loadError;
        ::testing::internal::CaptureStderr();
        editor->setChapterKey(row.key);
        const std::string log = ::testing::internal::GetCapturedStderr();
        storage.loadError.clear();
        EXPECT_EQ(text(), QString());
        // The session moves on to the failing key even though nothing could be shown, so C's text
        // is no longer tied to the page.
        EXPECT_EQ(editor->session().loadedKey(), row.key);
        EXPECT_EQ(editor->isReadOnly(), !row.editable);
        EXPECT_EQ(editor->placeholderText().isEmpty(), row.editable);
        // A key with nothing after the last slash names no chapter. That counts as an ordinary
        // state, so the log has to stay completely empty.
        if (row.logged.empty())
            EXPECT_EQ(log, "");
        else
            EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        // The one write is C's, made on leaving it. The key that failed to load gets none.
        EXPECT_EQ(storage.writtenKeys(), std::vector<std::string>{"s/b/c"});
        EXPECT_FALSE(editor->session().isAutoSavePending());
    }
    EXPECT_EQ(storage.stored("s/b/bad"), R"({"root":{"children":[],"type":"root"}})");
}

// A missing chapter and one that cannot be read are told apart by the failure's kind alone: a
// storage that words "not found" differently still finds nothing to protect, and a failure that
// only reads like "not found" still keeps the page read-only with its reason.
TEST_F(ChapterEditorTest, MissingAndUnreadableChaptersAreToldApartByKind)
{
    const struct
    {
        const char* name;
        ErrorKind kind;
        std::string message;
        bool unreadable;
    } rows[] = {
        {"not found, reworded", ErrorKind::NotFound, "there is no chapter 'a' here", false},
        {"not found's text, another kind", ErrorKind::Other, "chapter 'a' not found", true},
        {"workspace busy", ErrorKind::Busy, "database is locked", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        editor->setChapterKey("s/b/c");
        storage.writes.clear();
        storage.loadError = row.message;
        // The kind and the message are set against each other on purpose. In the second row the
        // message says "not found" but the kind is Other, so the chapter has to count as
        // unreadable.
        storage.loadErrorKind = row.kind;
        ::testing::internal::CaptureStderr();
        editor->setChapterKey("s/b/a");
        // Ends the capture and drops the log, whose wording is not under test here.
        static_cast<void>(::testing::internal::GetCapturedStderr());
        storage.loadError.clear();
        EXPECT_EQ(editor->session().unreadableReason().has_value(), row.unreadable);
        EXPECT_EQ(editor->placeholderText().indexOf("could not be read") != -1, row.unreadable);
        // True in all three rows: a missing chapter is read-only too. What differs is whether a
        // reason for being unreadable is kept and shown.
        EXPECT_TRUE(editor->isReadOnly());
        placeCaretAtEnd();
        QTest::keyClicks(editor.get(), "typed");
        ASSERT_TRUE(editor->saveAllNow().has_value());
        // Typing into the read-only page left nothing for saveAllNow to write, so C's write on
        // leaving is still the only one.
        EXPECT_EQ(storage.writtenKeys(), std::vector<std::string>{"s/b/c"});
    }
}

TEST_F(ChapterEditorTest, WorkspaceSwitchDropsTheDocumentAndReloadsTheSameKey)
{
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    QTest::keyClicks(editor.get(), " unsaved");
    // Makes sure there is a pending save to cancel; without it the checks after the switch would
    // prove nothing.
    ASSERT_TRUE(editor->session().isAutoSavePending());

    MemoryChapterStorage other;
    other.put("s/b/a", paragraphs({"Other workspace"}));
    // The key is the same as before, so this also checks that an unchanged key does not keep the
    // old page. The text has to come from the new storage.
    editor->switchWorkspace(other, "s/b/a");
    EXPECT_FALSE(editor->session().isAutoSavePending());
    EXPECT_EQ(text(), QStringLiteral("Other workspace"));
    // Unlike a change of chapter, a change of workspace does not save the page first: " unsaved"
    // is dropped, and neither storage receives it.
    EXPECT_TRUE(storage.writes.empty());
    EXPECT_TRUE(other.writes.empty());
    EXPECT_FALSE(editor->document()->isUndoAvailable());
}

// A chapter whose stored text cannot be read (here a node type the format does not know) is
// never written over: not by typing, commands, explicit saves, switching away or closing.
TEST_F(ChapterEditorTest, AnUnreadableChapterStaysReadOnlyAndIsNeverWritten)
{
    const std::string unknown =
        R"({"root":{"type":"root","children":[{"type":"poem","children":[]}]}})";
    storage.put("s/b/poem", unknown);
    editor->setChapterKey("s/b/poem");
    ASSERT_TRUE(editor->session().unreadableReason().has_value());
    EXPECT_NE(editor->placeholderText().indexOf("could not be read"), -1);
    EXPECT_NE(editor->placeholderText().indexOf("poem"), -1) << "the reason is shown";
    placeCaretAtEnd();
    QTest::keyClicks(editor.get(), "typed over");
    // Commands change the document without going through key events, so they need their own check
    // that a read-only page refuses them.
    editor->insertSceneBreak();
    editor->toggleBold();
    EXPECT_EQ(text(), QString());
    EXPECT_FALSE(editor->session().hasUnsavedText());
    ASSERT_TRUE(editor->saveCurrentState().has_value());
    ASSERT_TRUE(editor->saveAllNow().has_value());
    // Leaving a readable chapter would write it. Here that would replace the stored poem with the
    // empty page, so no write may happen.
    editor->setChapterKey("s/b/a");
    EXPECT_TRUE(storage.writes.empty());
    EXPECT_EQ(storage.stored("s/b/poem"), unknown);
}

TEST_F(ChapterEditorTest, SaveAllNowWritesUnsavedTextWhateverTheSetting)
{
    changeSettings([](AppSettings& s) { s.autoSaveInterval = 0; });
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    QTest::keyClicks(editor.get(), "?");
    EXPECT_TRUE(editor->session().hasUnsavedText());
    ASSERT_TRUE(editor->saveAllNow().has_value());
    EXPECT_EQ(storage.stored("s/b/a"), paragraphs({"Chapter A text?"}));
    EXPECT_FALSE(editor->session().hasUnsavedText());
    ASSERT_TRUE(editor->saveAllNow().has_value());
    // The count covers both calls: the first wrote the chapter, and the second found nothing
    // unsaved.
    EXPECT_EQ(storage.writes.size(), 1u) << "nothing unsaved, nothing written";
}

// A write that fails (the file busy, the disk full) keeps the text: in memory under its key
// while the writer moves on, shown again on return, and written by the retry once it can be.
TEST_F(ChapterEditorTest, AFailedWriteKeepsTheTextUntilARetrySucceeds)
{
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    // Set after the chapter has loaded and before typing, so that the automatic save is the first
    // write to fail.
    storage.saveError = "database is locked";
    ::testing::internal::CaptureStderr();
    QTest::keyClicks(editor.get(), "!");
    FENN_EXPECT_EVENTUALLY(editor->session().saveError().has_value());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "[editor] auto-save failed: database is locked"),
              std::string::npos);
    EXPECT_EQ(*editor->session().saveError(), "database is locked");
    EXPECT_EQ(editor->saveAllNow().error().message, "database is locked");

    // Leaving A tries to save it, which still fails. The text then moves into the session's map of
    // unsaved chapters under its own key, and the switch to B goes ahead.
    editor->setChapterKey("s/b/b");
    EXPECT_TRUE(editor->session().hasUnsavedText());
    EXPECT_EQ(editor->session().unsavedChapters(),
              (std::map<std::string, std::string>{{"s/b/a", paragraphs({"Chapter A text!"})}}));
    // The storage still holds the old text, so what is shown on the return to A can only come from
    // the text kept in memory.
    EXPECT_EQ(storage.stored("s/b/a"), paragraphs({"Chapter A text"}));
    editor->setChapterKey("s/b/a");
    EXPECT_EQ(text(), QStringLiteral("Chapter A text!"));

    storage.saveError.clear();
    // Nothing more is typed or saved by hand, so the session's own retry must do the writing. The
    // wait is one retry interval plus five seconds of slack for slow machines.
    FENN_EXPECT_EVENTUALLY_WITHIN(!editor->session().hasUnsavedText(),
                                  ChapterSession::kRetryMs + 5000);
    EXPECT_EQ(storage.stored("s/b/a"), paragraphs({"Chapter A text!"}));
    EXPECT_FALSE(editor->session().saveError().has_value());
}

TEST_F(ChapterEditorTest, ReloadDropsUnsavedEdits)
{
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    QTest::keyClicks(editor.get(), " draft");
    // Reads the stored text again and cancels the pending save. If that save survived, it could
    // still write after the edits were dropped.
    editor->reload();
    EXPECT_EQ(text(), QStringLiteral("Chapter A text"));
    EXPECT_FALSE(editor->session().isAutoSavePending());
    EXPECT_TRUE(storage.writes.empty());
}

TEST_F(ChapterEditorTest, ReportsWordCountAndFormatAfterChanges)
{
    std::vector<int> counts;
    std::vector<std::pair<bool, bool>> formats;
    editor->setOnWordCount([&](int words) { counts.push_back(words); });
    editor->setOnFormatChange([&](bool bold, bool italic) { formats.emplace_back(bold, italic); });
    editor->setChapterKey("s/b/a");
    // Stops the test if nothing was reported, because back() on an empty vector is undefined.
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 3);
    // A load sets no selection, but the toggles learn the format where the new caret stands.
    EXPECT_EQ(formats, (std::vector<std::pair<bool, bool>>{{false, false}}));

    // No caret has been placed yet, so the command changes nothing and reports no format.
    editor->toggleBold();
    EXPECT_EQ(formats.size(), 1u) << "commands wait for a caret";
    placeCaretAtEnd();
    EXPECT_EQ(formats.back(), std::make_pair(false, false));
    // With nothing selected, the toggle sets the format for the text typed next, and the callback
    // reports it before any character exists.
    editor->toggleBold();
    EXPECT_EQ(formats.back(), std::make_pair(true, false));
    QTest::keyClicks(editor.get(), " bold");
    EXPECT_EQ(counts.back(), 4);
    EXPECT_EQ(formats.back(), std::make_pair(true, false));
    const ChapterDocument shown = readChapter(*editor->document());
    // Bold was switched on before the space was typed, so the space belongs to the bold leaf and
    // the plain leaf before it ends at "text".
    EXPECT_EQ(shown.blocks[0].children.back(), Leaf(TextLeaf{.text = " bold", .format = kBold}));

    // At the start of the line the caret stands in plain text again, so moving it is enough to
    // report a new format.
    QTest::keyClick(editor.get(), Qt::Key_Home);
    EXPECT_EQ(formats.back(), std::make_pair(false, false));
}

TEST_F(ChapterEditorTest, SpellCheckSwitchLeavesDocumentSelectionAndHistory)
{
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    QTest::keyClicks(editor.get(), "s");
    // Selects the "s" just typed, so that anchor and position differ and a lost or reversed
    // selection would be noticed.
    QTest::keyClick(editor.get(), Qt::Key_Left, Qt::ShiftModifier);
    const QTextCursor before = editor->textCursor();
    changeSettings([](AppSettings& s) { s.spellCheck = true; });
    changeSettings([](AppSettings& s) { s.spellCheck = false; });
    EXPECT_EQ(text(), QStringLiteral("Chapter A texts"));
    EXPECT_EQ(editor->textCursor().anchor(), before.anchor());
    EXPECT_EQ(editor->textCursor().position(), before.position());
    // One undo has to remove the "s". If marking words had added a step to the history, this undo
    // would take back that step instead and the "s" would remain.
    editor->undo();
    EXPECT_EQ(text(), QStringLiteral("Chapter A text"));
}

TEST_F(ChapterEditorTest, SizeAndIndentApplyAtOnceWithoutAnAutomaticSave)
{
    editor->setChapterKey("s/b/a");
    const auto indent = [this] {
        return editor->document()->firstBlock().blockFormat().textIndent();
    };
    // The value under the default settings, taken before the first change so that the later values
    // are known to come from it.
    EXPECT_DOUBLE_EQ(indent(), 36);
    changeSettings([](AppSettings& s) {
        s.editorFontSize = 24;
        s.editorIndentSize = 0.5;
    });
    EXPECT_EQ(editor->document()->defaultFont().pixelSize(), 24);
    // The indent setting is a multiple of the font size: 0.5 times 24 pixels is 12.
    EXPECT_DOUBLE_EQ(indent(), 12);
    changeSettings([](AppSettings& s) { s.editorIndentSize = 0; });
    EXPECT_DOUBLE_EQ(indent(), 0);
    // A font given to the widget may change the family, but its size of 30 must not replace the 24
    // pixels from the settings.
    editor->setFont(QFont(QStringLiteral("DejaVu Sans"), 30));
    EXPECT_EQ(editor->document()->defaultFont().pixelSize(), 24) << "the settings decide the size";
    EXPECT_FALSE(editor->session().isAutoSavePending()) << "a new look is no edit";
    EXPECT_FALSE(editor->document()->isUndoAvailable()) << "a new look is no edit";
    EXPECT_EQ(text(), QStringLiteral("Chapter A text"));
}

TEST_F(ChapterEditorTest, UndoAfterNewMetricsTakesBackOnlyTheTyping)
{
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    QTest::keyClick(editor.get(), Qt::Key_Return);
    QTest::keyClicks(editor.get(), "New");
    // Taken after Return and "New", as the number that the settings changes below must leave
    // alone.
    const int steps = editor->document()->availableUndoSteps();
    // Lets the save of the typed text finish first. A save pending after the settings change could
    // then only come from that change.
    FENN_ASSERT_EVENTUALLY(!editor->session().isAutoSavePending());
    changeSettings([](AppSettings& s) { s.editorFontSize = 24; });
    changeSettings([](AppSettings& s) { s.editorIndentSize = 1; });
    EXPECT_EQ(editor->document()->availableUndoSteps(), steps);
    EXPECT_FALSE(editor->session().isAutoSavePending());
    EXPECT_DOUBLE_EQ(editor->document()->lastBlock().blockFormat().textIndent(), 24);

    // Takes back "New" but not the Return before it, so the text still ends with the line break of
    // the second, now empty, paragraph.
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("Chapter A text\n"));
    // The paragraph was created with the old indent. Undo must not bring that back along with the
    // text: the indent stays at 1 times 24 pixels.
    EXPECT_DOUBLE_EQ(editor->document()->lastBlock().blockFormat().textIndent(), 24)
        << "the new look stays";
    EXPECT_EQ(editor->document()->defaultFont().pixelSize(), 24);
}

TEST_F(ChapterEditorTest, LevelTwoHeadingsAndParagraphsLookAsSet)
{
    storage.put("s/b/h",
                serializeChapterDocument(ChapterDocument{
                    .blocks = {Block{.kind = BlockKind::Heading,
                                     .children = {TextLeaf{.text = "Title"}},
                                     .tag = "h2"},
                               Block{.kind = BlockKind::Heading,
                                     .children = {TextLeaf{.text = "Minor"}},
                                     .tag = "h3"},
                               Block{.children = {TextLeaf{.text = "* * *"}},
                                     .alignment = Alignment::Center},
                               Block{.children = {TextLeaf{.text = "up", .format = kSuperscript}},
                                     .indent = 2}}}));
    editor->setChapterKey("s/b/h");
    const QTextBlock h2 = editor->document()->findBlockByNumber(0);
    EXPECT_DOUBLE_EQ(h2.blockFormat().textIndent(), 0);
    // Margins are reckoned from the heading's own size, 1.2 times the body's 18 pixels: half of
    // 21.6 gives 10.8 above, and a quarter gives 5.4 below.
    EXPECT_DOUBLE_EQ(h2.blockFormat().topMargin(), 0.5 * 1.2 * 18);
    EXPECT_DOUBLE_EQ(h2.blockFormat().bottomMargin(), 0.25 * 1.2 * 18);
    ASSERT_FALSE(h2.layout()->formats().isEmpty());
    // 1.2 times 18 is 21.6, or 22 as a whole number of pixels. Size and weight are read from the
    // layout, as with the spelling marks, and not from the document's own formats.
    EXPECT_EQ(h2.layout()->formats().front().format.intProperty(QTextFormat::FontPixelSize), 22);
    EXPECT_EQ(h2.layout()->formats().front().format.fontWeight(), QFont::Bold);
    const QTextBlock h3 = h2.next();
    EXPECT_DOUBLE_EQ(h3.blockFormat().topMargin(), 0);
    EXPECT_TRUE(h3.layout()->formats().isEmpty()) << "other levels look like body text";
    // The mask keeps only the horizontal part of the alignment, so a vertical flag cannot upset
    // the comparison.
    EXPECT_EQ(h3.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlock script = editor->document()->lastBlock();
    // This is the block's indent level as stored in the chapter, separate from the first-line
    // indent that follows the font size.
    EXPECT_EQ(script.blockFormat().indent(), 2);
    EXPECT_EQ(script.layout()->formats().front().format.intProperty(QTextFormat::FontPixelSize),
              14);
    // A positive offset raises the text above the baseline, as a superscript needs; the smaller
    // size alone would not show that.
    EXPECT_GT(script.layout()->formats().front().format.baselineOffset(), 0);
}

// Imported books and manuscripts bring underline, strikethrough and small caps; the page shows
// them as Qt draws them.
TEST_F(ChapterEditorTest, UnderlineStrikethroughAndLetterCasesAreShown)
{
    storage.put("s/b/f", serializeChapterDocument(ChapterDocument{
                             .blocks = {Block{.children = {
                                                  TextLeaf{.text = "u", .format = kUnderline},
                                                  TextLeaf{.text = "s", .format = kStrikethrough},
                                                  TextLeaf{.text = "c", .format = kSmallCaps},
                                                  TextLeaf{.text = "U", .format = kUppercase},
                                              }}}}));
    editor->setChapterKey("s/b/f");
    const auto formats = editor->document()->firstBlock().layout()->formats();
    // The four leaves differ in format, so each gets a range of its own, in the order of the text.
    // The check must stop the test on another count, since the lines below index into the list.
    ASSERT_EQ(formats.size(), 4);
    EXPECT_TRUE(formats[0].format.fontUnderline());
    EXPECT_TRUE(formats[1].format.fontStrikeOut());
    EXPECT_EQ(formats[2].format.fontCapitalization(), QFont::SmallCaps);
    EXPECT_EQ(formats[3].format.fontCapitalization(), QFont::AllUppercase);
}

TEST_F(ChapterEditorTest, SceneBreakAndHeadingSplitTheBlockAtTheCaret)
{
    editor->setChapterKey("s/b/a");
    placeCaretAtEnd();
    // Splitting at the end of the text leaves three blocks: the text, the centred break and an
    // empty paragraph holding the caret. The heading then goes in before that empty paragraph,
    // which makes four.
    editor->insertSceneBreak();
    editor->insertHeading();
    // The caret is inside the new heading after the command, so the typed word becomes its text.
    QTest::keyClicks(editor.get(), "Next");
    const ChapterDocument shown = readChapter(*editor->document());
    ASSERT_EQ(shown.blocks.size(), 4u);
    EXPECT_EQ(shown.blocks[1],
              (Block{.children = {TextLeaf{.text = "* * *"}}, .alignment = Alignment::Center}));
    EXPECT_EQ(
        shown.blocks[2],
        (Block{.kind = BlockKind::Heading, .children = {TextLeaf{.text = "Next"}}, .tag = "h2"}));
    // The empty paragraph left by the splits is a plain one: it takes over neither the centring of
    // the break nor the heading's level.
    EXPECT_EQ(shown.blocks[3], Block{});
}

// Flattens a menu into one list so that a single string can be compared. Separators become "-",
// and entries of a submenu follow their parent, indented by two spaces. Only one level of submenus
// is followed.
QStringList menuEntries(const QMenu& menu)
{
    QStringList entries;
    for (QAction* action : menu.actions()) {
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->menu())
            for (QAction* inner : action->menu()->actions())
                entries << QStringLiteral("  ") + inner->text();
    }
    return entries;
}

TEST_F(ChapterEditorTest, RightClickMenuFollowsTheSpellCheckSetting)
{
#ifdef Q_OS_MACOS
    const QString own =
        QStringLiteral("Bold\t⌘B|Italic\t⌘I|-|Insert|  Scene Break\t⇧⌘↩|  Heading\t⇧⌘H|"
                       "Align|  Left|  Center|  Right|  Justify");
#else
    // The text behind the tab is the shortcut as the platform writes it, which is why macOS has a
    // string of its own above.
    const QString own =
        QStringLiteral("Bold\tCtrl+B|Italic\tCtrl+I|-|Insert|  Scene Break\tCtrl+Shift+Return|"
                       "  Heading\tCtrl+Shift+H|Align|  Left|  Center|  Right|  Justify");
#endif
    storage.put("s/b/typo", paragraphs({"teh cat"}));
    editor->setChapterKey("s/b/typo");
    // Spell checking is off by default, so even with a misspelt word on the page the menu holds
    // only the editor's own entries.
    EXPECT_EQ(menuEntries(*editor->contextMenuAt({5, 5})).join(u'|'), own);

    changeSettings([](AppSettings& s) { s.spellCheck = true; });
    // A cursor made from the document stands at its start, so the centre of its rectangle is a
    // point on "teh".
    const QStringList spelling = menuEntries(
        *editor->contextMenuAt(editor->cursorRect(QTextCursor(editor->document())).center()));
    EXPECT_TRUE(
        spelling.contains(QStringLiteral("Select All\t") +
                          QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText)))
        << spelling.join(u'|').toStdString();
    // Suggestions depend on the machine having an en_US dictionary. Without one, the test still
    // checks that the usual editing entries are there.
    if (SpellDictionary::open(QStringLiteral("en_US"))) {
        EXPECT_TRUE(spelling.contains(QStringLiteral("the")));
        EXPECT_TRUE(spelling.contains(QStringLiteral("Add to dictionary")));
    }

    changeSettings([](AppSettings& s) { s.spellCheck = false; });
    EXPECT_EQ(menuEntries(*editor->contextMenuAt({5, 5})).join(u'|'), own);
}

TEST(SpellLanguage, TheChoiceThenTheSystemsLanguageThenEnglish)
{
    // The order matters: en_GB stands before en_US, so the fallback to the first English
    // dictionary gives en_GB.
    const QStringList installed{"de_DE", "en_GB", "en_US", "fr"};
    struct Case
    {
        const char* name;
        const char* chosen;
        QStringList installed;
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {
        {"chosen and installed", "en_US", installed, "en_GB", "en_US"},
        {"chosen but not installed here", "pt_BR", installed, "en_GB", "en_GB"},
        {"the locale's own", "", installed, "de_DE", "de_DE"},
        {"the locale's language", "", installed, "fr_CA", "fr"},
        {"another language: first English", "", installed, "it_IT", "en_GB"},
        {"no English: first installed", "", {"de_DE", "nl"}, "it_IT", "de_DE"},
        {"nothing installed", "en_GB", {}, "en_GB", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps are tried in turn. For the locale fr_CA there is no exact entry, so its
        // language "fr" is taken; for it_IT neither exists, so English follows, then the first
        // installed dictionary, and an empty string when the list is empty.
        EXPECT_EQ(spellLanguageFor(c.chosen, c.installed, c.locale), c.expected);
    }
}

TEST_F(ChapterEditorTest, SpellCheckingFollowsTheChosenDictionary)
{
    const QStringList installed = SpellDictionary::installedLanguages();
    // Both dictionaries are needed, since the test compares how they judge the same words.
    if (!installed.contains("en_GB") || !installed.contains("en_US"))
        GTEST_SKIP() << "scripts/install-deps.sh installs the en_GB and en_US dictionaries";
    storage.put("s/b/uk", paragraphs({"The grey harbour"}));
    editor->setChapterKey("s/b/uk");
    changeSettings([](AppSettings& s) {
        s.spellCheck = true;
        s.spellLanguage = "en_US";
    });
    // The American dictionary knows neither spelling, and the words are marked as soon as the
    // settings change, without waiting.
    EXPECT_EQ(markedWords(), (QStringList{"grey", "harbour"}));
    // Changing the language alone has to check the open page again. Marks left over from the other
    // dictionary would make the next comparison fail.
    changeSettings([](AppSettings& s) { s.spellLanguage = "en_GB"; });
    EXPECT_EQ(markedWords(), QStringList());
}

TEST_F(ChapterEditorTest, SpellCheckingMarksMisspeltWordsOnlyWhileOn)
{
    if (!SpellDictionary::open(QStringLiteral("en_US")))
        GTEST_SKIP() << "no en_US dictionary";
    storage.put("s/b/typo", paragraphs({"The cat sat on teh mat"}));
    editor->setChapterKey("s/b/typo");
    // Joins the marked words without a separator, so the result equals "teh" only if no other word
    // of the sentence is marked.
    const auto underlined = [this] { return markedWords().join(QString()); };
    EXPECT_EQ(underlined(), QString());
    changeSettings([](AppSettings& s) { s.spellCheck = true; });
    EXPECT_EQ(underlined(), QStringLiteral("teh"));
    changeSettings([](AppSettings& s) { s.spellCheck = false; });
    // Switching off has to remove the marks already drawn as well as stop new ones.
    EXPECT_EQ(underlined(), QString());
}

} // namespace
} // namespace fenn::editor
