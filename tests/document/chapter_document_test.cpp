/*
 * Pins the exact bytes a chapter document is written as and the values its stored JSON is read
 * back to. Most tests go through parsed(), which expects success, often with rootWith() supplying
 * a minimal root; the failure tests call parseChapterDocument() themselves and look for part of
 * the error message. Expected strings are compared whole, so a change in key order, defaults or
 * escaping in the writer breaks them. The remaining tests cover the log entry for a tolerated
 * oddity and the lookups between names and values.
 */
#include "document/chapter_document_json.h"
#include "host/logging.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::document {
namespace {

using Json = nlohmann::ordered_json;

// Uses EXPECT rather than ASSERT because ASSERT needs a function returning void. After a failure
// the caller gets a default document, so its own comparison reports the mismatch instead of
// reading a value that is not there.
ChapterDocument parsed(std::string_view text)
{
    // The streamed error() is evaluated only when the expectation fails, which is the only time
    // the result holds an error.
    auto document = parseChapterDocument(text);
    EXPECT_TRUE(document.has_value()) << document.error().message;
    return document.value_or(ChapterDocument{});
}

// The stored text of a root holding the given blocks (as JSON text) and nothing else.
std::string rootWith(const std::string& blocks)
{
    // The root has no direction, format, indent or version, so each test built on this also relies
    // on those keys being optional.
    return R"({"root":{"children":[)" + blocks + R"(],"type":"root"}})";
}

// Compares a full document with literal text, then reads that text back, so writer and reader are
// held to the same form.
TEST(ChapterDocumentTest, EveryNodeKindIsWrittenCompactWithItsKeysInOrder)
{
    ChapterDocument document;
    document.blocks.push_back(
        Block{.kind = BlockKind::Heading, .children = {TextLeaf{.text = "Arrival"}}, .tag = "h2"});
    // This paragraph sets each block attribute to something other than its default. Its textFormat
    // matches the format of its first leaf, the bold tab; the writer takes the value from that
    // leaf, so a different one here would not survive the round trip below.
    document.blocks.push_back(
        Block{.children = {TabLeaf{.format = kBold},
                           TextLeaf{.text = "A \"b\"", .format = kBold | kItalic}, LineBreakLeaf{},
                           TextLeaf{.text = "ü",
                                    .detail = kDirectionless,
                                    .mode = TextMode::Token,
                                    .style = "color: red;"}},
              .direction = Direction::Rtl,
              .alignment = Alignment::Justify,
              .indent = 2,
              .textFormat = kBold});
    document.blocks.push_back(
        Block{.children = {TextLeaf{.text = "* * *"}}, .alignment = Alignment::Center});

    // "format" has two meanings: on a block it is the name of the alignment, on a leaf a number
    // made of bits, here 1 for bold and 3 for bold with italic (1 | 2). The heading has text, so
    // it carries a tag but no textFormat or textStyle. The letter ü stays as UTF-8 and is not
    // escaped.
    const std::string expected =
        R"({"root":{"children":[)"
        R"({"children":[{"detail":0,"format":0,"mode":"normal","style":"","text":"Arrival","type":"text","version":1}],)"
        R"("direction":null,"format":"","indent":0,"type":"heading","version":1,"tag":"h2"},)"
        R"({"children":[{"detail":2,"format":1,"mode":"normal","style":"","text":"\t","type":"tab","version":1},)"
        R"({"detail":0,"format":3,"mode":"normal","style":"","text":"A \"b\"","type":"text","version":1},)"
        R"({"type":"linebreak","version":1},)"
        R"({"detail":1,"format":0,"mode":"token","style":"color: red;","text":"ü","type":"text","version":1}],)"
        R"("direction":"rtl","format":"justify","indent":2,"type":"paragraph","version":1,"textFormat":1,"textStyle":""},)"
        R"({"children":[{"detail":0,"format":0,"mode":"normal","style":"","text":"* * *","type":"text","version":1}],)"
        R"("direction":null,"format":"center","indent":0,"type":"paragraph","version":1,"textFormat":0,"textStyle":""}],)"
        R"("direction":null,"format":"","indent":0,"type":"root","version":1}})";
    EXPECT_EQ(serializeChapterDocument(document), expected);
    EXPECT_EQ(parsed(expected), document);
}

