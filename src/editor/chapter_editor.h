#pragma once

#include "document/chapter_document.h"
#include "editor/app_settings.h"
#include "editor/chapter_session.h"
#include "editor/key_handling.h"
#include "editor/undo_grouping.h"
#include "host/result.h"

#include <QMenu>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fenn::editor {

class SpellDictionary;
class SurfaceHighlighter;

// The rich-text page on which one chapter at a time is written. It shows the chapter named by
// its key, saves it back after a quiet period and on request, reports the word count and the
// formatting at the caret, and reads its settings live. Loading and saving live in
// ChapterSession, the look in SurfaceHighlighter and surface_style, commands in editing_commands.
class ChapterEditor : public QTextEdit
{
    Q_OBJECT
public:
    ChapterEditor(ChapterStorage& storage, SettingsModel& settings, QWidget* parent = nullptr);
    ~ChapterEditor() override;

    // "series/book/chapter"; a key other than the loaded one opens that chapter.
    void setChapterKey(const std::string& key);
    const std::string& chapterKey() const { return m_session.chapterKey(); }
    ChapterSession& session() { return m_session; }
    const ChapterSession& session() const { return m_session; }

    // Called after every change of the document or the selection with the chapter's word count.
    void setOnWordCount(std::function<void(int)> callback);
    // Called after every change of the document or the selection, while there is a caret or a
    // range, and after each load for the caret of the chapter loaded, with whether its active
    // format is bold and italic.
    void setOnFormatChange(std::function<void(bool bold, bool italic)> callback);
    int wordCount() const { return m_session.wordCount(); }

    [[nodiscard]] VoidResult saveCurrentState() { return m_session.saveCurrentState(); }
    void reload() { m_session.reload(); }
    [[nodiscard]] VoidResult saveAllNow() { return m_session.saveAllNow(); }
    void switchWorkspace(ChapterStorage& storage, const std::string& key)
    {
        m_session.switchWorkspace(storage, key);
    }

    // Commands; each does nothing until the writer has placed a caret or a range.
    void toggleBold();
    void toggleItalic();
    void alignLeft();
    void alignCenter();
    void alignRight();
    void alignJustify();
    void insertSceneBreak();
    void insertHeading();

    // How changes are grouped into undo steps; tests replace its clock.
    UndoGrouping& undoGrouping() { return m_undo; }

    // The menu a right-click at `position` (viewport coordinates) opens: the editor's own while
    // spell checking is off, the spelling menu with the standard entries while it is on.
    std::unique_ptr<QMenu> contextMenuAt(const QPoint& position);

    // Whether the writer has placed a caret or a range since the chapter was loaded.
    bool hasSelection() const { return m_hasSelection; }

public slots:
    // Cuts the selection to the clipboard; the words cut are moved, not deleted (moveText).
    void cut();

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // Keys, input methods and the clipboard (chapter_editor_input.cpp).
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    // A drag of the selection starts here; moved elsewhere, it leaves the chapter.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void applySettings(const AppSettings& previous);
    void updateSpellChecking();
    void onLoaded();
    void onCursorMoved();
    void report();
    void reportFormat();
    void toggleFormat(int bit);
    void align(document::Alignment alignment);
    void runCommand(const std::function<void(QTextCursor&)>& command);
    int currentFormat() const;
    void runKeyAction(KeyAction action);
    void runChange(UndoGrouping::ChangeKind kind, const std::function<void(QTextCursor&)>& change);
    UndoGrouping::ChangeKind typingKind(const QKeyEvent& event) const;
    // Runs a change that brings text in from the clipboard or a drag, or sends it there: the
    // words it adds or removes are moved, not written, and stay so when its undo step is undone
    // or redone. A paste is never writing, so pasting a whole book leaves the day's count alone.
    void moveText(const std::function<void()>& change);

    SettingsModel& m_settings;
    ChapterSession m_session;
    SurfaceHighlighter* m_highlighter;
    std::unique_ptr<SpellDictionary> m_dictionary;
    std::optional<QString> m_dictionaryLanguage; // the setting m_dictionary was opened for
    bool m_hasSelection = false;
    bool m_movingText = false;
    // The active format of a caret after Bold or Italic there, until the caret moves.
    std::optional<int> m_caretFormat;
    int m_caretFormatPosition = -1;
    std::function<void(int)> m_onWordCount;
    std::function<void(bool, bool)> m_onFormatChange;
    UndoGrouping m_undo;
};

// The page's text for a chapter whose stored text cannot be read, with the reader's reason.
QString unreadableChapterHint(const std::string& reason);

} // namespace fenn::editor
