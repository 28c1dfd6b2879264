/*
 * Passes the window's editor requests straight on to one chapter editor, taking what is unsaved
 * from that editor's session.
 */
#pragma once

#include "editor_port.h"
#include "store_chapter_storage.h"

#include "editor/chapter_editor.h"

namespace fenn::shell {

// The window's handle on the real chapter editor.
class ChapterEditorPort : public EditorPort
{
public:
    ChapterEditorPort(editor::ChapterEditor& editor, StoreChapterStorage& storage)
        : m_editor(editor), m_storage(storage)
    {
    }

    [[nodiscard]] VoidResult saveCurrentState() override { return m_editor.saveCurrentState(); }
    void showChapter(const std::string& key) override { m_editor.setChapterKey(key); }
    // The same storage object is handed over at every switch and the key may repeat, so neither
    // argument shows by itself that the workspace changed; this separate call does.
    void switchWorkspace(const std::string& key) override
    {
        m_editor.switchWorkspace(m_storage, key);
    }
    [[nodiscard]] VoidResult saveAllNow() override { return m_editor.saveAllNow(); }
    bool hasUnsavedText() const override { return m_editor.session().hasUnsavedText(); }
    std::map<std::string, std::string> unsavedChapters() const override
    {
        return m_editor.session().unsavedChapters();
    }
    void reload() override { m_editor.reload(); }

private:
    // Both are borrowed, so the editor and the storage must outlive this port.
    editor::ChapterEditor& m_editor;
    StoreChapterStorage& m_storage;
};

} // namespace fenn::shell
