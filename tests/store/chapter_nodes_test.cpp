/*
 * Checks two ways of turning stored chapter text into nodes against each other. The helpers
 * assemble JSON text piece by piece, parsedNodes takes it through the full parser, and the tests
 * compare that result with scanChapterNodes and readChapterNodes. The first test holds text the
 * scan must accept, the second text it must decline, where readChapterNodes still has to give the
 * parser's answer. Expected nodes are therefore mostly computed rather than written out, and one
 * small document is checked by hand.
 */
#include "store/chapter_content.h"
#include "store/chapter_nodes_scan.h"

#include <gtest/gtest.h>

namespace fenn::store {
namespace {

struct Case
{
    const char* name;
    std::string stored;
};

// What parsing the text and taking its nodes gives: the reference every reading must equal.
Result<ChapterNodes> parsedNodes(const std::string& stored)
{
    auto content = parseChapterContent(host::SqlValue(stored));
    // Errors are passed on as they are, so a comparison with readChapterNodes covers the error
    // text as well as the nodes.
    if (!content)
        return fail(content.error());
    return chapterNodesOf(*content);
}

// Both arguments go into the JSON verbatim. A text therefore brings its own quotes, as in
// R"("two")", which lets a case pass escapes or broken bytes, and a format can be any number
// spelling, such as 3 or 1e999.
std::string leaf(const std::string& text, const std::string& format = "0")
{
    return R"({"detail":0,"format":)" + format + R"(,"mode":"normal","style":"","text":)" + text +
           R"(,"type":"text","version":1})";
}

std::string document(const std::string& blocks)
{
    return R"({"root":{"children":[)" + blocks +
           R"(],"direction":null,"format":"","indent":0,"type":"root","version":1}})";
}

// The default format is a quoted empty JSON string; a case passes R"("center")" or a bare 2
// instead, so quotes are again the caller's part.
std::string paragraph(const std::string& leaves, const std::string& format = R"("")")
{
    return R"({"children":[)" + leaves + R"(],"direction":null,"format":)" + format +
           R"(,"indent":0,"type":"paragraph","version":1,"textFormat":0,"textStyle":""})";
}

TEST(ChapterNodesTest, DirectReadingEqualsParsingForWhatDocumentsHold)
{
    const Case cases[] = {
        {"the editor's own form",
         document(paragraph(leaf(R"("One ")") + "," + leaf(R"("two")", "3")) + "," +
                  paragraph(leaf(R"("* * *")"), R"("center")"))},
        {"escapes, all of Unicode and long runs",
         document(paragraph(
             leaf(R"("\"quoted\" \\ \/ \b\f\n\r\t \u0000\u00e9\u20AC \ud834\udd1e caf\u00e9 )"
                  "ca\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 " +
                  std::string(200, 'x') + R"(")")))},
        {"escaped runs around a plain one",
         document(paragraph(leaf(R"("\"Hi,\" she said")") + "," + leaf(R"(" and ")") + "," +
                            leaf(R"("\\left\tno \"more\"")")))},
        {"members in any order, with whitespace",
         " {\n \"root\" : { \"type\":\"root\" , \"children\" : [ {\"type\" : \"heading\", \"tag\" "
         ": \"h3\", \"children\":[ {\"text\":\"Head\",\"format\":-1,\"type\":\"text\"} ]} ] } } "
         "\r\n"},
        {"headings, line breaks, tabs and numeric centring",
         document(R"({"type":"heading","tag":"h7","children":[{"type":"linebreak"}]},)" +
                  paragraph(R"({"type":"tab","text":"\t","detail":2})", "2"))},
        {"unknown nodes, nested lists and values that are no nodes",
         document(R"({"type":"quote","children":[{"type":"list","children":[)" + leaf(R"("deep")") +
                  R"(]},7,null,"s",[1,[2]],true]},{"type":"paragraph","children":{"a":[]}})")},
        {"text before blocks and text on a block",
         R"({"root":{"text":"on root","children":[)" + paragraph(leaf(R"("a")")) + "]}}"},
        {"odd member values", document(R"({"type":5,"text":false,"format":{"x":[1]},"tag":null,)"
                                       R"("children":"no"},{"format":"2","type":"text"})")},
        {"no root", R"({"other":{"root":1}})"},
        {"empty object", "{}"},
        {"root that is no object", R"({"root":[1,2]})"},
        {"root without children", R"({"root":{"type":"root"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = parsedNodes(c.stored);
        ASSERT_TRUE(expected.has_value()) << expected.error();
        std::string json = c.stored;
        ChapterNodes scanned;
        // The scan has to accept the text itself. Comparing readChapterNodes alone would not show
        // a decline, because declined text gives the parser's result too.
        ASSERT_TRUE(scanChapterNodes(json, scanned));
        EXPECT_EQ(scanned, *expected);
        EXPECT_EQ(readChapterNodes(host::SqlValue(c.stored)), expected);
    }

    // Worked by hand, so that a mistake shared by both readings would still show. Root, paragraph
    // and text leaf make three nodes in document order, and the root's end of 3 is the index just
    // past its last descendant. Format 3 gives bold and italic together, and the escapes decode to
    // four bytes: a, two for the accented letter, and a newline.
    std::string json = document(paragraph(leaf(R"("a\u00e9\n")", "3")));
    ChapterNodes nodes;
    ASSERT_TRUE(scanChapterNodes(json, nodes));
    ASSERT_EQ(nodes.nodes.size(), 3u);
    EXPECT_EQ(nodes.nodes[0].end, 3u);
    EXPECT_EQ(nodes.nodes[1].type, ChapterNodeType::Paragraph);
    EXPECT_EQ(nodes.nodes[2].flags, kNodeHasText | kNodeBold | kNodeItalic);
    EXPECT_EQ(nodes.textOf(nodes.nodes[2]), "a\xC3\xA9\n");
}

// Text the direct reader leaves to the parser still reads as parsing reads it, errors included.
TEST(ChapterNodesTest, WhatTheDirectReaderDeclinesReadsAsParsed)
{
    std::string deep = R"({"type":"text","text":"bottom"})";
    // Each round wraps the text in one more quote node, so the leaf ends up 200 quotes below the
    // root's child list.
    for (int i = 0; i < 200; ++i)
        deep = R"({"type":"quote","children":[)" + deep + "]}";
    // The list mixes valid JSON that is merely unusual with text the parser may refuse; either way
    // only the decline is fixed here. The cut-off case keeps 60 bytes: 21 open the root, 13 open
    // the paragraph and 26 reach into the leaf, ending within the member name "mode".
    const Case cases[] = {
        {"centring as a fraction", document(paragraph(leaf(R"("x")"), "2.0"))},
        {"format with an exponent", document(paragraph(leaf(R"("x")", "1e0")))},
        {"an escaped member name", document(R"({"type":"text","t\u0065xt":"hidden"})")},
        {"an escaped type name", document(R"({"type":"p\u0061ragraph","children":[]})")},
        {"a member given twice, the last counts",
         document(R"({"type":"text","text":"first","text":"second"})")},
        {"root given twice", R"({"root":{"text":"a"},"root":{"text":"b"}})"},
        {"nesting deeper than documents go", document(deep)},
        {"a byte-order mark", "\xEF\xBB\xBF" + document("")},
        {"null", "null"},
        {"not JSON", "not json{"},
        {"ill-formed UTF-8", document(leaf("\"bad \xC0\xAF byte\""))},
        {"a lone surrogate", document(leaf(R"("\udc00")"))},
        {"a control character", document(leaf("\"tab\x01\""))},
        {"text after the document", document("") + " x"},
        {"a cut-off document", document(paragraph(leaf(R"("cut")"))).substr(0, 60)},
        {"a number beyond a double", document(paragraph(leaf(R"("x")"), "1e999"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = c.stored;
        ChapterNodes scanned;
        EXPECT_FALSE(scanChapterNodes(json, scanned));
        // A declined scan must leave its input as it was, since the same text still has to be
        // parsed.
        EXPECT_EQ(json, c.stored);
        EXPECT_EQ(readChapterNodes(host::SqlValue(c.stored)), parsedNodes(c.stored));
    }
    EXPECT_EQ(readChapterNodes(host::SqlValue()), ChapterNodes{});
}

} // namespace
} // namespace fenn::store
