/*
 * Holds a queue of texts kept on disk for one workspace and lets its front be restored, discarded
 * or skipped. load fills the queue, dropping what cannot be offered; current shows the front, and
 * the other calls act on that same entry. Restoring and discarding also remove the kept file,
 * while skipping only shortens the queue in memory.
 */
#include "kept_text_offers.h"

#include "document/chapter_document_json.h"
#include "editor/chapter_storage.h"
#include "host/logging.h"
#include "store/chapter_history.h"
#include "store/item_path.h"

#include <QLocale>

namespace fenn::shell {

namespace {

// Compares whole series/book/chapter paths built from slugs, so a chapter that was moved or whose
// slug changed since no longer matches its old key.
bool holdsChapter(const store::WorkspaceTree& tree, const std::string& key)
{
    for (const store::SeriesNode& series : tree.series)
        for (const store::BookNode& book : series.books)
            for (const store::ChapterRef& chapter : book.chapters)
                if (store::chapterPath(series.slug, book.slug, chapter.slug) == key)
                    return true;
    return false;
}

} // namespace

// Entries passed over here are not forgotten: their files stay on disk and are looked at again by
// the next load. An empty id leaves the queue empty.
void KeptTextOffers::load(const std::string& workspaceId, const store::WorkspaceTree& tree)
{
    m_workspaceId = workspaceId;
    m_waiting.clear();
    if (workspaceId.empty())
        return;
    for (workspace::KeptText& text : workspace::keptTexts(workspaceId)) {
        if (!holdsChapter(tree, text.chapterKey))
            continue;
        // Parsed only as a test; the parsed document is dropped and the stored text is queued as
        // it was.
        if (auto read = document::parseChapterDocument(text.storedText); !read) {
            host::moduleLogger("fenn_shell::kept_texts")
                ->warn("the kept text of {} cannot be read; it is left out: {}", text.chapterKey,
                       read.error().message);
            continue;
        }
        m_waiting.push_back(std::move(text));
    }
}

const workspace::KeptText* KeptTextOffers::current() const
{
    return m_waiting.empty() ? nullptr : &m_waiting.front();
}

// With nothing on offer this succeeds without touching the store.
VoidResult KeptTextOffers::restoreCurrent(store::Store& store)
{
    const workspace::KeptText* text = current();
    if (!text)
        return {};
    const editor::ChapterAddress address = editor::splitChapterKey(text->chapterKey);
    const store::ChapterTextChange change{address.seriesSlug, address.bookSlug, address.chapterSlug,
                                          text->storedText};
    if (auto changed = store::changeChapterTexts(store, {change}, kKeptTextSnapshotLabel); !changed)
        return changed;
    // Reached only after the store took the change, so a failed restore keeps both the file and
    // the offer. `text` points into the front of the queue and must not be used after this.
    discardCurrent();
    return {};
}

void KeptTextOffers::discardCurrent()
{
    if (m_waiting.empty())
        return;
    // Forgotten before the pop, since the key is read from the entry the pop destroys.
    workspace::forgetText(m_workspaceId, m_waiting.front().chapterKey);
    m_waiting.pop_front();
}

void KeptTextOffers::skipCurrent()
{
    if (!m_waiting.empty())
        m_waiting.pop_front();
}

QString keptTextTitle(const workspace::KeptText& text, const QDateTime& now)
{
    const QLocale locale;
    const QDateTime local = text.keptAt.toLocalTime();
    const QString time = locale.toString(local.time(), QStringLiteral("HH:mm"));
    // Days are compared in local time: a text kept at 23:50 and offered at 00:10 gets its date
    // too, though only twenty minutes passed.
    const QString when = local.date() == now.toLocalTime().date()
                             ? time
                             : locale.toString(local.date(), QLocale::ShortFormat) + u' ' + time;
    return QStringLiteral("Unsaved text of \u201C%1\u201D from %2 was recovered")
        .arg(QString::fromStdString(text.chapterName), when);
}

} // namespace fenn::shell
