/*
 * Compares the manuscript's WordprocessingML with expected text, built from small fragments that
 * match the writer's output byte for byte, including attribute and element order. The string
 * helpers compose paragraphs and runs, and bodyOf cuts the same stretch out of a real document for
 * comparison. Some tests look at the document XML alone; the others build the whole package,
 * unpack it and check its parts, their order and the references between them.
 */
#include "chapter_fixture.h"
#include "publishing/export/docx_document.h"
#include "publishing/export/docx_writer.h"
#include "zip_contents.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

// The odd second and the milliseconds are deliberate test values: the core properties must keep
// 53.589, while ZIP entry times have to come down to an even second.
const ExportTime kExportTime = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} +
                               std::chrono::hours{9} + std::chrono::minutes{26} +
                               std::chrono::seconds{53} + std::chrono::milliseconds{589};

// With the auto rule, line spacing counts in 240ths of a line, so 480 is double spacing.
const std::string kSpacing =
    R"(<w:spacing w:after="0" w:before="0" w:line="480" w:lineRule="auto"/>)";
const std::string kFonts =
    R"(<w:rFonts w:ascii="Times New Roman" w:cs="Times New Roman" w:eastAsia="Times New Roman" w:hAnsi="Times New Roman"/>)";
// Sizes are in half-points, so 24 is 12 pt; the second element sets the same size for complex
// scripts.
const std::string kSize = R"(<w:sz w:val="24"/><w:szCs w:val="24"/>)";
const std::string kEmpty = "<w:p><w:pPr>" + kSpacing + "</w:pPr></w:p>";
// Leaves the paragraph open, as kIndented does: the caller adds its runs and the closing tag.
// kEmpty is already closed.
const std::string kCentred = "<w:p><w:pPr>" + kSpacing + R"(<w:jc w:val="center"/></w:pPr>)";
// The indent is in twips, 1440 to the inch, so 720 is half an inch.
const std::string kIndented =
    "<w:p><w:pPr>" + kSpacing + R"(<w:ind w:firstLine="720"/><w:jc w:val="left"/></w:pPr>)";
// Body text without bold or italic states both as off instead of leaving them out, so comparisons
// need these elements on plain runs too.
const std::string kOff =
    R"(<w:b w:val="false"/><w:bCs w:val="false"/><w:i w:val="false"/><w:iCs w:val="false"/>)";

// The properties go between the fonts and the size, where the writer puts them. The text must be
// passed already escaped, since it is inserted as it is.
std::string run(const std::string& properties, const std::string& text)
{
    return "<w:r><w:rPr>" + kFonts + properties + kSize + R"(</w:rPr><w:t xml:space="preserve">)" +
           text + "</w:t></w:r>";
}

// The paragraphs of the body, without the section properties.
std::string bodyOf(const std::string& xml)
{
    const auto start = xml.find("<w:body>");
    const auto end = xml.find("<w:sectPr>");
    EXPECT_NE(start, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    // The 8 is the length of "<w:body>", taken off once to start after the tag and once to shorten
    // the count. The cut ends at the first section properties, so it suits documents with a single
    // section.
    return xml.substr(start + 8, end - start - 8);
}

// Two empty lines, the bold title and the plain author line, both centred. Like run, it expects
// escaped text.
std::string titlePage(const std::string& title, const std::string& author)
{
    return kEmpty + kEmpty + kCentred + run("<w:b/><w:bCs/>", title) + "</w:p>" + kCentred +
           run("", author) + "</w:p>";
}

// A chapter's name opens its page in the "Heading 1" style, which only marks it as a heading:
// its look is the paragraph's and the run's own formatting, as before the style was given.
std::string chapterOpening(const std::string& name)
{
    // The page break sits in a run of its own inside the heading paragraph, so the chapter starts
    // a new page without an extra paragraph before it. An empty line follows the name.
    return R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/>)" + kSpacing +
           R"(<w:jc w:val="center"/></w:pPr><w:r><w:br w:type="page"/></w:r>)" +
           run("<w:b/><w:bCs/>", name) + "</w:p>" + kEmpty;
}

