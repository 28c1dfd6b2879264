#include "editor/chapter_session.h"

#include "editor/document/chapter_document_json.h"
#include "editor/document_mapping.h"
#include "host/logging.h"

#include <QTextDocument>

#include <fmt/format.h>

namespace fenn::editor {
namespace {

Result<ChapterDocument> readStoredChapter(ChapterStorage& storage, const ChapterAddress& address)
{
    Result<store::ChapterRecord> record = storage.loadChapter(address);
    if (!record)
        return fail(record.error());
    return chapterDocumentFromJson(record->content);
}

} // namespace

ChapterSession::ChapterSession(QTextDocument& document, ChapterStorage& storage, const SettingsModel& settings,
                               QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_storage(&storage)
    , m_settings(settings)
{
    m_autoSave.setSingleShot(true);
    connect(&m_autoSave, &QTimer::timeout, this, &ChapterSession::autoSave);
    connect(&m_document, &QTextDocument::contentsChanged, this, &ChapterSession::onDocumentChanged);
}

void ChapterSession::setChapterKey(const std::string& key)
{
    m_chapterKey = key;
    if (key.empty() || key == m_loadedKey)
        return;
    // The previous chapter's save is issued, not awaited: it touches another row than the load.
    if (!m_loadedKey.empty())
        if (VoidResult saved = saveCurrentState(); !saved)
            host::reportActionFailure("editor", "saveCurrentState", saved.error());
    startLoad(key);
}

void ChapterSession::reload()
{
    if (!m_chapterKey.empty())
        startLoad(m_chapterKey);
}

void ChapterSession::switchWorkspace(ChapterStorage& storage, const std::string& key)
{
    m_autoSave.stop();
    m_storage = &storage;
    m_loadedKey.clear();
    m_chapterKey = key;
    if (key.empty()) {
        show(emptyChapterDocument(), false);
        emit loaded();
        return;
    }
    startLoad(key);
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
    const Result<ChapterDocument> chapter = named ? readStoredChapter(*m_storage, address)
                                                  : Result<ChapterDocument>(emptyChapterDocument());
    // Storage calls may complete later elsewhere; only the newest load may touch the editor.
    if (generation != m_generation)
        return;
    if (!chapter) {
        host::reportActionFailure("editor", "loadState", fmt::format("{} {}", key, chapter.error()));
        named = !isChapterNotFound(chapter.error(), address);
    }
    m_loadedKey = key;
    show(chapter ? *chapter : emptyChapterDocument(), named);
    // The empty page shown for a chapter that could not be read must not replace its stored text
    // unless the writer types into it.
    m_keepStored = !chapter.has_value();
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
    m_keepStored = false;
    if (interval <= 0)
        return;
    m_autoSave.start(interval);
}

bool ChapterSession::mayWrite() const
{
    // A key naming no chapter has no row to write to.
    return !m_loadedKey.empty() && m_hasChapter && !m_keepStored;
}

VoidResult ChapterSession::write()
{
    const store::ChapterContent content = chapterDocumentToJson(readChapter(m_document));
    return m_storage->saveChapterContent(splitChapterKey(m_loadedKey), content);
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

void ChapterSession::flushPendingSave()
{
    if (!m_autoSave.isActive())
        return;
    m_autoSave.stop();
    autoSave();
}

} // namespace fenn::editor
