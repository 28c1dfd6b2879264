#pragma once

#include "document/chapter_reader.h"
#include "publishing/formats/book_chapter.h"
#include "publishing/formats/export_metadata.h"
#include "store/chapter_records.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Stored chapter documents for the writer tests, written the way the editor stores them.
namespace fenn::test {

using Node = nlohmann::ordered_json;

inline Node textLeaf(const std::string& text, int format = 0)
{
    return Node{{"detail", 0},  {"format", format}, {"mode", "normal"}, {"style", ""},
                {"text", text}, {"type", "text"},   {"version", 1}};
}

inline Node tabLeaf()
{
    return Node{{"detail", 2},  {"format", 0},   {"mode", "normal"}, {"style", ""},
                {"text", "\t"}, {"type", "tab"}, {"version", 1}};
}

inline Node lineBreak()
{
    return Node{{"type", "linebreak"}, {"version", 1}};
}

inline Node paragraph(std::vector<Node> leaves, Node alignment = "")
{
    return Node{{"children", leaves}, {"direction", nullptr}, {"format", alignment},
                {"indent", 0},        {"type", "paragraph"},  {"version", 1},
                {"textFormat", 0},    {"textStyle", ""}};
}

inline Node heading(std::vector<Node> leaves, const std::string& tag = "h2")
{
    return Node{{"children", leaves}, {"direction", nullptr}, {"format", ""}, {"indent", 0},
                {"type", "heading"},  {"version", 1},         {"tag", tag}};
}

inline Node sceneBreak()
{
    return paragraph({textLeaf("* * *")}, "center");
}

// The stored text of a document of these blocks; bytes that are not UTF-8 are stored as U+FFFD,
// as they reach the writers from a workspace file.
inline std::string chapterDocument(std::vector<Node> blocks)
{
    return Node{{"root", Node{{"children", blocks},
                              {"direction", nullptr},
                              {"format", ""},
                              {"indent", 0},
                              {"type", "root"},
                              {"version", 1}}}}
        .dump(-1, ' ', false, Node::error_handler_t::replace);
}

// A document as the exports read it.
inline document::ChapterNodes nodesOf(const std::string& stored)
{
    auto nodes = document::readChapterNodes(stored);
    EXPECT_TRUE(nodes.has_value()) << nodes.error().message;
    return nodes.value_or(document::ChapterNodes{});
}

// Chapters as the book exports read them from the store.
inline std::vector<publishing::BookChapter>
bookChapters(const std::vector<store::ChapterRecord>& chapters)
{
    std::vector<publishing::BookChapter> read;
    for (const store::ChapterRecord& chapter : chapters)
        read.push_back({chapter.name, nodesOf(chapter.content)});
    return read;
}

// Metadata with every submission setting of the manuscript set: US Letter, Courier New, the
// running header, the word count, a two-line contact block and "#" for scene breaks.
inline publishing::ExportMetadata submissionMetadata()
{
    publishing::ExportMetadata metadata;
    metadata.author = "Ann O'Hara";
    metadata.paper = "letter";
    metadata.font = "courier";
    metadata.runningHeader = "on";
    metadata.wordCount = "on";
    metadata.contact = "Ann O'Hara\n1 Quay & Dock";
    metadata.sceneBreak = "#";
    return metadata;
}

} // namespace fenn::test
