/*
 * Checks how a chapter is turned into a live QTextDocument and back. The round-trip test passes
 * each chapter through showChapter and readChapter and compares the result with the input, or with
 * a stated normal form where the editor tidies the leaves. The other tests look at the live
 * document itself: which characters the leaves become, and in which direction a block is laid out.
 * Every case uses a new QTextDocument, so nothing carries over from one row to the next.
 */
#include "document/chapter_document_json.h"
#include "editor/document_mapping.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

// The document lives only for this call, so what comes back can come only from what showChapter
// put into it.
ChapterDocument throughEditor(const ChapterDocument& chapter)
{
    QTextDocument document;
    showChapter(chapter, document, SurfaceMetrics{});
    return readChapter(document);
}

ChapterDocument stored(std::string_view text)
{
    auto document = parseChapterDocument(text);
    // A failed parse marks the test as failed but does not stop it. The caller then gets an empty
    // chapter to go on with.
    EXPECT_TRUE(document.has_value()) << document.error().message;
    return document.value_or(ChapterDocument{});
}

// Fields not named here keep their defaults, so a test row states only what differs from a plain
// paragraph.
Block paragraph(std::vector<Leaf> leaves)
{
    return Block{.children = std::move(leaves)};
}

struct RoundTrip
{
    const char* name;
    ChapterDocument input;
    // Left empty when the input itself must come back unchanged.
    std::optional<ChapterDocument> normalised; // what comes back when the editor normalises
};

TEST(DocumentMappingTest, DocumentsComeBackUnchangedThroughTheLiveDocument)
{
    // This leaf and the next are each used twice in a row below. Equal neighbours in normal mode
    // are merged, so these pairs show that token mode and the unmergeable detail keep leaves
    // apart.
    const TextLeaf token{.text = "Ann", .mode = TextMode::Token};
    const TextLeaf unmergeable{.text = "x", .detail = kUnmergeable};
    // Most rows expect their input back exactly. Tabs and line ends held inside a text leaf must
    // return as characters of that leaf, not as tab or line break leaves. In the merging row "It "
    // and "was" become "It was", the empty bold leaf disappears, and " late" and "." become one
    // bold " late.". In the last row the number 2 as format and the key "extra" leave no trace, so
    // a default block comes back.
    const std::vector<RoundTrip> cases = {
        {"one empty paragraph", emptyChapterDocument(), {}},
        {"empty paragraph remembers its typing format and style",
         {.blocks = {Block{.textFormat = kBold | kItalic, .textStyle = "color: red;"}}},
         {}},
        {"bold italic and every format bit",
         {.blocks = {paragraph({TextLeaf{.text = "Both", .format = kBold | kItalic},
                                TextLeaf{.text = " all", .format = 2047},
                                TextLeaf{.text = " plain"}})}},
         {}},
        {"tabs with formats and line breaks",
         {.blocks = {paragraph({TabLeaf{.format = kBold, .style = "color: blue;"},
                                TextLeaf{.text = "Once"}, LineBreakLeaf{}, LineBreakLeaf{},
                                TabLeaf{}, LineBreakLeaf{}})}},
         {}},
        {"block made of a line break only",
         {.blocks = {paragraph({LineBreakLeaf{}}), paragraph({})}},
         {}},
        {"text holding tab, line ends and separators as characters",
         {.blocks = {paragraph(
              {TextLeaf{.text = "a\tb\nc\r\nd\re\u2028f\u2029g\uFDD0h", .format = kItalic}})}},
         {}},
        {"headings of every level, empty ones with their typing format",
         {.blocks = {Block{.kind = BlockKind::Heading,
                           .children = {TextLeaf{.text = "Part One"}},
                           .tag = "h2"},
                     Block{.kind = BlockKind::Heading,
                           .textFormat = kItalic,
                           .textStyle = "x: y;",
                           .tag = "h1"},
                     Block{.kind = BlockKind::Heading,
                           .children = {TextLeaf{.text = "Small"}},
                           .tag = "h6"}}},
         {}},
        {"alignments, indents and directions",
         {.blocks = {Block{.alignment = Alignment::Left}, Block{.alignment = Alignment::Center},
                     Block{.alignment = Alignment::Right}, Block{.alignment = Alignment::Justify},
                     Block{.direction = Direction::Rtl, .alignment = Alignment::Start, .indent = 3},
                     Block{.direction = Direction::Ltr, .alignment = Alignment::End, .indent = 1}},
          .direction = Direction::Ltr,
          .alignment = Alignment::Right,
          .indent = 2},
         {}},
        {"details, modes and styles; unmergeable neighbours stay apart",
         {.blocks = {paragraph({TextLeaf{.text = "dir", .detail = kDirectionless}, token, token,
                                TextLeaf{.text = "seg", .mode = TextMode::Segmented}, unmergeable,
                                unmergeable, TextLeaf{.text = "styled", .style = "color: red;"}})}},
         {}},
        {"scripts beyond the basic plane and combining marks",
         {.blocks = {paragraph({TextLeaf{.text = "né 😀 ẞ Ωμέγα 漢字"}})}},
         {}},
        {"an EPUB import document",
         stored(
             R"({"root":{"type":"root","version":1,"direction":"ltr","format":"","indent":0,"children":[)"
             R"({"type":"paragraph","version":1,"direction":"ltr","format":"","indent":0,"textFormat":0,)"
             R"("textStyle":"","children":[{"type":"tab","version":1,"detail":2,"format":0,"mode":"normal",)"
             R"("style":"","text":"\t"},{"type":"text","version":1,"detail":0,"format":0,"mode":"normal",)"
             R"("style":"","text":"It began."}]}]}})"),
         {}},
        {"empty text leaves are dropped and equal neighbours merged",
         {.blocks = {paragraph({TextLeaf{.text = ""}, TextLeaf{.text = "It "},
                                TextLeaf{.text = "was"}, TextLeaf{.text = "", .format = kBold},
                                TextLeaf{.text = " late", .format = kBold},
                                TextLeaf{.text = ".", .format = kBold}})}},
         ChapterDocument{.blocks = {paragraph({TextLeaf{.text = "It was"},
                                               TextLeaf{.text = " late.", .format = kBold}})}}},
        {"numeric alignment and unknown keys read as nothing",
         stored(R"({"root":{"children":[{"children":[],"format":2,"type":"paragraph","extra":7}],)"
                R"("type":"root","version":9}})"),
         ChapterDocument{.blocks = {Block{}}}},
    };
    for (const RoundTrip& row : cases) {
        SCOPED_TRACE(row.name);
        // Without a normal form the row is compared with its own input.
        EXPECT_EQ(throughEditor(row.input), row.normalised.value_or(row.input));
    }
}

