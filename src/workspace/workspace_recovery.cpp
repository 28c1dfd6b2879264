/*
 * Rebuilds a damaged workspace by copying what can still be read, row by row, into a new file.
 * recoverWorkspace checks the paths, opens the source read-only and a new database under a staged
 * name, and puts that in place after Recovery has run and the database is closed. Recovery copies
 * parents before children, because each step looks up the ids that earlier steps brought across.
 * Source rows that cannot be read are passed over and, apart from the workspace's own, counted in
 * the report, whereas a failed write into the target ends the run.
 */
#include "workspace_recovery.h"

#include "document/chapter_document_json.h"
#include "host/database.h"
#include "staged_file.h"
#include "store/file_identity.h"
#include "store/schema.h"
#include "store/sql_rows.h"
#include "store/store_transaction.h"
#include "store/workspace_file.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <set>

namespace fenn::workspace {

namespace {

using store::SqlParams;
using store::SqlRow;
using store::SqlValue;

// A value read as a BLOB (base64 across the bridge) as its bytes, exactly as stored.
std::string bytesOf(const SqlValue& value)
{
    // NULL and other values that are not strings give no bytes. The result need not be valid
    // UTF-8, so damaged text can be judged and carried over unchanged.
    if (!value.is_string())
        return {};
    const QByteArray decoded =
        QByteArray::fromBase64(QByteArray::fromStdString(value.get<std::string>()));
    return decoded.toStdString();
}

// Gives an empty string for NULL or a number, so that one damaged column does not cost the whole
// row.
std::string textOf(const SqlValue& value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

// Where the series and book that gather what lost its parent go until positions are numbered
// again: after their siblings.
constexpr std::int64_t kLast = std::int64_t{1} << 40;

// One workspace copied row by row from a damaged file into a new one.
class Recovery
{
public:
    // Keeps references to both stores, which have to outlive this object.
    Recovery(store::Store& source, store::Store& target, std::string fallbackName)
        : m_source(source), m_target(target), m_fallbackName(std::move(fallbackName))
    {
    }

    // Meant for one call on each object: the maps, sets and report are filled on the way and not
    // cleared.
    Result<RecoveryReport> run()
    {
        auto tables =
            store::storeQuery(m_source, "SELECT name FROM sqlite_master WHERE type = 'table'");
        if (!tables)
            return fail(std::move(tables.error()));
        // The source's tables are noted first, so that one an older file does not have is taken as
        // empty and not as damaged.
        for (const SqlRow& row : *tables)
            m_tables.insert(textOf(row.front()));
        // All steps share one transaction on the target, so a step that fails leaves no
        // half-copied tree behind.
        auto copied = store::inTransaction(m_target, [&]() -> VoidResult {
            // The order is fixed: books look up m_series, chapters m_books, snapshots m_chapters
            // and the Trash all three. renumber comes last, as it needs each sibling in place, the
            // gathering series and book included.
            for (auto step :
                 {&Recovery::copyWorkspaceRow, &Recovery::copySeries, &Recovery::copyBooks,
                  &Recovery::copyChapters, &Recovery::copySnapshots, &Recovery::copyMetadata,
                  &Recovery::copyTrash, &Recovery::renumber})
                if (auto done = (this->*step)(); !done)
                    return done;
            return {};
        });
        if (!copied)
            return fail(std::move(copied.error()));
        return m_report;
    }

private:
    // The row ids of `table` in order, read past damaged pages: when a scan fails, it seeks
    // further and further beyond the last id it read (1, 2, 4, ... ahead) until it finds rows on
    // pages that can be read, or none are left.
    std::vector<std::int64_t> rowIds(const std::string& table, std::size_t& lostRegions)
    {
        std::vector<std::int64_t> ids;
        // A table the source does not have gives no ids and adds nothing to `lostRegions`.
        if (!m_tables.contains(table))
            return ids;
        // SQLite allows negative row ids, so the scan starts from the smallest 64-bit value and
        // not from 0.
        std::int64_t after = std::numeric_limits<std::int64_t>::min();
        for (;;) {
            auto scanned = store::storeQueryEach(
                m_source, "SELECT rowid FROM " + table + " WHERE rowid > ? ORDER BY rowid", {after},
                [&](SqlRow& row) -> VoidResult {
                    // Ids are gathered as the rows arrive, so those read before a failure are
                    // kept.
                    ids.push_back(store::integerOf(row.front()));
                    return {};
                });
            if (scanned)
                return ids;
            // Counts breaks in the scan and not rows, as nobody can tell how many rows lay on the
            // damaged pages.
            ++lostRegions;
            // As long as no id has been read, the seek starts from where the failed scan did.
            const std::int64_t base = ids.empty() ? after : ids.back();
            std::optional<std::int64_t> next;
            // If the scan broke after id 40, the probes ask for the first row beyond 41, 42, 44,
            // 48 and so on, so that even a wide gap takes few queries. The comparison with the
            // largest value keeps base + step within 64 bits.
            for (std::int64_t step = 1;
                 step > 0 && base <= std::numeric_limits<std::int64_t>::max() - step; step *= 2) {
                auto probe = store::storeQuery(m_source,
                                               "SELECT rowid FROM " + table +
                                                   " WHERE rowid > ? ORDER BY rowid LIMIT 1",
                                               {base + step});
                // A failed probe has met a damaged page again, so the next one looks further
                // ahead.
                if (!probe)
                    continue;
                // An empty answer means that no row lies beyond this point; `next` stays unset and
                // the ids found so far are the result.
                if (!probe->empty())
                    next = store::integerOf(probe->front().front());
                break;
            }
            if (!next)
                return ids;
            // The scan asks for ids greater than `after`, so one less than the id found makes that
            // row the first one read: with 50 found, it goes on from 49.
            after = *next - 1;
        }
    }

    // The one row of `table` with `id`, or nothing when the file cannot give it.
    std::optional<SqlRow> rowOf(const std::string& columns, const std::string& table,
                                std::int64_t id)
    {
        // Table and column names cannot be bound as parameters, so they are put into the SQL as
        // text; the callers here pass fixed strings. Lossy decoding lets a name with broken
        // characters through instead of losing its row.
        auto rows =
            store::storeQuery(m_source, "SELECT " + columns + " FROM " + table + " WHERE rowid = ?",
                              {id}, host::TextDecoding::Lossy);
        // A failed read and a missing row look the same to the caller, which counts either as lost
        // or uses its fallback.
        if (!rows || rows->size() != 1)
            return std::nullopt;
        return std::move(rows->front());
    }

    VoidResult insert(const std::string& sql, const SqlParams& params)
    {
        return store::storeRun(m_target, sql, params);
    }

    VoidResult copyWorkspaceRow()
    {
        // Breaks in this table's scan stay in a local count and out of the report, as the name has
        // a fallback.
        std::size_t lost = 0;
        std::string name = m_fallbackName;
        // A row that can be read replaces the fallback name; with several, the last one counts.
        for (const std::int64_t id : rowIds("workspace", lost))
            if (auto row = rowOf("name", "workspace", id))
                name = textOf(row->front());
        return insert("INSERT INTO workspace (id, name) VALUES (1, ?)", {name});
    }

    VoidResult copySeries()
    {
        // The report's own counter is handed in, so a break in the scan and a listed row that
        // cannot be read both add to lostOther.
        for (const std::int64_t id : rowIds("series", m_report.lostOther)) {
            auto row = rowOf("name, slug, position", "series", id);
            if (!row) {
                ++m_report.lostOther;
                continue;
            }
            // Noted so that orphanSeries can later choose a slug that no copied series has.
            m_seriesSlugs.insert(textOf((*row)[1]));
            // The id stays the same, so what refers to it in other tables holds without
            // translation. The position goes across as stored and is put in order by renumber.
            if (auto done =
                    insert("INSERT INTO series (id, name, slug, position) VALUES (?, ?, ?, ?)",
                           {id, textOf((*row)[0]), textOf((*row)[1]), (*row)[2]});
                !done)
                return done;
            m_series[id] = textOf((*row)[0]);
            ++m_report.series;
        }
        return {};
    }

    // The series that takes books whose own series is lost, made when first needed.
    Result<std::int64_t> orphanSeries()
    {
        if (m_orphanSeries)
            return *m_orphanSeries;
        // With "recovered" already taken, the slug becomes "recovered-2", then "recovered-3". This
        // relies on copySeries having noted the slugs of all series before.
        std::string slug = "recovered";
        for (int n = 2; m_seriesSlugs.contains(slug); ++n)
            slug = fmt::format("recovered-{}", n);
        // The id is left to SQLite, which takes one not in use. All source series are in by now,
        // so no copied row can claim it later.
        if (auto done = insert("INSERT INTO series (name, slug, position) VALUES "
                               "('Recovered', ?, ?)",
                               {slug, kLast});
            !done)
            return fail(std::move(done.error()));
        auto id = store::storeLastInsertRowId(m_target);
        if (!id)
            return fail(std::move(id.error()));
        m_orphanSeries = *id;
        // Entered among the copied series, so that the paths of its books are built like the
        // others.
        m_series[*id] = "Recovered";
        return *id;
    }

    VoidResult copyBooks()
    {
        for (const std::int64_t id : rowIds("books", m_report.lostOther)) {
            auto row = rowOf("series_id, name, slug, position", "books", id);
            if (!row) {
                ++m_report.lostOther;
                continue;
            }
            std::int64_t seriesId = store::integerOf((*row)[0]);
            std::string slug = textOf((*row)[2]);
            // The series was lost or its id cannot be read. The book keeps its own id and name and
            // moves into the gathering series.
            if (!m_series.contains(seriesId)) {
                auto orphans = orphanSeries();
                if (!orphans)
                    return fail(std::move(orphans.error()));
                seriesId = *orphans;
                // Books from different lost series may carry the same slug and now become
                // siblings: two with "draft" end up as "draft" and "draft-2".
                slug = uniqueSlug(m_orphanBookSlugs, slug);
            }
            if (auto done = insert("INSERT INTO books (id, series_id, name, slug, position) "
                                   "VALUES (?, ?, ?, ?, ?)",
                                   {id, seriesId, textOf((*row)[1]), slug, (*row)[3]});
                !done)
                return done;
            // The path names this book's chapters in the report. `seriesId` is in m_series by now,
            // whether that series was copied or just made.
            m_books[id] = m_series[seriesId] + " \u203A " + textOf((*row)[1]);
            ++m_report.books;
        }
        return {};
    }

    // The book that takes chapters whose own book is lost, made when first needed.
    Result<std::int64_t> orphanBook()
    {
        if (m_orphanBook)
            return *m_orphanBook;
        // The gathering book needs the gathering series as its parent, which is made here if no
        // book has called for it yet.
        auto series = orphanSeries();
        if (!series)
            return series;
        // Drawn from the same set as the slugs of the orphaned books, as they are siblings in the
        // gathering series.
        const std::string slug = uniqueSlug(m_orphanBookSlugs, "recovered-chapters");
        if (auto done = insert("INSERT INTO books (series_id, name, slug, position) VALUES "
                               "(?, 'Recovered Chapters', ?, ?)",
                               {*series, slug, kLast});
            !done)
            return fail(std::move(done.error()));
        auto id = store::storeLastInsertRowId(m_target);
        if (!id)
            return fail(std::move(id.error()));
        m_orphanBook = *id;
        m_books[*id] = "Recovered \u203A Recovered Chapters";
        return *id;
    }

    // Returns `base` if it is free, otherwise the first free one of base-2, base-3 and so on, and
    // notes it as taken. `taken` has to hold the slugs under one parent, or names would be changed
    // without need.
    static std::string uniqueSlug(std::set<std::string>& taken, const std::string& base)
    {
        std::string slug = base;
        for (int n = 2; taken.contains(slug); ++n)
            slug = fmt::format("{}-{}", base, n);
        taken.insert(slug);
        return slug;
    }

    VoidResult copyChapters()
    {
        for (const std::int64_t id : rowIds("chapters", m_report.lostChapters)) {
            // The chapter's place first: it lies in the table's own page, its text mostly in
            // pages of its own that may be the damaged ones.
            auto row = rowOf("book_id, name, slug, position", "chapters", id);
            // Without its place and name the chapter is given up, and its text is not tried.
            if (!row) {
                ++m_report.lostChapters;
                continue;
            }
            std::int64_t bookId = store::integerOf((*row)[0]);
            std::string slug = textOf((*row)[2]);
            // The book did not come across. The chapter moves into the gathering book, where its
            // slug may meet that of a chapter from another lost book.
            if (!m_books.contains(bookId)) {
                auto orphans = orphanBook();
                if (!orphans)
                    return fail(std::move(orphans.error()));
                bookId = *orphans;
                slug = uniqueSlug(m_orphanChapterSlugs, slug);
            }
            // Names the chapter by its place in the new file, so that the report leads the reader
            // to where it is now.
            const std::string name = m_books[bookId] + " \u203A " + textOf((*row)[1]);
            // The JSON text null is stored when the text cannot be fetched, so that the chapter
            // still keeps its id, name and place.
            std::string content = "null";
            // The cast gives the stored bytes without decoding them as text. Content that the
            // parser refuses is listed as unreadable but copied as it is, so nothing of it is lost
            // here.
            if (auto stored = rowOf("CAST(content AS BLOB)", "chapters", id)) {
                content = bytesOf(stored->front());
                if (auto readable = document::parseChapterDocument(content); !readable)
                    m_report.unreadableChapters.push_back({name, readable.error().message});
            } else {
                m_report.unreadableChapters.push_back({name, "its text cannot be read"});
            }
            if (auto done = insert("INSERT INTO chapters (id, book_id, name, slug, position, "
                                   "content) VALUES (?, ?, ?, ?, ?, ?)",
                                   {id, bookId, textOf((*row)[1]), slug, (*row)[3], content});
                !done)
                return done;
            // Noted for copySnapshots and copyTrash, which keep just what belongs to a chapter
            // that came across.
            m_chapters.insert(id);
            ++m_report.chapters;
        }
        return {};
    }

    VoidResult copySnapshots()
    {
        if (!m_tables.contains("chapter_history"))
            return {};
        // The label column is not in each file's chapter_history, and a query naming a missing
        // column would fail for each snapshot.
        auto columns = store::storeQuery(
            m_source,
            "SELECT count(*) FROM pragma_table_info('chapter_history') WHERE name = 'label'");
        const bool labelled = columns && store::firstInteger(*columns).value_or(0) > 0;
        for (const std::int64_t id : rowIds("chapter_history", m_report.lostSnapshots)) {
            // The owner is read first and alone: a snapshot whose chapter did not come across has
            // nothing to belong to and counts as lost, even if its text could be read.
            auto owner = rowOf("chapter_id", "chapter_history", id);
            if (!owner || !m_chapters.contains(store::integerOf(owner->front()))) {
                ++m_report.lostSnapshots;
                continue;
            }
            // The empty literal stands in for a missing label, so the row has three columns either
            // way.
            auto row = rowOf(labelled ? "CAST(content AS BLOB), saved_at, label"
                                      : "CAST(content AS BLOB), saved_at, ''",
                             "chapter_history", id);
            if (!row) {
                ++m_report.lostSnapshots;
                continue;
            }
            // The text goes across as its stored bytes and, unlike a chapter's, is not parsed
            // here.
            if (auto done = insert(
                    "INSERT INTO chapter_history (id, chapter_id, content, "
                    "saved_at, label) VALUES (?, ?, ?, ?, ?)",
                    {id, owner->front(), bytesOf((*row)[0]), textOf((*row)[1]), textOf((*row)[2])});
                !done)
                return done;
            ++m_report.snapshots;
        }
        return {};
    }

    VoidResult copyMetadata()
    {
        for (const std::int64_t id : rowIds("metadata", m_report.lostOther)) {
            // Key and value are both read as bytes, so that neither is changed by decoding.
            auto row = rowOf("CAST(key AS BLOB), CAST(value AS BLOB)", "metadata", id);
            if (!row) {
                ++m_report.lostOther;
                continue;
            }
            // Where the new file already has an entry under the same key, the source's value takes
            // its place.
            if (auto done = insert("INSERT OR REPLACE INTO metadata (key, value) VALUES (?, ?)",
                                   {bytesOf((*row)[0]), bytesOf((*row)[1])});
                !done)
                return done;
            ++m_report.metadata;
        }
        return {};
    }

    // What the Trash held stays in the Trash: each of its rows whose item came across, with its
    // id, old position and time of deletion, so that a restore puts it back where it was. A row
    // of an item that did not come across names nothing and is left out.
    VoidResult copyTrash()
    {
        for (const std::int64_t id : rowIds("trash", m_report.lostOther)) {
            auto row = rowOf("kind, item_id, position, deleted_at", "trash", id);
            if (!row) {
                ++m_report.lostOther;
                continue;
            }
            const std::string kind = textOf((*row)[0]);
            const std::int64_t item = store::integerOf((*row)[1]);
            // The gathering series and book are in the maps too, but their ids were given out by
            // the target and may equal the id of a lost item. If series 9 was lost and the
            // gathering series became 9, the old Trash row for 9 would otherwise put the recovered
            // books into the Trash.
            const bool present =
                kind == "series"    ? m_series.contains(item) && item != m_orphanSeries.value_or(0)
                : kind == "book"    ? m_books.contains(item) && item != m_orphanBook.value_or(0)
                : kind == "chapter" ? m_chapters.contains(item)
                                    : false;
            if (!present) {
                ++m_report.lostOther;
                continue;
            }
            if (auto done = insert("INSERT INTO trash (id, kind, item_id, position, deleted_at) "
                                   "VALUES (?, ?, ?, ?, ?)",
                                   {id, kind, item, (*row)[2], textOf((*row)[3])});
                !done)
                return done;
            ++m_report.trashed;
        }
        return {};
    }

    // Positions 0 to n-1 again among the siblings of each level, in their old order.
    VoidResult renumber()
    {
        // Books of one series at positions 0, 3, 3 and kLast become 0, 1, 2 and 3, the tie going
        // to the lower id. row_number starts at 1, hence the - 1. Series have no parent, and
        // partitioning by NULL puts them all into one group.
        for (const auto& [table, parent] :
             {std::pair{"series", "NULL"}, std::pair{"books", "series_id"},
              std::pair{"chapters", "book_id"}}) {
            if (auto done = store::storeRun(
                    m_target,
                    fmt::format("UPDATE {0} SET position = ranked.n FROM (SELECT id, row_number() "
                                "OVER (PARTITION BY {1} ORDER BY position, id) - 1 AS n FROM {0}) "
                                "AS ranked WHERE ranked.id = {0}.id",
                                table, parent));
                !done)
                return done;
        }
        return {};
    }

    store::Store& m_source;
    store::Store& m_target;
    // The workspace's name if the source cannot give one.
    std::string m_fallbackName;
    std::set<std::string> m_tables;
    RecoveryReport m_report;
    std::map<std::int64_t, std::string> m_series; // id -> name
    std::map<std::int64_t, std::string> m_books;  // id -> "Series › Book"
    // Ids of the chapters that came across.
    std::set<std::int64_t> m_chapters;
    std::set<std::string> m_seriesSlugs;
    // Slugs in use within the gathering series. Books that kept their own series are not in here,
    // as they have other siblings.
    std::set<std::string> m_orphanBookSlugs;
    std::set<std::string> m_orphanChapterSlugs;
    // Unset until the first orphan turns up, so a tree without lost parents gains no extra series;
    // the same holds for the book below.
    std::optional<std::int64_t> m_orphanSeries;
    std::optional<std::int64_t> m_orphanBook;
};

} // namespace

Result<RecoveryReport> recoverWorkspace(const std::string& sourcePath,
                                        const std::string& targetPath, ExistingTarget existing)
{
    // Comes before anything is opened or made, as putting the result in place would otherwise
    // replace the very file it is read from, the one source for another try.
    if (store::reachesWorkspaceFile(targetPath, sourcePath))
        return fail(Error{.kind = ErrorKind::InvalidInput,
                          .path = targetPath,
                          .message = fmt::format(
                              "cannot write '{}': it is the workspace being recovered", targetPath),
                          .reason = "it is the workspace being recovered"});
    // Refusing early spares a whole run for nothing. The name may still be taken during the run,
    // which is why keepIfFree decides again at the end.
    std::error_code ignored;
    if (existing == ExistingTarget::Refuse &&
        std::filesystem::exists(std::filesystem::symlink_status(targetPath, ignored)))
        return fail(ErrorKind::InvalidInput, targetPath,
                    fmt::format("'{}' already exists; recover only creates a new workspace file",
                                targetPath));
    if (auto ours = store::refuseWhatIsNotOurs(sourcePath, store::FileUse::Read); !ours)
        return fail(std::move(ours.error()));
    host::Database sourceDatabase;
    store::Store source(sourceDatabase);
    // Opened read-only and without openWorkspaceDatabase, which is kept for the new file, so the
    // source is read as it stands.
    if (auto opened = sourceDatabase.open(sourcePath, host::DbAccess::ReadOnly); !opened)
        return fail(std::move(opened.error()));

    // Declared before the target database: on an early return the connection is destroyed first
    // and the staged file after it.
    StagedFile build(targetPath);
    if (auto created = build.create(); !created)
        return fail(std::move(created.error()));
    host::Database targetDatabase;
    store::Store target(targetDatabase);
    if (auto opened = store::openWorkspaceDatabase(target, build.path()); !opened)
        return fail(std::move(opened.error()));
    // completeBaseName drops the last suffix alone: "my.novel.fenn" gives "my.novel".
    const QString stem = QFileInfo(QString::fromStdString(sourcePath)).completeBaseName();
    auto report = Recovery(source, target, stem.toStdString()).run();
    // Closed before it is put in place, so the file is complete and its journal gone.
    const VoidResult closed = targetDatabase.close();
    // An error of the recovery itself goes before one from closing, as it tells more about what
    // went wrong.
    if (!report)
        return report;
    if (!closed)
        return fail(closed.error());
    // Replacing happens in this last step, so that a failed recovery leaves the file already at
    // the target in place.
    if (existing == ExistingTarget::Replace) {
        if (auto kept = build.keepReplacing(targetPath); !kept)
            return fail(std::move(kept.error()));
        return report;
    }
    auto kept = build.keepIfFree(targetPath);
    if (!kept)
        return fail(std::move(kept.error()));
    if (!*kept)
        return fail(ErrorKind::InvalidInput, targetPath,
                    fmt::format("'{}' already exists; recover only creates a new workspace file",
                                targetPath));
    return report;
}

} // namespace fenn::workspace
