#pragma once

#include "store/chapter_nodes.h"
#include "store/chapter_records.h"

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

inline store::ChapterContent chapterDocument(std::vector<Node> blocks)
{
    return Node{{"root", Node{{"children", blocks},
                              {"direction", nullptr},
                              {"format", ""},
                              {"indent", 0},
                              {"type", "root"},
                              {"version", 1}}}};
}

// A document as the exports read it.
inline store::ChapterNodes nodesOf(const store::ChapterContent& content)
{
    return store::chapterNodesOf(content);
}

// Chapters as the book exports read them from the store.
inline std::vector<store::BookChapterRecord>
bookChapters(const std::vector<store::ChapterRecord>& chapters)
{
    std::vector<store::BookChapterRecord> read;
    for (const store::ChapterRecord& chapter : chapters)
        read.push_back({chapter.name, chapter.slug, nodesOf(chapter.content)});
    return read;
}

} // namespace fenn::test
