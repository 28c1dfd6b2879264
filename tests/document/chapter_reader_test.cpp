/*
 * Checks the flat list of nodes read from stored chapter text, by printing it as a short outline
 * and comparing strings. The small builders put together JSON in the editor's form, one outline()
 * reads such text and names its shape, and the other walks the nodes recursively. A second test
 * holds the reader's failures to the messages the nlohmann parser gives for the same input.
 */
#include "document/chapter_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fenn::document {
namespace {

// The nodes in a short notation: each node as its type, its flags in brackets, its text in
// quotes and its children in parentheses; "!" for a list element that is no object.
std::string outline(const ChapterNodes& nodes, std::uint32_t from, std::uint32_t to)
{
    // Indexed by the number of the node type, so the entries must follow the order of that enum;
    // "?" at 0 is a type that is missing or unknown.
    static constexpr const char* kTypes[] = {"?", "root", "p", "h", "text", "tab", "br"};
    std::string out;
    // Nodes lie in document order and end is the index just past a node's last descendant.
    // Stepping to end therefore reaches the next sibling, and the children are the range from i +
    // 1 to end. In the first case below the root is 0 with end 6, its paragraphs are 1 with end 4
    // and 4 with end 6, and the texts are 2, 3 and 5.
    for (std::uint32_t i = from; i < to; i = nodes.nodes[i].end) {
        const ChapterNode& node = nodes.nodes[i];
        if (!out.empty())
            out += ' ';
        if (!(node.flags & kNodeObject)) {
            out += '!';
            // The loop still steps to this node's end, so the siblings after it are printed.
            continue;
        }
        out += kTypes[static_cast<int>(node.type)];
        // Holds the digit as a character, or zero for no level, so appending it to "h" gives "h3".
        if (node.headingLevel)
            out += node.headingLevel;
        if (node.flags & kNodeCentred)
            out += "[c]";
        if (node.flags & kNodeBold)
            out += "[b]";
        if (node.flags & kNodeItalic)
            out += "[i]";
        if (node.flags & kNodeHasText)
            out += "\"" + std::string(nodes.textOf(node)) + "\"";
        // Tells "children" of another kind apart from a list. An empty list prints nothing and
        // looks the same as no children.
        if ((node.flags & kNodeHasChildren) && !(node.flags & kNodeChildrenList))
            out += "(not a list)";
        else if (node.end > i + 1)
            out += "(" + outline(nodes, i + 1, node.end) + ")";
    }
    return out;
}

std::string outline(const std::string& stored)
{
    const auto nodes = readChapterNodes(stored);
    if (!nodes)
        return "error: " + nodes.error().message;
    // Follows the order of the shape enum. The empty last entry means there is a root, and only
    // then are the nodes printed.
    static constexpr const char* kShapes[] = {"not an object", "empty object", "no root", ""};
    const std::string shape = kShapes[static_cast<int>(nodes->shape)];
    return shape.empty() ? outline(*nodes, 0, std::uint32_t(nodes->nodes.size())) : shape;
}

// Both arguments are raw JSON, so a text brings its own quotes and a case can pass something that
// is no string or no plain number.
std::string leaf(const std::string& text, const std::string& format = "0")
{
    return R"({"detail":0,"format":)" + format + R"(,"mode":"normal","style":"","text":)" + text +
           R"(,"type":"text","version":1})";
}

// The format is raw JSON as well: the default is an empty string in quotes, and a case may pass a
// bare number.
std::string paragraph(const std::string& leaves, const std::string& format = R"("")")
{
    return R"({"children":[)" + leaves + R"(],"direction":null,"format":)" + format +
           R"(,"indent":0,"type":"paragraph","version":1,"textFormat":0,"textStyle":""})";
}

std::string document(const std::string& blocks)
{
    return R"({"root":{"children":[)" + blocks +
           R"(],"direction":null,"format":"","indent":0,"type":"root","version":1}})";
}

// What the writers and the editor read of stored text: every node reached from "root" through
// "children" lists, in document order, with what JSON says of repeated members (the last
// counts) and of values that are no nodes.
TEST(ChapterReaderTest, ReadsTheNodesAJsonParserSees)
{
    struct Case
    {
        const char* name;
        std::string stored;
        // The expected outline, or the name of the shape when there is no root to print.
        std::string nodes;
    };
    // Some results are easy to misread. The integer 2 as a paragraph's format centres it and also
    // sets the italic bit, while 2.0 only centres. A format of -1 has every bit set, hence [b][i];
    // an integer beyond 64 bits sets none. When a member is repeated the later value replaces the
    // earlier one completely: the first "root" vanishes with its nodes, and the format {"x":1}
    // wipes out the 2 before it. A list among the children is one "!" and its contents are not
    // visited.
    const Case cases[] = {
        {"the editor's own form",
         document(paragraph(leaf(R"("One ")") + "," + leaf(R"("two")", "3")) + "," +
                  paragraph(leaf(R"("* * *")"), R"("center")")),
         R"(root(p(text"One " text[b][i]"two") p[c](text"* * *")))"},
        {"escapes and all of Unicode",
         document(paragraph(leaf(R"("\"q\" \\ \/ \b\f\n\r\t \u00e9\u20AC \ud834\udd1e )"
                                 "ca\xC3\xA9 \xF0\x9F\x98\x80\""))),
         "root(p(text\"\"q\" \\ / \b\f\n\r\t \u00e9\u20AC \U0001D11E ca\u00e9 \U0001F600\"))"},
        {"members in any order, with white space",
         " {\n \"root\" : { \"type\":\"root\" , \"children\" : [ {\"type\" : \"heading\", \"tag\" "
         ": \"h3\", \"children\":[ {\"text\":\"Head\",\"format\":-1,\"type\":\"text\"} ]} ] } } "
         "\r\n",
         R"(root(h3(text[b][i]"Head")))"},
        {"tabs, line breaks and centring by number",
         document(paragraph(R"({"type":"tab","text":"\t"},{"type":"linebreak"})", "2") + "," +
                  paragraph("", "2.0") + "," + paragraph("", R"("left")")),
         "root(p[c][i](tab\"\t\" br) p[c] p)"},
        {"nodes of unknown types and values that are no nodes",
         document(R"({"type":"poem","text":"verse","children":[1,{"type":"text","text":"x"}]},)"
                  R"("a string",null,[{"type":"text"}],{"text":"untyped"})"),
         R"(root(?"verse"(! text"x") ! ! ! ?"untyped"))"},
        {"text on the root and on blocks",
         R"({"root":{"type":"root","text":"r","children":[{"type":"paragraph","text":"p"}]}})",
         R"(root"r"(p"p"))"},
        {"repeated members: the last one counts",
         R"({"root":{"type":"root","children":[{"type":"paragraph","format":"center",)"
         R"("format":"left","children":[{"type":"text","text":"first","text":"last"}],)"
         R"("children":[{"type":"linebreak"}]}]},"root":{"type":"root","children":[)"
         R"({"type":"heading","tag":"h1","tag":"h2","format":2,"format":{"x":1}}]}})",
         R"(root(h2))"},
        {"a text that is no string, children that are no list",
         document(R"({"type":"paragraph","children":{"a":[]}},)"
                  R"({"type":"paragraph","children":[{"type":"text","text":["x"]}]})"),
         R"(root(p(not a list) p(text)))"},
        {"members that are not kept, nested deep",
         document(paragraph(leaf(R"("kept")")) +
                  R"(,{"type":"paragraph","x":[[[{"children":[]}]]]})"),
         R"(root(p(text"kept") p))"},
        {"an integer beyond 64 bits, a number like any other",
         document(paragraph(leaf(R"("x")", "123456789012345678901234567890"))),
         R"(root(p(text"x")))"},
        {"the text null", "null", "not an object"},
        {"a list", "[1,2]", "not an object"},
        {"no members", "{}", "empty object"},
        {"no root", R"({"other":{"root":1}})", "no root"},
        {"a root that is no object", R"({"root":[{"type":"root"}]})", "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outline(c.stored), c.nodes);
    }
}

// Text that is no JSON fails with the JSON parser's own message, the one a tree parser gives;
// nesting is bounded like every JSON reading here.
TEST(ChapterReaderTest, FailsWithTheParsersMessage)
{
    // The brackets are balanced, so this is valid JSON and only the limit on depth can refuse it.
    const std::string deep = R"({"root":{"type":"root","children":)" + std::string(300, '[') +
                             std::string(300, ']') + "}}";
    EXPECT_EQ(readChapterNodes(deep).error().message, "JSON nested deeper than 256 levels");
    // Covers cut-off text, a number too large for a double, trailing words, invalid UTF-8, half a
    // surrogate pair and a raw control character. The text starting with a byte order mark is
    // accepted by the parser, so for it the reader must succeed.
    for (const char* text : {"", "not json{", R"({"root":)", R"({"root":1e999})", "{} trailing",
                             "\xEF\xBB\xBF{}", "\"\xFF\"", R"("\ud800")", "{\"a\":\"\x01\"}"}) {
        SCOPED_TRACE(text);
        // Stays empty when the parser accepts the text, which the check at the end takes as a
        // demand for success.
        std::string expected;
        try {
            // The expected message comes from the library at run time, so the test follows its
            // wording when the library changes.
            const auto parsed = nlohmann::json::parse(text);
            EXPECT_FALSE(parsed.is_discarded());
        } catch (const nlohmann::json::exception& error) {
            // Catching the base class covers both syntax errors and the range error thrown for
            // 1e999.
            expected = error.what();
        }
        const auto read = readChapterNodes(text);
        if (expected.empty())
            EXPECT_TRUE(read.has_value());
        else
            EXPECT_EQ(read.error().message, expected);
    }
}

} // namespace
} // namespace fenn::document