TEST(DocumentMappingTest, LeavesBecomeCharactersOfTheLiveText)
{
    QTextDocument document;
    showChapter({.blocks = {paragraph({TabLeaf{}, TextLeaf{.text = "a\nb"}, LineBreakLeaf{}}),
                            Block{.kind = BlockKind::Heading, .tag = "h2"}}},
                document, SurfaceMetrics{});
    ASSERT_EQ(document.blockCount(), 2);
    // The tab leaf becomes a tab character. The newline inside the text and the line break leaf
    // both become U+2028, which breaks a line without starting a new block, so the chapter's two
    // blocks stay two.
    EXPECT_EQ(document.firstBlock().text(), QString::fromUtf16(u"\ta\u2028b\u2028"));
    // A heading without leaves still has a block of its own, with no text.
    EXPECT_EQ(document.lastBlock().text(), QString());
}

// A block is laid out in the direction it states, else in its chapter's, else in its text's (as
// imported paragraphs of a book that states none are).
TEST(DocumentMappingTest, BlocksAreLaidOutInTheDirectionStatedOrTheirTexts)
{
    struct Row
    {
        const char* name;
        Direction block;
        Direction chapter;
        const char* text;
        Qt::LayoutDirection shown;
    };
    // The first three rows state no direction, so the text decides. The Hebrew row begins with a
    // tab, a bracket and a digit, none of which is a strongly directed letter, and the first such
    // letter gives right to left. The next two rows let the chapter overrule the text, and the
    // last lets the block overrule both: left to right, in spite of a right-to-left chapter and
    // Hebrew text.
    const Row rows[] = {
        {"Hebrew text", Direction::Auto, Direction::Auto, "\t(1) שלום עולם", Qt::RightToLeft},
        {"Arabic text", Direction::Auto, Direction::Auto, "مرحبا", Qt::RightToLeft},
        {"English text", Direction::Auto, Direction::Auto, "Hello", Qt::LeftToRight},
        {"a right-to-left chapter", Direction::Auto, Direction::Rtl, "Hello", Qt::RightToLeft},
        {"a left-to-right chapter", Direction::Auto, Direction::Ltr, "שלום", Qt::LeftToRight},
        {"the block's own", Direction::Ltr, Direction::Rtl, "שלום", Qt::LeftToRight},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTextDocument document;
        // The row's two directions go to the block and to the chapter. Auto in both leaves the
        // choice to the text.
        showChapter(
            {.blocks = {Block{.children = {TextLeaf{.text = row.text}}, .direction = row.block}},
             .direction = row.chapter},
            document, SurfaceMetrics{});
        // Qt returns the resolved direction here, taken from the block's content when its format
        // sets none, so this is the direction used for layout.
        EXPECT_EQ(document.firstBlock().textDirection(), row.shown);
    }
}

} // namespace
} // namespace fenn::editor
