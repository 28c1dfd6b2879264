#pragma once

#include "editor/app_settings.h"
#include "editor/chapter_storage.h"
#include "editor/word_count.h"
#include "host/result.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QTextDocument;

namespace fenn::document {
struct ChapterDocument;
}

namespace fenn::editor {

// Which chapter a document belongs to, and when it is read from and written to the store.
// Loads replace the document without becoming an edit; every later change of the document
// restarts the auto-save timer. Writes go only to the loaded key in the storage it was loaded from.
//
// Text is never dropped: a write that fails keeps the text in memory, under its key, and is
// tried again until it succeeds (after kRetryMs, then twice as long each time up to
// kLongestRetryMs, since a file held by another program stops the window while it waits), also
// after the writer moved to another chapter (whose page then shows that text again). A chapter
// whose stored text cannot be read is shown read-only and is never written.
//
// Each write carries the chapter's words and the net words written since its text was last
// stored: the change of the word count less the words that came in or went out without being
// written (see moveWords). A load, and so a restored snapshot, is the new starting point.
class ChapterSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRetryMs = 5000;
    static constexpr int kLongestRetryMs = 60000;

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
    // Why the loaded chapter's stored text cannot be read; nothing when it could. Such a chapter
    // takes no text and is never written.
    const std::optional<std::string>& unreadableReason() const { return m_unreadable; }

    // Whether any text of this workspace is not in the store yet: the open chapter changed since
    // its last successful write, or a failed write of some chapter waits for its retry.
    bool hasUnsavedText() const;
    // The error of the last failed write while text is still unsaved because of it.
    const std::optional<std::string>& saveError() const { return m_saveError; }
    // Every chapter text not in the store yet, by key, as it would be stored.
    std::map<std::string, std::string> unsavedChapters() const;

    // Writes the document under the loaded key now, changed or not; a pending automatic save
    // stays pending. Succeeds at once, writing nothing, when no chapter is loaded, when the key
    // names no chapter, or when the chapter could not be read.
    [[nodiscard]] VoidResult saveCurrentState();
    // Loads the chapter key again from the store; unsaved edits of it are dropped.
    void reload();
    // Writes every unsaved text now, whatever the auto-save setting (the window is closing, or
    // the writer asked to try again). Fails with the first error when some text stays unsaved.
    [[nodiscard]] VoidResult saveAllNow();
    // After another workspace was opened: drops the document and every unsaved text of the
    // previous workspace without writing them anywhere, and loads `key` from `storage`, even
    // when the key text is unchanged.
    void switchWorkspace(ChapterStorage& storage, const std::string& key);

    // Runs a change of the document's look that is not an edit of the chapter: it starts no
    // automatic save.
    void withoutAutoSave(const std::function<void()>& change);

    // The document's words, counted live.
    int wordCount() const { return m_words.total(); }
    // Its words and characters, counted live.
    const document::TextCounts& textCounts() const { return m_words.counts(); }
    // Words that entered (positive) or left (negative) the document without being written:
    // pasted, dropped, cut or dragged away, or such a change undone or redone. They count in
    // the chapter's words but not as words written.
    void moveWords(int words) { m_movedWords += words; }
    // The net words written since the text was last stored or loaded.
    int wordsWritten() const { return wordCount() - m_storedWords - m_movedWords; }

signals:
    // A load replaced the document.
    void loaded();
    // hasUnsavedText() or saveError() changed because a write failed or a retry succeeded.
    void saveStateChanged();

private:
    void startLoad(const std::string& key);
    void load(const std::string& key, int generation);
    void show(const document::ChapterDocument& chapter, bool hasChapter);
    void onDocumentChanged();
    void autoSave();
    void retryFailedWrites();
    bool mayWrite() const;
    [[nodiscard]] VoidResult write();
    [[nodiscard]] VoidResult writeContent(const std::string& key, const ChapterWrite& content);
    // The open chapter as it would be written now.
    ChapterWrite currentWrite() const;
    void setSaveError(std::optional<std::string> error);

    QTextDocument& m_document;
    ChapterStorage* m_storage;
    const SettingsModel& m_settings;
    std::string m_chapterKey;
    std::string m_loadedKey;
    int m_generation = 0;
    bool m_loading = false;
    bool m_hasChapter = false;
    bool m_ignoreChanges = false;
    // The open chapter changed since it was last written successfully.
    bool m_changed = false;
    std::optional<std::string> m_unreadable;
    WordCounter m_words;
    // The words of the text as last stored (or loaded), and the words moved in or out since.
    int m_storedWords = 0;
    int m_movedWords = 0;
    // Texts whose write failed, by key, waiting for the retry timer (the open chapter's text
    // among them only while the writer is elsewhere).
    std::map<std::string, ChapterWrite> m_failedWrites;
    std::optional<std::string> m_saveError;
    int m_retryDelay = kRetryMs;
    QTimer m_autoSave;
    QTimer m_retry;
};

} // namespace fenn::editor
