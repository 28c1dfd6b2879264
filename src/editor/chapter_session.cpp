#include "editor/chapter_session.h"

#include "document/chapter_document_json.h"
#include "editor/document_mapping.h"
#include "host/logging.h"

#include <QTextDocument>
#include <algorithm>
#include <fmt/format.h>

namespace fenn::editor {

using namespace fenn::document;

namespace {

// The chapter's stored text read into the editor's document; fails with the storage's text or
// the reader's, unchanged.
Result<ChapterDocument> readStoredChapter(ChapterStorage& storage, const ChapterAddress& address)
{
    Result<store::ChapterRecord> record = storage.loadChapter(address);
    if (!record)
        return fail(record.error());
    return parseChapterDocument(record->content);
}

} // namespace

ChapterSession::ChapterSession(QTextDocument& document, ChapterStorage& storage,
                               const SettingsModel& settings, QObject* parent)
    : QObject(parent), m_document(document), m_storage(&storage), m_settings(settings),
      m_words(document)
{
    m_autoSave.setSingleShot(true);
    m_retry.setSingleShot(true);
    connect(&m_autoSave, &QTimer::timeout, this, &ChapterSession::autoSave);
    connect(&m_retry, &QTimer::timeout, this, &ChapterSession::retryFailedWrites);
    connect(&m_document, &QTextDocument::contentsChanged, this, &ChapterSession::onDocumentChanged);
}

void ChapterSession::setChapterKey(const std::string& key)
{
    m_chapterKey = key;
    if (key.empty() || key == m_loadedKey)
        return;
    // The previous chapter's save is issued, not awaited: it touches another row than the load.
    // Its text stays in memory when the write fails.
    if (!m_loadedKey.empty() && mayWrite()) {
        const bool changed = m_changed;
        const ChapterWrite content = currentWrite();
        if (VoidResult saved = writeContent(m_loadedKey, content); !saved) {
            host::reportActionFailure("editor", "saveCurrentState", saved.error());
            if (changed) {
                m_failedWrites[m_loadedKey] = content;
                setSaveError(saved.error().message);
            }
        }
    }
    m_changed = false;
    startLoad(key);
}

void ChapterSession::reload()
{
    if (m_chapterKey.empty())
        return;
    m_failedWrites.erase(m_chapterKey);
    m_changed = false;
    startLoad(m_chapterKey);
    if (m_failedWrites.empty())
        setSaveError(std::nullopt);
}

void ChapterSession::switchWorkspace(ChapterStorage& storage, const std::string& key)
{
    m_autoSave.stop();
    m_storage = &storage;
    m_loadedKey.clear();
    m_failedWrites.clear();
    m_changed = false;
    setSaveError(std::nullopt);
    m_chapterKey = key;
    if (!key.empty()) {
        startLoad(key);
        return;
    }
    ++m_generation;
    m_unreadable.reset();
    show(emptyChapterDocument(), false);
    emit loaded();
}

void ChapterSession::startLoad(const std::string& key)
{
    m_autoSave.stop();
    load(key, ++m_generation);
}

void ChapterSession::load(const std::string& key, int generation)
{
    m_loading = true;
    m_autoSave.stop();
    const ChapterAddress address = splitChapterKey(key);
    // A key without a chapter part (a book without chapters) has nothing to read.
    bool named = !address.chapterSlug.empty();
    Result<ChapterDocument> chapter = named ? readStoredChapter(*m_storage, address)
                                            : Result<ChapterDocument>(emptyChapterDocument());
    // Storage calls may complete later elsewhere; only the newest load may touch the editor.
    if (generation != m_generation)
        return;
    // Text whose write failed is newer than what is stored: the page shows it again, unsaved,
    // with the words written in it still to be counted.
    std::optional<int> unsavedWritten;
    if (const auto failed = m_failedWrites.find(key); failed != m_failedWrites.end()) {
        if (auto kept = parseChapterDocument(failed->second.storedText)) {
            chapter = std::move(*kept);
            unsavedWritten = failed->second.wordsWritten;
        }
        m_failedWrites.erase(failed);
    }
    m_unreadable.reset();
    if (!chapter) {
        host::reportActionFailure("editor", "loadState",
                                  fmt::format("{} {}", key, chapter.error().message));
        named = !isChapterNotFound(chapter.error());
        // What cannot be read is never written over: the page stays empty and takes no text.
        if (named)
            m_unreadable = chapter.error().message;
    }
    m_loadedKey = key;
    show(chapter ? *chapter : emptyChapterDocument(), named);
    m_storedWords -= unsavedWritten.value_or(0);
    m_changed = unsavedWritten.has_value();
    m_loading = false;
    emit loaded();
}

void ChapterSession::show(const ChapterDocument& chapter, bool hasChapter)
{
    m_hasChapter = hasChapter;
    const bool wasLoading = m_loading;
    m_loading = true;
    // A load is no edit: the history starts empty so undo never brings back another chapter.
    m_document.setUndoRedoEnabled(false);
    showChapter(chapter, m_document, surfaceMetrics(m_settings.settings()));
    m_document.setUndoRedoEnabled(true);
    m_document.setModified(false);
    // What a load shows is no writing.
    m_storedWords = wordCount();
    m_movedWords = 0;
    m_loading = wasLoading;
}

void ChapterSession::withoutAutoSave(const std::function<void()>& change)
{
    const bool wasIgnoring = m_ignoreChanges;
    m_ignoreChanges = true;
    change();
    m_ignoreChanges = wasIgnoring;
}

void ChapterSession::onDocumentChanged()
{
    const int interval = m_settings.settings().autoSaveInterval;
    if (m_loading || m_ignoreChanges || m_loadedKey.empty())
        return;
    m_changed = true;
    if (interval <= 0)
        return;
    m_autoSave.start(interval);
}

bool ChapterSession::mayWrite() const
{
    // A key naming no chapter has no row to write to; unreadable text is never written over.
    return !m_loadedKey.empty() && m_hasChapter && !m_unreadable;
}

bool ChapterSession::hasUnsavedText() const
{
    return (m_changed && mayWrite()) || !m_failedWrites.empty();
}

std::map<std::string, std::string> ChapterSession::unsavedChapters() const
{
    std::map<std::string, std::string> unsaved;
    for (const auto& [key, failed] : m_failedWrites)
        unsaved[key] = failed.storedText;
    if (m_changed && mayWrite())
        unsaved[m_loadedKey] = serializeChapterDocument(readChapter(m_document));
    return unsaved;
}

ChapterWrite ChapterSession::currentWrite() const
{
    const document::TextCounts& counts = m_words.counts();
    return {serializeChapterDocument(readChapter(m_document)), wordCount(), wordsWritten(),
            counts.characters, counts.charactersWithoutSpaces};
}

VoidResult ChapterSession::writeContent(const std::string& key, const ChapterWrite& content)
{
    return m_storage->saveChapterContent(splitChapterKey(key), content);
}

VoidResult ChapterSession::write()
{
    const ChapterWrite content = currentWrite();
    VoidResult saved = writeContent(m_loadedKey, content);
    if (saved) {
        m_storedWords = content.words;
        m_movedWords = 0;
        m_changed = false;
        if (m_failedWrites.empty())
            setSaveError(std::nullopt);
    } else if (m_changed) {
        setSaveError(saved.error().message);
    }
    return saved;
}

void ChapterSession::setSaveError(std::optional<std::string> error)
{
    if (error) {
        // A failure while a retry is due leaves it as it is; the retry itself waits longer next.
        if (!m_retry.isActive())
            m_retry.start(m_retryDelay);
    } else {
        m_retry.stop();
        m_retryDelay = kRetryMs;
    }
    if (error == m_saveError)
        return;
    m_saveError = std::move(error);
    emit saveStateChanged();
}

VoidResult ChapterSession::saveCurrentState()
{
    if (!mayWrite())
        return {};
    return write();
}

void ChapterSession::autoSave()
{
    if (!mayWrite())
        return;
    if (VoidResult saved = write(); !saved)
        host::reportActionFailure("editor", "auto-save", saved.error());
}

VoidResult ChapterSession::saveAllNow()
{
    m_autoSave.stop();
    std::optional<Error> error;
    for (auto failed = m_failedWrites.begin(); failed != m_failedWrites.end();) {
        if (VoidResult saved = writeContent(failed->first, failed->second); saved) {
            failed = m_failedWrites.erase(failed);
        } else {
            error = error ? error : std::optional(saved.error());
            ++failed;
        }
    }
    if (m_changed && mayWrite()) {
        if (VoidResult saved = write(); !saved)
            error = error ? error : std::optional(saved.error());
    }
    setSaveError(hasUnsavedText() && error ? std::optional(error->message) : std::nullopt);
    if (error && hasUnsavedText())
        return fail(*error);
    return {};
}

void ChapterSession::retryFailedWrites()
{
    m_retryDelay = std::min(2 * m_retryDelay, kLongestRetryMs);
    if (VoidResult saved = saveAllNow(); !saved)
        host::reportActionFailure("editor", "auto-save", saved.error());
}

} // namespace fenn::editor
