#pragma once

// The large workspace the window benchmarks open.

#include "bench_chapter.h"
#include "document/chapter_document_json.h"
#include "host/database.h"
#include "store/store_access.h"
#include "store/workspace_file.h"

#include <QDir>
#include <QString>

namespace fenn::bench {

// A workspace of 10 series x 10 books x 100 chapters, written straight into its tables: the
// first chapter holds 3,000 words, the others `chapterWords` each (97: a million words in all).
// Its path, `name` in `folder`.
inline Result<std::string> makeLargeWorkspace(const QString& folder, int chapterWords = 97,
                                              const QString& name = QStringLiteral("Saga.fenn"))
{
    const std::string path = QDir(folder).filePath(name).toStdString();
    host::Database database;
    store::Store store(database);
    if (auto created = store::createWorkspace(store, path, "Saga"); !created)
        return fail(created.error());
    const auto count = [](int n) {
        return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(n) + ") ";
    };
    const std::string shortChapter = document::serializeChapterDocument(makeChapter(chapterWords));
    const std::string firstChapter = document::serializeChapterDocument(makeChapter(3000));
    for (const auto& [sql, params] :
         std::initializer_list<std::pair<std::string, store::SqlParams>>{
             {"DELETE FROM chapters", {}},
             {"DELETE FROM books", {}},
             {"DELETE FROM series", {}},
             {count(10) + "INSERT INTO series (name, slug, position) "
                          "SELECT 'Series ' || i, 'series-' || i, i - 1 FROM n",
              {}},
             {count(10) + "INSERT INTO books (series_id, name, slug, position) "
                          "SELECT s.id, 'Book ' || i, 'book-' || i, i - 1 FROM series s, n",
              {}},
             {count(100) +
                  "INSERT INTO chapters (book_id, name, slug, position, content) "
                  "SELECT b.id, 'Chapter ' || i, 'chapter-' || i, i - 1, ?1 FROM books b, n",
              {shortChapter}},
             {"UPDATE chapters SET content = ?1 WHERE id = (SELECT MIN(id) FROM chapters)",
              {firstChapter}}}) {
        if (auto done = store::storeRun(store, sql, params); !done)
            return fail(done.error());
    }
    return path;
}

// Adds `perBook` chapters of 97 words to every book of the workspace at `path` and moves each
// of them to the Trash on its own, as deletes one by one leave them: the Trash's worst case for
// reading the tree, whose joins pass over every one of them.
inline VoidResult addTrashedChapters(const std::string& path, int perBook)
{
    host::Database database;
    store::Store store(database);
    if (auto opened = store::openWorkspace(store, path); !opened)
        return fail(opened.error());
    const std::string shortChapter = document::serializeChapterDocument(makeChapter(97));
    const std::string count = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < " +
                              std::to_string(perBook) + ") ";
    for (const auto& [sql, params] :
         std::initializer_list<std::pair<std::string, store::SqlParams>>{
             {count + "INSERT INTO chapters (book_id, name, slug, position, content) "
                      "SELECT b.id, 'Deleted ' || i, 'deleted-' || i, 1000 + i, ?1 FROM books b, n",
              {shortChapter}},
             {"INSERT INTO trash (kind, item_id, position) SELECT 'chapter', id, position "
              "FROM chapters WHERE slug LIKE 'deleted-%'",
              {}}}) {
        if (auto done = store::storeRun(store, sql, params); !done)
            return fail(done.error());
    }
    return {};
}

} // namespace fenn::bench
