#include "workspace_check.h"

#include "document/chapter_document_json.h"
#include "host/database.h"
#include "store/sql_rows.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace fenn::workspace {

namespace {

// A pragma's findings: every line but a lone "ok" (SQLite gives several in one row at times).
Result<std::vector<std::string>> findings(store::Store& store, const char* pragma)
{
    auto rows = store::storeQuery(store, pragma);
    if (!rows)
        return fail(std::move(rows.error()));
    std::vector<std::string> lines;
    for (const store::SqlRow& row : *rows) {
        // A sound file gives the single row "ok". Rows that are empty or hold something other than
        // text are passed over.
        if (row.empty() || !row.front().is_string() || row.front() == "ok")
            continue;
        const std::string& text = row.front().get_ref<const std::string&>();
        // Splits at line feeds and drops empty lines: "a", two line feeds and "b" give "a" and
        // "b". Without a further line feed find gives npos, which min turns into the length of the
        // text, so the last piece is kept and the loop ends.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (end > start)
                lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    return lines;
}

// Gives an empty string for anything but text, such as the NULL names of a chapter whose book is
// missing.
std::string text(const store::SqlValue& value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

// Reads one stored text by the query (one row, one column); why it cannot be read, or nothing.
std::optional<std::string> unreadable(store::Store& store, const std::string& sql, std::int64_t id)
{
    auto rows = store::storeQuery(store, sql, {id});
    if (!rows)
        return rows.error().message;
    // A row that was listed a moment ago can be missing now, for instance when another connection
    // has deleted it.
    if (rows->empty())
        return "it is gone";
    // A value that is not text goes to the parser in its JSON form, so that it is judged too: a
    // NULL is parsed as the text null.
    const store::SqlValue& stored = rows->front().front();
    auto chapter = document::parseChapterDocument(stored.is_string() ? stored.get<std::string>()
                                                                     : stored.dump());
    if (!chapter)
        return chapter.error().message;
    return std::nullopt;
}

} // namespace

std::string damagedWorkspaceMessage(const std::string& path)
{
    return fmt::format("'{}' is damaged; nothing more is written into it", path);
}

Error damagedWorkspaceError(const std::string& path)
{
    return Error{.kind = ErrorKind::Damaged,
                 .path = path,
                 .message = damagedWorkspaceMessage(path),
                 .format = FileFormat::Workspace};
}

Result<std::vector<std::string>> quickCheck(store::Store& store)
{
    return findings(store, "PRAGMA quick_check");
}

Result<std::vector<std::string>> quickCheckFile(const std::string& path)
{
    host::Database database;
    store::Store store(database);
    if (auto opened = database.open(path, host::DbAccess::ReadOnly); !opened)
        return fail(std::move(opened.error()));
    return quickCheck(store);
}

Result<CheckReport> checkWorkspace(store::Store& store)
{
    CheckReport report;
    auto problems = findings(store, "PRAGMA integrity_check");
    // The last failure that is returned as one; from here on the report is returned, with what
    // could be found.
    if (!problems)
        return fail(std::move(problems.error()));
    report.fileProblems = std::move(*problems);

    // The names and ids come first, from the table's own pages; each text is read alone, so that
    // one damaged text never hides the others. The chapters in the Trash (or inside a book or
    // series there) are read too: they are the writer's text until the Trash is emptied.
    // Read apart, so that a damaged Trash hides no chapter: at worst they are not named so.
    std::set<std::pair<std::string, std::int64_t>> trashed;
    // sqlite_master is asked first, so a file without a Trash table causes no failed query. If
    // either query fails, `trashed` stays empty and the chapters are still read.
    auto hasTrash =
        store::storeQuery(store, "SELECT count(*) FROM sqlite_master WHERE name = 'trash'");
    if (hasTrash && store::firstInteger(*hasTrash).value_or(0) > 0) {
        if (auto items = store::storeQuery(store, "SELECT kind, item_id FROM trash"))
            for (const store::SqlRow& row : *items)
                trashed.insert({text(row[0]), store::integerOf(row[1])});
    }
    // The outer joins keep a chapter whose book or series is gone; its missing names come out
    // empty. Lossy decoding lets names with broken characters through, so that one of them does
    // not cost the whole list.
    auto chapters = store::storeQuery(
        store,
        "SELECT chapters.id, series.name, books.name, chapters.name, chapters.book_id, "
        "books.series_id FROM chapters "
        "LEFT JOIN books ON books.id = chapters.book_id "
        "LEFT JOIN series ON series.id = books.series_id "
        "ORDER BY series.position, books.position, chapters.position, chapters.id",
        {}, host::TextDecoding::Lossy);
    if (!chapters) {
        report.fileProblems.push_back("the list of chapters cannot be read: " +
                                      chapters.error().message);
        return report;
    }
    std::map<std::int64_t, std::string> chapterNames;
    for (const store::SqlRow& row : *chapters) {
        const std::int64_t id = store::integerOf(row[0]);
        // The ids of the book and series can be NULL after the outer joins, and such a value is
        // not looked up at all.
        const auto held = [&](const char* kind, const store::SqlValue& item) {
            return item.is_number_integer() && trashed.contains({kind, item.get<std::int64_t>()});
        };
        // A chapter counts as in the Trash when it, its book or its series was moved there: with
        // ("book", 7) in the set, each chapter whose book_id is 7 is named so.
        const bool inTrash =
            trashed.contains({"chapter", id}) || held("book", row[4]) || held("series", row[5]);
        const std::string name = fmt::format("{} \u203A {} \u203A {}{}", text(row[1]), text(row[2]),
                                             text(row[3]), inTrash ? " (in the Trash)" : "");
        // Kept for the snapshots below, which carry just the id of their chapter.
        chapterNames[id] = name;
        if (auto reason = unreadable(store, "SELECT content FROM chapters WHERE id = ?", id))
            report.chapters.push_back({name, std::move(*reason)});
        // Counts the chapters tried, those that turned out unreadable included.
        ++report.chaptersRead;
    }

    // A workspace of the first version has no snapshots.
    auto history = store::storeQuery(
        store, "SELECT count(*) FROM sqlite_master WHERE name = 'chapter_history'");
    if (!history || store::firstInteger(*history).value_or(0) == 0)
        return report;
    auto snapshots = store::storeQuery(
        store, "SELECT id, chapter_id FROM chapter_history ORDER BY chapter_id, id");
    if (!snapshots) {
        report.fileProblems.push_back("the list of snapshots cannot be read: " +
                                      snapshots.error().message);
        return report;
    }
    for (const store::SqlRow& row : *snapshots) {
        const std::int64_t id = store::integerOf(row[0]);
        // A snapshot whose chapter is not in the list is read all the same, under a general name.
        const auto chapter = chapterNames.find(store::integerOf(row[1]));
        const std::string of =
            chapter == chapterNames.end() ? std::string("a chapter that is gone") : chapter->second;
        if (auto reason =
                unreadable(store, "SELECT content FROM chapter_history WHERE id = ?", id)) {
            // The time is asked for apart from the text, and just for a snapshot already found
            // unreadable. If it cannot be read either, the entry goes in without it.
            auto savedAt =
                store::storeQuery(store, "SELECT saved_at FROM chapter_history WHERE id = ?", {id});
            const std::string when = savedAt && !savedAt->empty()
                                         ? " saved " + text(savedAt->front().front())
                                         : std::string();
            report.snapshots.push_back(
                {fmt::format("a snapshot of {}{}", of, when), std::move(*reason)});
        }
        ++report.snapshotsRead;
    }
    return report;
}

} // namespace fenn::workspace
