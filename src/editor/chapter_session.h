#pragma once

#include "editor/app_settings.h"
#include "editor/chapter_storage.h"
#include "host/result.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class QTextDocument;

namespace fenn::editor {

struct ChapterDocument;

// Which chapter a document belongs to, and when it is read from and written to the store.
// Loads replace the document without becoming an edit; every later change of the document
// restarts the auto-save timer. Writes go only to the loaded key in the storage it was loaded from.
class ChapterSession : public QObject
{
    Q_OBJECT
public:
    ChapterSession(QTextDocument& document, ChapterStorage& storage, const SettingsModel& settings,
                   QObject* parent = nullptr);

    // Opens `key` when it is not empty and differs from the loaded key: the open chapter is
    // written first, a pending automatic save is cancelled and a new load starts.
    void setChapterKey(const std::string& key);
    const std::string& chapterKey() const { return m_chapterKey; }
    const std::string& loadedKey() const { return m_loadedKey; }
    bool isLoading() const { return m_loading; }
    int loadGeneration() const { return m_generation; }
    // Whether the loaded key names a stored chapter; without one the page takes no text.
    bool hasChapter() const { return m_hasChapter; }
    bool isAutoSavePending() const { return m_autoSave.isActive(); }

    // Writes the document under the loaded key now, changed or not; a pending automatic save
    // stays pending. Succeeds at once, writing nothing, when no chapter is loaded, when the key
    // names no chapter, or when the chapter could not be read and has not been edited since.
    [[nodiscard]] VoidResult saveCurrentState();
    // Loads the chapter key again from the store; unsaved edits are dropped.
    void reload();
    // Writes a pending automatic save at once (closing the window must not lose typed text).
    void flushPendingSave();
    // After another workspace was opened: drops the document without writing it anywhere, and
    // loads `key` from `storage`, even when the key text is unchanged.
    void switchWorkspace(ChapterStorage& storage, const std::string& key);

    // Runs a change of the document's look that is not an edit of the chapter: it starts no
    // automatic save.
    void withoutAutoSave(const std::function<void()>& change);

signals:
    // A load replaced the document.
    void loaded();

private:
    void startLoad(const std::string& key);
    void load(const std::string& key, int generation);
    void show(const ChapterDocument& chapter, bool hasChapter);
    void onDocumentChanged();
    void autoSave();
    bool mayWrite() const;
    [[nodiscard]] VoidResult write();

    QTextDocument& m_document;
    ChapterStorage* m_storage;
    const SettingsModel& m_settings;
    std::string m_chapterKey;
    std::string m_loadedKey;
    int m_generation = 0;
    bool m_loading = false;
    bool m_hasChapter = false;
    bool m_ignoreChanges = false;
    // Set while the page shows a chapter whose stored text could not be read and is untouched.
    bool m_keepStored = false;
    QTimer m_autoSave;
};

} // namespace fenn::editor