TEST(DocxWriterTest, BodyHoldsTheTitlePageAndEachChapterOnItsOwnPage)
{
    ExportMetadata metadata;
    metadata.author = "Ann & Bo";
    // One chapter gathers the cases that are mapped, dropped or ignored, in the order of the
    // expected text below: leaves, alignments, an empty paragraph, a heading, an unsupported block
    // and an unsupported leaf. The second chapter has no document.
    const std::vector<store::ChapterRecord> chapters{
        {"One <1>", "one",
         chapterDocument(
             {paragraph({tabLeaf(), textLeaf("Plain \"quoted\" 'text'\twith tab"), lineBreak(),
                         textLeaf("bold", 1), textLeaf("italic", 2), textLeaf("both", 3),
                         textLeaf("struck and underlined", 4 | 8)}),
              sceneBreak(), paragraph({textLeaf("numeric centre")}, 2),
              paragraph({textLeaf("right")}, "right"), paragraph({}, "justify"),
              heading({textLeaf("Part", 1), textLeaf(" two")}, "h2"),
              Node{{"type", "quote"}, {"children", Node::array({textLeaf("dropped")})}},
              paragraph({Node{{"type", "image"}}, textLeaf("kept")})})},
        {"Never saved", "never", "null"},
    };
    const std::string xml = manuscriptDocumentXml("My \"Book\"", metadata, bookChapters(chapters));

    // The leading tab leaf leaves no run, while the tab inside the text stays. A line break is a
    // run without the bold and italic switches, and format bits 4 and 8 change nothing. Alignment
    // 2 centres just as "center" does, but "right" and "justify" fall back to the indented
    // paragraph. A heading has neither indent nor alignment, the quote disappears with its text,
    // and the image is dropped from a paragraph that keeps its other leaf. The unsaved chapter
    // still gets its opening page.
    const std::string expected =
        titlePage("My &quot;Book&quot;", "Ann &amp; Bo") + chapterOpening("One &lt;1&gt;") +
        kIndented + run(kOff, "Plain &quot;quoted&quot; &apos;text&apos;\twith tab") +
        "<w:r><w:rPr>" + kFonts + kSize + "</w:rPr><w:br/></w:r>" +
        run(R"(<w:b/><w:bCs/><w:i w:val="false"/><w:iCs w:val="false"/>)", "bold") +
        run(R"(<w:b w:val="false"/><w:bCs w:val="false"/><w:i/><w:iCs/>)", "italic") +
        run("<w:b/><w:bCs/><w:i/><w:iCs/>", "both") + run(kOff, "struck and underlined") +
        "</w:p>" + kCentred + run(kOff, "* * *") + "</w:p>" + kCentred +
        run(kOff, "numeric centre") + "</w:p>" + kIndented + run(kOff, "right") + "</w:p>" +
        kIndented + "</w:p>" + "<w:p><w:pPr>" + kSpacing + "</w:pPr>" +
        run("<w:b/><w:bCs/><w:i w:val=\"false\"/><w:iCs w:val=\"false\"/>", "Part") +
        run(kOff, " two") + "</w:p>" + kIndented + run(kOff, "kept") + "</w:p>" +
        chapterOpening("Never saved");
    EXPECT_EQ(bodyOf(xml), expected);
    // Without a paper setting the page is A4, 11906 x 16838 twips, with margins of 1440 twips or
    // one inch. There is no header reference here, unlike in the submission test.
    EXPECT_TRUE(xml.ends_with(
        R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838" w:orient="portrait"/>)"
        R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>)"
        R"(<w:pgNumType/><w:docGrid w:linePitch="360"/></w:sectPr></w:body></w:document>)"));
}

