/*
 * Writes a workspace whose long chapter texts can be found in the raw file by their marks. For
 * each chapter the draft is saved, kept as a snapshot and then replaced by the current text, and a
 * final VACUUM rebuilds the file. An ASSERT that fails here only leaves this function, so the
 * caller's test runs on.
 */
#include "damaged_book.h"

#include "host/database.h"
#include "store/chapter_content.h"
#include "store/chapter_history.h"
#include "store/structure_ops.h"
#include "store/workspace_file.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace fenn::test {

namespace {

// The harbour sentence opens paragraphs 1, 21 and 41, so the word occurs three times; the mark
// opens paragraph 25 of 60, before the middle.
std::string chapterDocument(const std::string& mark)
{
    std::string paragraphs;
    for (int paragraph = 0; paragraph < 60; ++paragraph) {
        std::string text = paragraph == 25 ? mark + " " : std::string();
        for (int sentence = 0; sentence < 5; ++sentence)
            text += paragraph % 20 == 1 && sentence == 0
                        ? "The boats came back to the harbour at dusk. "
                        : "Salt wind moved over the grey water and the gulls. ";
        paragraphs +=
            (paragraphs.empty() ? "" : ",") +
            fmt::format(R"({{"type":"paragraph","children":[{{"type":"text","text":"{}"}}]}})",
                        text);
    }
    return R"({"root":{"type":"root","children":[)" + paragraphs + "]}}";
}

} // namespace

// Padding to three digits and the closing word keep one mark from being part of another: chapter 1
// gives "Mark-001-now".
std::string chapterMark(int chapter)
{
    return fmt::format("Mark-{:03}-now", chapter);
}

std::string draftMark(int chapter)
{
    return fmt::format("Draft-{:03}-then", chapter);
}

void writeDamagedBook(const std::string& path, int chapters)
{
    host::Database app;
    store::Store store(app);
    ASSERT_TRUE(store::createWorkspace(store, path, "Damaged").has_value());
    for (int chapter = 1; chapter <= chapters; ++chapter) {
        const std::string slug = fmt::format("chapter-{}", chapter);
        // A new workspace already has chapter-1, so only later chapters are added.
        if (chapter > 1) {
            ASSERT_TRUE(
                store::addChapter(store, "series-1", "book-1", fmt::format("Chapter {}", chapter))
                    .has_value());
        }
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", slug,
                                              chapterDocument(draftMark(chapter)))
                        .has_value());
        ASSERT_TRUE(store::snapshotChapter(store, "series-1", "book-1", slug).has_value());
        ASSERT_TRUE(store::saveChapterContent(store, "series-1", "book-1", slug,
                                              chapterDocument(chapterMark(chapter)))
                        .has_value());
    }
    // Drops the free pages, where remains of replaced text could repeat a mark.
    ASSERT_TRUE(store::storeRun(store, "VACUUM").has_value());
}

} // namespace fenn::test