// A paragraph always shows textFormat and textStyle, taken from its first text or tab if it has
// one. A heading shows them only when it is empty and they differ from the defaults.
TEST(ChapterDocumentTest, RememberedTextFormatIsWrittenOnlyWhereNoRunDecidesIt)
{
    struct Case
    {
        const char* name;
        Block block;
        const char* expectedTail; // the keys after "version"
    };
    // In the second case the line break has no format and is passed over, so the italic text after
    // it decides: 2 and "s;" replace the remembered bold. A tab does count as a run, which is why
    // the third case gives 8 for underline although plain text follows.
    const Case cases[] = {
        {"empty paragraph keeps its remembered bold",
         Block{.textFormat = kBold, .textStyle = "x: y;"},
         R"("textFormat":1,"textStyle":"x: y;"})"},
        {"paragraph takes its first run over the remembered values",
         Block{
             .children = {LineBreakLeaf{}, TextLeaf{.text = "a", .format = kItalic, .style = "s;"}},
             .textFormat = kBold},
         R"("textFormat":2,"textStyle":"s;"})"},
        {"paragraph opening with a tab takes the tab's",
         Block{.children = {TabLeaf{.format = kUnderline}, TextLeaf{.text = "a"}}},
         R"("textFormat":8,"textStyle":""})"},
        {"empty heading writes non-default remembered values",
         Block{.kind = BlockKind::Heading, .textFormat = kBold, .textStyle = "s;", .tag = "h2"},
         R"("textFormat":1,"textStyle":"s;","tag":"h2"})"},
        {"empty heading with defaults writes neither",
         Block{.kind = BlockKind::Heading, .tag = "h3"}, R"("tag":"h3"})"},
        {"heading with text writes neither",
         Block{.kind = BlockKind::Heading,
               .children = {TextLeaf{.text = "a", .format = kBold}},
               .textFormat = kBold,
               .tag = "h1"},
         R"("tag":"h1"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = serializeChapterDocument(ChapterDocument{.blocks = {c.block}});
        // Json is the ordered variant, so dump() keeps the keys in the order they were written.
        // The default nlohmann type sorts them by name, and the check on the tail would then say
        // nothing about the writer.
        const std::string block = Json::parse(text)["root"]["children"][0].dump();
        // Including "version" in the suffix proves that nothing stands between it and the tail.
        // That is how the heading cases show that textFormat and textStyle are absent.
        EXPECT_TRUE(block.ends_with(R"("version":1,)" + std::string(c.expectedTail))) << block;
    }
}

TEST(ChapterDocumentTest, ImportedDocumentsReadTheSameAndAreWrittenInTheEditorsOrder)
{
    // The keys come in another order than the writer uses, with "type" first and "children" last,
    // and the text differs in nothing else that matters.
    const std::string imported =
        R"({"root":{"type":"root","version":1,"direction":"ltr","format":"","indent":0,"children":[)"
        R"({"type":"paragraph","version":1,"direction":"ltr","format":"","indent":0,"textFormat":0,"textStyle":"","children":[)"
        R"({"type":"tab","version":1,"text":"\t","detail":2,"format":0,"mode":"normal","style":""},)"
        R"({"type":"text","version":1,"detail":0,"format":0,"mode":"normal","style":"","text":"Once."}]}]}})";
    const ChapterDocument document = parsed(imported);
    // The in-memory document has no place for key order, so writing it again must give the
    // editor's order. The root's own direction is kept apart from that of its paragraph.
    const ChapterDocument expected{
        .blocks = {Block{.children = {TabLeaf{}, TextLeaf{.text = "Once."}},
                         .direction = Direction::Ltr}},
        .direction = Direction::Ltr};
    EXPECT_EQ(document, expected);
    EXPECT_EQ(
        serializeChapterDocument(document),
        R"({"root":{"children":[{"children":[)"
        R"({"detail":2,"format":0,"mode":"normal","style":"","text":"\t","type":"tab","version":1},)"
        R"({"detail":0,"format":0,"mode":"normal","style":"","text":"Once.","type":"text","version":1}],)"
        R"("direction":"ltr","format":"","indent":0,"type":"paragraph","version":1,"textFormat":0,"textStyle":""}],)"
        R"("direction":"ltr","format":"","indent":0,"type":"root","version":1}})");
}

TEST(ChapterDocumentTest, MissingKeysUnknownKeysAndNamedBitsReadAsTheirValues)
{
    // Values that cannot be used fall back to the default instead of failing: the number 2 as a
    // block's alignment, the indent -3, the mode "odd" and the direction "upwards". Formats and
    // details given by name become their bits, so "italic" reads as kItalic, while "nonsense"
    // leaves no bit set.
    const ChapterDocument document = parsed(rootWith(
        R"({"type":"paragraph","extra":[1],"format":2,"indent":-3,"children":[)"
        R"({"type":"text","text":"a","format":"italic","detail":"directionless","mode":"segmented","version":7},)"
        R"({"type":"text","text":"b","format":"nonsense","mode":"odd"},)"
        R"({"type":"tab","text":"\t","detail":"unmergeable","format":"bold"},{"type":"linebreak"}]},)"
        R"({"type":"heading","tag":"h4","format":"sideways","direction":"upwards"})"));
    const ChapterDocument expected{
        .blocks = {
            Block{.children = {TextLeaf{.text = "a",
                                        .format = kItalic,
                                        .detail = kDirectionless,
                                        .mode = TextMode::Segmented},
                               TextLeaf{.text = "b"}, TabLeaf{.format = kBold}, LineBreakLeaf{}}},
            Block{.kind = BlockKind::Heading, .tag = "h4"}}};
    EXPECT_EQ(document, expected);
    // In plain text a tab leaf gives "\t" and a line break "\n", so the four leaves become
    // "ab\t\n".
    EXPECT_EQ(blockPlainText(document.blocks[0]), "ab\t\n");
    // Unknown keys are dropped on reading, so reading and writing a document loses them.
    EXPECT_EQ(serializeChapterDocument(document).find("extra"), std::string::npos);
}

TEST(ChapterDocumentTest, ATabWithOtherTextReadsAsOneTabAndIsLogged)
{
    // Keeps up to eight messages in memory, more than the single one expected, so an extra message
    // would show in the count below.
    auto ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    auto logger = host::moduleLogger("fenn_document");
    // This changes the sinks of the logger the parser reports to. The sink must be on the list
    // before parsing starts and come off again afterwards, or it would go on collecting messages
    // from later tests.
    logger->sinks().push_back(ring);
    const ChapterDocument document = parsed(
        rootWith(R"({"type":"paragraph","children":[{"type":"tab","text":"  ","detail":2}]})"));
    logger->sinks().pop_back();
    EXPECT_EQ(document.blocks.at(0).children, std::vector<Leaf>{TabLeaf{}});
    const auto lines = ring->last_formatted();
    // ASSERT stops the test here, since lines[0] must not be read from an empty list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[warning]"), std::string::npos) << lines[0];
}

TEST(ChapterDocumentTest, ValuesThatAreNoDocumentReadAsAChapterWithoutText)
{
    // Each text is valid JSON. An empty object belongs to this group, but an object that has
    // members and no "root" is an error, as the next test shows.
    for (const char* text : {"null", "{}", "5", "\"words\"", "[1]"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parsed(text), emptyChapterDocument());
    }
    // An empty chapter is one empty paragraph, not an empty list of blocks. The reader refuses a
    // root without children, so the written form has to contain a block to be readable again.
    EXPECT_EQ(
        serializeChapterDocument(emptyChapterDocument()),
        R"({"root":{"children":[{"children":[],"direction":null,"format":"","indent":0,"type":"paragraph",)"
        R"("version":1,"textFormat":0,"textStyle":""}],"direction":null,"format":"","indent":0,"type":"root","version":1}})");
}

TEST(ChapterDocumentTest, UnreadableDocumentsFailWithTheirCause)
{
    struct Case
    {
        const char* name;
        std::string text;
        // Only a part of the message, so the wording around it may change.
        const char* error;
    };
    // A tab's text may be wrong and is repaired, but its detail and mode may not. A missing detail
    // reads as 0, so "tab without detail" fails with "detail 0". A root with an empty list fails
    // with the same words as a root with no list at all.
    const Case cases[] = {
        {"not JSON", "{\"root\":", "parse error"},
        {"number beyond the range of a double", R"({"root":1e999999})", "number overflow"},
        {"object without root", R"({"other":1})", "without a root"},
        {"root of another type", R"({"root":{"type":"paragraph","children":[]}})",
         "root of a chapter document is a paragraph"},
        {"root without children", R"({"root":{"type":"root"}})", "root without children"},
        {"root with empty children", R"({"root":{"type":"root","children":[]}})",
         "root without children"},
        {"unknown node type", rootWith(R"({"type":"quote"})"),
         "unknown chapter document node type 'quote'"},
        {"node without type", rootWith(R"({"children":[]})"), "without a type"},
        {"leaf directly in the root", rootWith(R"({"type":"text","text":"a"})"),
         "text node cannot sit directly inside the root"},
        {"block inside a block",
         rootWith(R"({"type":"paragraph","children":[{"type":"paragraph"}]})"),
         "paragraph node cannot sit inside a block"},
        {"children not a list", rootWith(R"({"type":"paragraph","children":{}})"), "not a list"},
        {"heading without tag", rootWith(R"({"type":"heading"})"), "heading node without a tag"},
        {"text without text", rootWith(R"({"type":"paragraph","children":[{"type":"text"}]})"),
         "text node without text"},
        {"tab without detail",
         rootWith(R"({"type":"paragraph","children":[{"type":"tab","text":"\t"}]})"),
         "tab node with detail 0"},
        {"tab in token mode",
         rootWith(
             R"({"type":"paragraph","children":[{"type":"tab","text":"\t","detail":2,"mode":"token"}]})"),
         "tab node with mode 'token'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = parseChapterDocument(c.text);
        // error() may only be called on a result without a value, so the test must stop here if
        // parsing succeeded.
        ASSERT_FALSE(document.has_value());
        EXPECT_NE(document.error().message.find(c.error), std::string::npos)
            << document.error().message;
    }
}

TEST(ChapterDocumentTest, AlignmentNamesAndFormatBitsMapBothWays)
{
    // Going from name to value and back over the whole table catches a name and an enumerator that
    // have slipped out of step.
    for (std::size_t i = 0; i < kAlignmentNames.size(); ++i)
        EXPECT_EQ(alignmentName(alignmentFromName(kAlignmentNames[i])), kAlignmentNames[i]);
    // An unknown alignment turns into None and cannot be told from a real None. An unknown format
    // name gives nullopt instead, and names are matched by case, so "BOLD" is unknown.
    EXPECT_EQ(alignmentFromName("middle"), Alignment::None);
    EXPECT_EQ(textFormatBit("bold"), kBold);
    EXPECT_EQ(textFormatBit("capitalize"), kCapitalize);
    EXPECT_EQ(textFormatBit("BOLD"), std::nullopt);
}

} // namespace
} // namespace fenn::document