TEST(DocxWriterTest, TitlePageNamesTheAuthorOrUnknown)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> author;
        const char* shown;
    };
    // An author set to the empty string is shown as an empty line; only an unset one becomes
    // "Unknown".
    const Case cases[] = {{"absent author", std::nullopt, "Unknown"},
                          {"empty author", "", ""},
                          {"author", "Zoë", "Zoë"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportMetadata metadata;
        metadata.author = c.author;
        // With no chapters the body is the title page and nothing more, so the whole of it can be
        // compared.
        EXPECT_EQ(bodyOf(manuscriptDocumentXml("T", metadata, {})), titlePage("T", c.shown));
    }
}

TEST(DocxWriterTest, PackageHoldsEveryPartInOrderWithTheExportTime)
{
    const std::vector<store::ChapterRecord> chapters{
        {"One", "one", chapterDocument({paragraph({textLeaf("Hi")})})}};
    const auto docx =
        buildManuscriptDocx("Book", ExportMetadata{}, bookChapters(chapters), kExportTime);
    ASSERT_TRUE(docx.has_value()) << docx.error().message;
    const auto entries = zipEntries(*docx);
    // Folders are entries of their own, listed before the first file inside them, and the order is
    // part of what is checked. No header part is listed, because the metadata does not ask for a
    // running header.
    const std::vector<std::string> expectedNames{"word/",
                                                 "word/_rels/",
                                                 "word/_rels/document.xml.rels",
                                                 "word/document.xml",
                                                 "word/styles.xml",
                                                 "docProps/",
                                                 "docProps/core.xml",
                                                 "word/numbering.xml",
                                                 "_rels/",
                                                 "_rels/.rels",
                                                 "[Content_Types].xml",
                                                 "docProps/custom.xml",
                                                 "docProps/app.xml",
                                                 "word/footnotes.xml",
                                                 "word/_rels/footnotes.xml.rels",
                                                 "word/endnotes.xml",
                                                 "word/_rels/endnotes.xml.rels",
                                                 "word/settings.xml",
                                                 "word/comments.xml",
                                                 "word/_rels/comments.xml.rels",
                                                 "word/fontTable.xml",
                                                 "word/_rels/fontTable.xml.rels"};
    EXPECT_EQ(zipNames(entries), expectedNames);

    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    const std::string standaloneDeclaration =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    for (const ZipEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        // Integer division rounds down to an even second: the export time's second 53 is expected
        // as 52, and its milliseconds are lost.
        EXPECT_EQ(entry.modified,
                  std::chrono::system_clock::to_time_t(kExportTime) / 2 * 2); // DOS time: 2 s steps
        const bool folder = entry.name.ends_with("/");
        // Folder entries are stored and the files are compressed.
        EXPECT_EQ(entry.stored, folder);
        if (folder)
            continue;
        // The relationship parts, the content types and the endnotes open with the short
        // declaration; the remaining parts add standalone="yes". A new part has to follow one of
        // these two forms or be named here.
        const bool standalone = !entry.name.ends_with(".rels") &&
                                entry.name != "[Content_Types].xml" &&
                                entry.name != "word/endnotes.xml";
        const std::string& opening = standalone ? standaloneDeclaration : declaration;
        EXPECT_EQ(entry.bytes.substr(0, opening.size()), opening);
        EXPECT_EQ(entry.bytes.find('\n'), std::string::npos);
        // Parsing checks that the part is well-formed XML, which comparing its first bytes cannot
        // show.
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_buffer(entry.bytes.data(), entry.bytes.size(),
                                    pugi::parse_default | pugi::parse_declaration));
    }
    EXPECT_EQ(bodyOf(zipEntry(entries, "word/document.xml")),
              titlePage("Book", "Unknown") + chapterOpening("One") + kIndented + run(kOff, "Hi") +
                  "</w:p>");
    // With no author set, the title page says "Unknown" but the core properties say "Un-named".
    // The times here keep their milliseconds, unlike the ZIP entries above.
    const std::string core = zipEntry(entries, "docProps/core.xml");
    EXPECT_NE(
        core.find(
            "<dc:creator>Un-named</dc:creator><cp:lastModifiedBy>Un-named</cp:lastModifiedBy>"
            "<cp:revision>1</cp:revision>"
            R"(<dcterms:created xsi:type="dcterms:W3CDTF">2026-03-14T09:26:53.589Z</dcterms:created>)"
            R"(<dcterms:modified xsi:type="dcterms:W3CDTF">2026-03-14T09:26:53.589Z</dcterms:modified>)"
            "</cp:coreProperties>"),
        std::string::npos)
        << core;
}

TEST(DocxWriterTest, SubmissionSettingsSetPaperFontTitlePageHeaderAndSceneBreaks)
{
    const std::vector<store::ChapterRecord> chapters{
        {"One", "one",
         chapterDocument({paragraph({textLeaf("Four words of text.")}), sceneBreak(),
                          paragraph({textLeaf("Bold", 1)})})}};
    const auto docx = buildManuscriptDocx("The Harbour", submissionMetadata(),
                                          bookChapters(chapters), kExportTime);
    ASSERT_TRUE(docx.has_value()) << docx.error().message;
    const auto entries = zipEntries(*docx);
    // The header part is appended after the usual ones, and its presence is required before its
    // content is read below.
    ASSERT_EQ(zipNames(entries).back(), "word/header1.xml");
    const std::string xml = zipEntry(entries, "word/document.xml");

    const std::string courier =
        R"(<w:rFonts w:ascii="Courier New" w:cs="Courier New" w:eastAsia="Courier New" w:hAnsi="Courier New"/>)";
    // The counterpart of run for Courier New: the same element order and size with another font.
    const auto courierRun = [&](const std::string& properties, const std::string& text) {
        return "<w:r><w:rPr>" + courier + properties + kSize +
               R"(</w:rPr><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
    };
    // At 240 the line spacing is single, used for the contact block and the header, while the
    // title and the body stay at 480.
    const std::string single =
        R"(<w:spacing w:after="0" w:before="0" w:line="240" w:lineRule="auto"/>)";
    // Letter's text is 12240 - 2 x 1440 twips wide; its title sits near half of 15840 - 2880.
    const std::string expectedTitlePage =
        R"(<w:p><w:pPr><w:tabs><w:tab w:val="right" w:pos="9360"/></w:tabs>)" + single +
        "</w:pPr>" + courierRun("", "Ann O&apos;Hara") + "<w:r><w:rPr>" + courier + kSize +
        "</w:rPr><w:tab/></w:r>" + courierRun("", "about 100 words") + "</w:p><w:p><w:pPr>" +
        single + "</w:pPr>" + courierRun("", "1 Quay &amp; Dock") + "</w:p>" +
        R"(<w:p><w:pPr><w:spacing w:after="0" w:before="5448" w:line="480" w:lineRule="auto"/><w:jc w:val="center"/></w:pPr>)" +
        courierRun("<w:b/><w:bCs/>", "The Harbour") + "</w:p>" + kCentred +
        courierRun("", "Ann O&apos;Hara") + "</w:p>";
    const std::string body = bodyOf(xml);
    // Only the opening stretch is compared, as the chapter follows it in the same body.
    EXPECT_EQ(body.substr(0, expectedTitlePage.size()), expectedTitlePage);
    // The chapter stores its scene break as "* * *"; the metadata's "#" takes its place and
    // remains centred.
    EXPECT_NE(body.find(kCentred + courierRun(kOff, "#") + "</w:p>"), std::string::npos) << body;
    EXPECT_NE(body.find(courierRun(R"(<w:b/><w:bCs/><w:i w:val="false"/><w:iCs w:val="false"/>)",
                                   "Bold")),
              std::string::npos);
    // A single run left in the default font would show up here, whichever helper wrote it.
    EXPECT_EQ(body.find("Times New Roman"), std::string::npos);
    // The titlePg element gives the first page a header of its own, and since none is referenced
    // for it, the title page stays bare. The default header, rId8, serves the other pages. Letter
    // paper is 12240 x 15840 twips, or 8.5 x 11 inches.
    EXPECT_TRUE(xml.ends_with(
        R"(<w:sectPr><w:headerReference w:type="default" r:id="rId8"/>)"
        R"(<w:pgSz w:w="12240" w:h="15840" w:orient="portrait"/>)"
        R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>)"
        R"(<w:pgNumType/><w:titlePg/><w:docGrid w:linePitch="360"/></w:sectPr></w:body></w:document>)"));

    // The surname is the last word of "Ann O'Hara", and the title is in capitals. The page number
    // is a field that the reading program works out; the "1" inside it is the text held until
    // then.
    EXPECT_EQ(zipEntry(entries, "word/header1.xml"),
              R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
              R"(<w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
              "<w:p><w:pPr>" +
                  single + R"(<w:jc w:val="right"/></w:pPr>)" +
                  courierRun("", "O&apos;Hara / THE HARBOUR / ") +
                  R"(<w:fldSimple w:instr=" PAGE ">)" + courierRun("", "1") +
                  "</w:fldSimple></w:p></w:hdr>");
    // The id must be the rId8 used by the section's header reference, or the document would point
    // to no header.
    EXPECT_NE(
        zipEntry(entries, "word/_rels/document.xml.rels")
            .find(
                R"(<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/></Relationships>)"),
        std::string::npos);
    // The package must also declare the part's content type; a relationship alone does not tell a
    // reader what the part is.
    EXPECT_NE(
        zipEntry(entries, "[Content_Types].xml")
            .find(
                R"(<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/></Types>)"),
        std::string::npos);
}

TEST(DocxWriterTest, StylesAndNumberingHoldTheirDefinitionsInOrder)
{
    // The styles and numbering do not depend on the chapters, so an empty book is enough.
    const auto docx = buildManuscriptDocx("Book", ExportMetadata{}, {}, kExportTime);
    ASSERT_TRUE(docx.has_value()) << docx.error().message;
    const auto entries = zipEntries(*docx);

    pugi::xml_document styles;
    const std::string stylesXml = zipEntry(entries, "word/styles.xml");
    ASSERT_TRUE(styles.load_buffer(stylesXml.data(), stylesXml.size()));
    // Collects the style ids in document order, so a style that is missing, added or moved fails
    // the comparison.
    std::vector<std::string> ids;
    for (const auto& style : styles.child("w:styles").children("w:style"))
        ids.push_back(style.attribute("w:styleId").value());
    EXPECT_EQ(ids, (std::vector<std::string>{
                       "Normal", "DefaultParagraphFont", "Title", "Heading1", "Heading2",
                       "Heading3", "Heading4", "Heading5", "Heading6", "Strong", "ListParagraph",
                       "Hyperlink", "FootnoteReference", "FootnoteText", "FootnoteTextChar",
                       "EndnoteReference", "EndnoteText", "EndnoteTextChar"}));
    // The styles the others are based on are defined, as readers of the format need them; the
    // chapters' heading style marks the outline level and adds no look of its own.
    EXPECT_NE(stylesXml.find(R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal">)"
                             R"(<w:name w:val="Normal"/><w:qFormat/></w:style>)"
                             R"(<w:style w:type="character" w:default="1" )"
                             R"(w:styleId="DefaultParagraphFont"><w:name w:val="Default Paragraph )"
                             R"(Font"/><w:uiPriority w:val="1"/><w:semiHidden/><w:unhideWhenUsed/>)"
                             R"(</w:style>)"),
              std::string::npos)
        << stylesXml;
    // Outline level 0 is the topmost, which lets programs list the chapters. There are no run
    // properties, so the look comes from the paragraph and its runs, as chapterOpening expects.
    EXPECT_NE(stylesXml.find(R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name )"
                             R"(w:val="Heading 1"/><w:basedOn w:val="Normal"/><w:next )"
                             R"(w:val="Normal"/><w:qFormat/><w:pPr><w:outlineLvl w:val="0"/>)"
                             R"(</w:pPr></w:style>)"),
              std::string::npos)
        << stylesXml;
    // The style is linked to its character counterpart, FootnoteTextChar, which therefore has to
    // stay among the ids above. Its size of 20 half-points is 10 pt.
    EXPECT_NE(
        stylesXml.find(
            R"(<w:style w:type="paragraph" w:styleId="FootnoteText"><w:name w:val="footnote text"/>)"
            R"(<w:basedOn w:val="Normal"/><w:link w:val="FootnoteTextChar"/><w:uiPriority w:val="99"/>)"
            R"(<w:semiHidden/><w:unhideWhenUsed/><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/>)"
            R"(</w:pPr><w:rPr><w:sz w:val="20"/><w:szCs w:val="20"/></w:rPr></w:style>)"),
        std::string::npos);
    EXPECT_NE(
        stylesXml.find(
            R"(<w:style w:type="character" w:styleId="Hyperlink"><w:name w:val="Hyperlink"/>)"
            R"(<w:basedOn w:val="DefaultParagraphFont"/><w:uiPriority w:val="99"/><w:unhideWhenUsed/>)"
            R"(<w:rPr><w:color w:val="0563C1"/><w:u w:val="single"/></w:rPr></w:style>)"),
        std::string::npos);

    // The two notes are the separator lines drawn between text and notes rather than notes of the
    // book, with the ids -1 and 0. The declaration lacks the standalone attribute here, while the
    // footnotes checked next carry it.
    EXPECT_EQ(
        zipEntry(entries, "word/endnotes.xml"),
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<w:endnotes xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:endnote w:type="separator" w:id="-1"><w:p><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr>)"
        R"(<w:r><w:rPr><w:rStyle w:val="EndnoteReference"/></w:rPr><w:endnoteRef/></w:r><w:r><w:separator/></w:r></w:p></w:endnote>)"
        R"(<w:endnote w:type="continuationSeparator" w:id="0"><w:p><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr>)"
        R"(<w:r><w:rPr><w:rStyle w:val="EndnoteReference"/></w:rPr><w:endnoteRef/></w:r><w:r><w:continuationSeparator/></w:r></w:p></w:endnote>)"
        R"(</w:endnotes>)");
    EXPECT_TRUE(zipEntry(entries, "word/footnotes.xml")
                    .starts_with(
                        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:footnotes )"));

    pugi::xml_document numbering;
    const std::string numberingXml = zipEntry(entries, "word/numbering.xml");
    ASSERT_TRUE(numbering.load_buffer(numberingXml.data(), numberingXml.size()));
    // The bullets of the levels are joined into one string, so a single comparison covers both
    // their characters and their order.
    std::string bullets;
    std::vector<std::string> indents;
    for (const auto& level :
         numbering.child("w:numbering").child("w:abstractNum").children("w:lvl")) {
        bullets += level.child("w:lvlText").attribute("w:val").value();
        indents.push_back(level.child("w:pPr").child("w:ind").attribute("w:left").value());
        // The hanging indent is the same 360 twips at every level; it pulls the bullet a quarter
        // of an inch to the left of the text.
        EXPECT_STREQ(level.child("w:pPr").child("w:ind").attribute("w:hanging").value(), "360");
    }
    // The three bullets repeat for the first six levels, and the last three levels use the filled
    // circle.
    EXPECT_EQ(bullets, "●○■●○■●●●");
    // The left indent grows by 720 twips a level, from 720 at the first to 9 x 720 = 6480 at the
    // ninth.
    EXPECT_EQ(indents, (std::vector<std::string>{"720", "1440", "2160", "2880", "3600", "4320",
                                                 "5040", "5760", "6480"}));
    // Reads the first list instance, whose override makes its numbering start at 1. A missing
    // element on the way gives an empty string, which fails the comparison instead of crashing.
    EXPECT_STREQ(numbering.child("w:numbering")
                     .child("w:num")
                     .child("w:lvlOverride")
                     .child("w:startOverride")
                     .attribute("w:val")
                     .value(),
                 "1");
}

} // namespace
} // namespace fenn::publishing
