// The manuscript readers on files written by LibreOffice, pandoc and by hand, split by the rule
// each file calls for.

#include "epub_fixture.h"
#include "manuscript_fixture.h"
#include "publishing/formats/xml_reading.h"
#include "publishing/formats/zip_reader.h"
#include "publishing/import/docx_numbering.h"
#include "publishing/import/docx_reader.h"
#include "publishing/import/manuscript_import.h"
#include "publishing/import/markdown_reader.h"
#include "publishing/import/plain_text_reader.h"

#include <pugixml.hpp>

namespace fenn::publishing {
namespace {

using namespace fenn::test;
using Chapters = std::vector<std::string>;

// Takes a fixture through the whole path: format from the file name, reading, then splitting by
// the given rule or, without one, by the detected rule. A file that cannot be read gives an empty
// book, so the caller's comparisons fail instead of the test crashing.
ManuscriptBook readAndSplit(const std::string& name, std::optional<ChapterRule> rule = {})
{
    const auto format = manuscriptFormatOf(name);
    EXPECT_TRUE(format.has_value()) << name;
    auto manuscript = readManuscript(*format, manuscriptFile(name));
    EXPECT_TRUE(manuscript.has_value()) << manuscript.error().message;
    if (!manuscript)
        return {};
    return splitManuscript(*manuscript, rule.value_or(detectedChapterRule(*manuscript)));
}

// The words of a DOCX's paragraphs and notes, read straight from its XML text runs.
std::size_t docxWords(const std::string& docx)
{
    // Counts without the DOCX reader, so that a word the reader loses cannot go missing from both
    // sides of a comparison. Only the main text and the footnotes are counted. A part the package
    // does not have adds nothing, and callers add endnote words themselves.
    std::size_t words = 0;
    for (const char* part : {"word/document.xml", "word/footnotes.xml"}) {
        auto zip = ZipReader::open(docx);
        auto bytes = zip ? zip->read(part) : std::nullopt;
        if (!bytes || !*bytes)
            continue;
        pugi::xml_document xml;
        // By default pugixml drops text made up of white space alone. This flag keeps it where it
        // is an element's only child, as in a run holding a single space; without it the words on
        // either side would join into one.
        xml.load_string((*bytes)->c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        std::string text;
        walkBelow(xml, [&](pugi::xml_node node) {
            const std::string_view name = node.name();
            // Runs are joined with nothing between them because one word may be spread over
            // several. Only a paragraph, a line break or a tab puts a space in.
            if (name == "w:t")
                text += node.child_value();
            else if (name == "w:p" || name == "w:br" || name == "w:tab")
                text += ' ';
            // The walk goes into everything, so a text box that is stored in two forms is counted
            // twice.
            return Walk::Descend;
        });
        words += wordsIn(text);
    }
    return words;
}

TEST(ManuscriptReaders, DocxByLibreOfficeWithHeadingStylesAndAFootnote)
{
    // The footnote's number stays in the text as "dark.1", and the note itself becomes the
    // chapter's last paragraph, with its number in front. The lower heading "A Letter" opens no
    // chapter and stays a heading block.
    const ManuscriptBook book = readAndSplit("libreoffice-headings.docx");
    EXPECT_EQ(book.title, "The Ferry Keeper");
    EXPECT_EQ(chapterOutline(book),
              (Chapters{"Chapter One: The Crossing: p: The river ran <b>high</b> that spring, and "
                        "<i>nobody</i> crossed after dark.1 | p: Mara counted the coins "
                        "twice.<br>Then she counted them again. | *** | p: Morning came grey and "
                        "slow over the water. | h2: A Letter | p: The letter was short and "
                        "unsigned. | p: 1<tab>The old ferry ran until the bridge was built. |",
                        "Chapter Two: The Far Bank: p!: The far bank waited, quiet as a held "
                        "breath. | p: She tied the rope with <b><i>both</i></b> hands. |"}));
}

TEST(ManuscriptReaders, DocxByLibreOfficeSplitAtPageBreaks)
{
    // No heading styles: the chapters begin after page breaks with short centred bold lines; the
    // centred title before the first of them is a title page. A prose paragraph after a page
    // break and an empty paragraph holding only a page break change nothing.
    const ManuscriptBook book = readAndSplit("libreoffice-page-breaks.docx");
    EXPECT_EQ(book.title, "Salt and Cinder");
    // The chapter names come without their bold and are not repeated as a paragraph.
    EXPECT_EQ(chapterOutline(book),
              (Chapters{"The Lighthouse: p: Waves broke on the rocks below the <i>lamp room</i>. "
                        "| p: The keeper wrote in his log every night. |",
                        "Storm Season: p: Nobody expected the storm to last a week. | p: This "
                        "paragraph starts a page but it is an ordinary sentence of prose, far "
                        "longer than any heading would be. |"}));
}

// A right-to-left book as LibreOffice writes it: `w:bidi` on every paragraph, off on the one
// English paragraph, which the import keeps as they are stated.
TEST(ManuscriptReaders, DocxByLibreOfficeRightToLeftKeepsEachParagraphsDirection)
{
    using document::Direction;
    const ManuscriptBook book = readAndSplit("libreoffice-hebrew.docx");
    EXPECT_EQ(book.title, "המגדלור");
    EXPECT_EQ(chapterOutline(book),
              (Chapters{"פרק ראשון: הגלים: p: הגלים נשברו על הסלעים שמתחת למגדלור, והרוח "
                        "<b>לא</b> שככה כל הלילה. | p: השומר כתב ביומן שלו בכל ערב, שורה אחת או "
                        "שתיים. | p: בשנת 1911 הוא קרא את Moby Dick פעמיים. |",
                        "פרק שני: עונת הסערות: p: איש לא ציפה שהסערה תימשך שבוע שלם. | p: The "
                        "supply boat did not come. |"}));
    // Collects one list per chapter with one entry per block, because the outline does not show
    // direction.
    std::vector<std::vector<Direction>> directions;
    for (const ManuscriptChapter& chapter : book.chapters) {
        directions.emplace_back();
        for (const document::Block& block : chapter.blocks)
            directions.back().push_back(block.direction);
    }
    // The third paragraph is right-to-left although it holds the Latin words "Moby Dick": the
    // direction is the one stated for the paragraph, not one worked out from its letters.
    EXPECT_EQ(directions,
              (std::vector<std::vector<Direction>>{{Direction::Rtl, Direction::Rtl, Direction::Rtl},
                                                   {Direction::Rtl, Direction::Ltr}}));
}

TEST(ManuscriptReaders, DocxByPandocWithATitleAndAHorizontalRule)
{
    // Here the note's number is followed by a space where the LibreOffice file has a tab, so a
    // note's opening is kept as its file gives it. The horizontal rule becomes a scene break.
    const ManuscriptBook book = readAndSplit("pandoc.docx");
    EXPECT_EQ(book.title, "Winter Orchard");
    EXPECT_EQ(chapterOutline(book),
              (Chapters{"Prologue: p: The orchard slept under <i>deep</i> snow.1 | p: 1 Apples "
                        "were stored in the cellar. |",
                        "Chapter 1: p: Tom walked the rows with <b>his father</b>, counting the "
                        "trees. | *** | p: They came home at dusk. | h2: The Barn | p: Inside the "
                        "barn it was warm. |"}));
}

// What LibreOffice writes of a manuscript with the things writers use besides paragraphs: a
// text frame (a DrawingML text box with its VML copy for older readers), lists numbered "1)",
// "a.", "i." and bulleted, a table, underline, strikethrough, super- and subscript, small caps,
// its "Horizontal Line" paragraph between scenes, and two comments.
TEST(ManuscriptReaders, DocxByLibreOfficeWithBoxesListsTablesAndFormats)
{
    const auto manuscript =
        readManuscript(ManuscriptFormat::Docx, manuscriptFile("libreoffice-features.docx"));
    ASSERT_TRUE(manuscript) << manuscript.error().message;
    // Comments are only counted and stay out of the text. Notices tell of text that was lost, so a
    // sound file must give none.
    EXPECT_EQ(manuscript->comments, 2u);
    EXPECT_TRUE(manuscript->notices.empty());
    const ManuscriptBook book = splitManuscript(*manuscript, detectedChapterRule(*manuscript));
    ASSERT_EQ(book.chapters.size(), 1u);
    EXPECT_EQ(book.chapters[0].name, "The Keeper");
    // List markers become plain text before a tab, and "b." goes on after the nested "i." as "2)"
    // does after the lettered items. A table gives one paragraph per row, with tabs between its
    // cells and breaks between the lines of a cell. The text box follows as a paragraph of its own
    // and appears once, though the file holds it twice.
    EXPECT_EQ(blockLines(book.chapters[0].blocks, true),
              (Chapters{"p: The lamp was <u>never</u> out and the log was <s>always</s> kept. "
                        "Water froze at 0<sup>o</sup> and H<sub>2</sub>O turned to ice.",
                        "p: <sc>Winter</sc> came early.", "p: A note pinned by the door.", "***",
                        "p: The keeper made a list.", "p: 1)<tab>Oil the lamp",
                        "p: a.<tab>Trim the wick", "p: i.<tab>Check the glass",
                        "p: b.<tab>Fill the reservoir", "p: 2)<tab>Wind the clock",
                        "p: \u2022<tab>Bread", "p: \u2022<tab>Salt", "p: Monday<tab>6:00<br>18:20",
                        "p: Tuesday<tab>7:10", "p: The tide tables ended there."}));
}

// A package as Word writes one, trimmed to what the reader looks at: chapter headings in a
// custom style based on "Heading 1", emphasis through a character style, direct bold, a
// paragraph style that makes its text italic, and an endnote.
std::string wordStyleDocx()
{
    const std::string w =
        R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
    // The space attribute matters: pieces such as " late" begin with a space that XML readers may
    // otherwise drop, which would run words together.
    const auto run = [](const std::string& properties, const std::string& text) {
        return "<w:r><w:rPr>" + properties + "</w:rPr><w:t xml:space=\"preserve\">" + text +
               "</w:t></w:r>";
    };
    const auto para = [](const std::string& style, const std::string& runs) {
        return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>" + runs + "</w:p>";
    };
    // Each paragraph tries another source of formatting: a heading level inherited from a base
    // style, italics from a character style, direct bold, and a paragraph style's italics switched
    // off again for " Now.".
    const std::string body =
        para("ChapterTitle", run("", "Arrival")) +
        para("BodyText", run("", "The train ") + run("<w:rStyle w:val=\"Emphasis\"/>", "was") +
                             run("", " late") + run("<w:b/>", " again") + run("", ".")) +
        para("Quote", run("", "Tickets, please.") + run("<w:i w:val=\"0\"/>", " Now.")) +
        para("ChapterTitle", run("", "Departure")) +
        para("BodyText",
             run("", "They left at six.") + "<w:r><w:endnoteReference w:id=\"3\"/></w:r>");
    // The styles are chained on purpose: ChapterTitle names no outline level and has it only
    // through Heading1. Among the endnotes, the separator with id 0 is no note and must not turn
    // up in the text; the one with id 3 is what the body refers to.
    return zipOf({
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
         "</Relationships>"},
        {"word/document.xml", "<w:document " + w + "><w:body>" + body + "</w:body></w:document>"},
        {"word/styles.xml",
         "<w:styles " + w +
             R"(><w:style w:type="paragraph" w:default="1" w:styleId="BodyText"><w:name w:val="Normal"/></w:style>)"
             R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:pPr><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>)"
             R"(<w:style w:type="paragraph" w:styleId="ChapterTitle"><w:name w:val="Chapter Title"/><w:basedOn w:val="Heading1"/></w:style>)"
             R"(<w:style w:type="paragraph" w:styleId="Quote"><w:name w:val="Quote"/><w:basedOn w:val="BodyText"/><w:rPr><w:i/></w:rPr></w:style>)"
             R"(<w:style w:type="character" w:styleId="Emphasis"><w:name w:val="Emphasis"/><w:rPr><w:i/></w:rPr></w:style>)"
             "</w:styles>"},
        {"word/endnotes.xml",
         "<w:endnotes " + w +
             R"(><w:endnote w:type="separator" w:id="0"><w:p><w:r><w:separator/></w:r></w:p></w:endnote>)"
             R"(<w:endnote w:id="3"><w:p><w:r><w:endnoteRef/></w:r><w:r><w:t xml:space="preserve"> At dawn, in fact.</w:t></w:r></w:p></w:endnote>)"
             "</w:endnotes>"},
    });
}

TEST(ManuscriptReaders, DocxWithWordStylesCountsStylesThroughTheirBase)
{
    const std::string docx = wordStyleDocx();
    const auto manuscript = readDocx(docx);
    ASSERT_TRUE(manuscript) << manuscript.error().message;
    // Detection has to follow basedOn to find these headings, as no paragraph uses Heading1
    // directly.
    EXPECT_EQ(detectedChapterRule(*manuscript), ChapterRule::Headings1);
    const ManuscriptBook book = splitManuscript(*manuscript, ChapterRule::Headings1);
    // The endnote has id 3 but shows as 1, so notes are numbered by their order in the text and
    // not by id.
    EXPECT_EQ(chapterOutline(book),
              (Chapters{"Arrival: p: The train <i>was</i> late<b> again</b>. | p: <i>Tickets, "
                        "please.</i> Now. |",
                        "Departure: p: They left at six.1 | p: 1 At dawn, in fact. |"}));
    // docxWords does not read endnotes.xml, so the note's four words are added by hand. The note
    // numbers hold no letter and count on neither side.
    EXPECT_EQ(storedWords(book), docxWords(docx) + wordsIn("At dawn, in fact."))
        << "the endnote's words count too";
}

// Word's lists as numbering.xml defines them: each item asks for its marker in document order.
TEST(ManuscriptReaders, DocxListMarkersFollowTheNumberingDefinitions)
{
    // Lists 1 and 3 share one definition, but list 3 overrides the start of its top level. The
    // definitions vary number format, start value, the levels a marker quotes ("%1.%2.") and what
    // follows the marker: a tab unless w:suff says space or nothing.
    const std::string numberingXml =
        R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:abstractNum w:abstractNumId="0">)"
        R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl>)"
        R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1.%2."/><w:suff w:val="space"/></w:lvl>)"
        R"x(<w:lvl w:ilvl="2"><w:start w:val="3"/><w:numFmt w:val="upperRoman"/><w:lvlText w:val="(%3)"/><w:suff w:val="nothing"/></w:lvl>)x"
        R"(</w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="1">)"
        R"x(<w:lvl w:ilvl="0"><w:start w:val="25"/><w:numFmt w:val="upperLetter"/><w:lvlText w:val="%1)"/></w:lvl>)x"
        R"(<w:lvl w:ilvl="1"><w:numFmt w:val="bullet"/><w:lvlText w:val="&#xF0B7;"/></w:lvl>)"
        R"(<w:lvl w:ilvl="2"><w:numFmt w:val="ordinal"/><w:lvlText w:val="%3"/><w:isLgl/></w:lvl>)"
        R"(</w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
        R"(<w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num>)"
        R"(<w:num w:numId="3"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="1"/></w:lvlOverride></w:num>)"
        R"(</w:numbering>)";
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(numberingXml.c_str()));
    DocxNumbering numbering(xml.document_element());
    // One row per call of next(), with the marker it must return. An empty marker means the item
    // belongs to no list.
    struct Item
    {
        const char* numId;
        int level;
        const char* marker;
        ListSuffix suffix;
    };
    using enum ListSuffix;
    // The rows depend on their order, since the numbering keeps its counts between calls. In list
    // 1 a new "2." restarts the levels below it, giving "2.1." and again "(III)", the start value
    // of that level. List 2 starts at 25, so it runs Y, Z, AA. List 1 then goes on with "3."
    // despite the items in between, while list 3 begins at 1. Number 0 and the undefined 9 give no
    // marker.
    const Item items[] = {
        {"1", 0, "1.", Tab},        {"1", 1, "1.1.", Space},    {"1", 1, "1.2.", Space},
        {"1", 2, "(III)", Nothing}, {"1", 2, "(IV)", Nothing},  {"1", 0, "2.", Tab},
        {"1", 1, "2.1.", Space},    {"1", 2, "(III)", Nothing}, {"2", 0, "Y)", Tab},
        {"2", 0, "Z)", Tab},        {"2", 0, "AA)", Tab},       {"2", 1, "\u2022", Tab},
        {"2", 2, "1", Tab},         {"1", 0, "3.", Tab},        {"3", 0, "1.", Tab},
        {"3", 0, "2.", Tab},        {"0", 0, "", Tab},          {"9", 0, "", Tab},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(std::string(item.numId) + "/" + std::to_string(item.level));
        const auto marker = numbering.next(item.numId, item.level);
        // The pointer is wrapped in a string_view to compare the text; comparing the pointer
        // itself would compare addresses.
        if (std::string_view(item.marker).empty()) {
            EXPECT_FALSE(marker.has_value()) << "no list";
            continue;
        }
        ASSERT_TRUE(marker.has_value());
        EXPECT_EQ(marker->text, item.marker);
        EXPECT_EQ(marker->suffix, item.suffix);
    }
}

// A document cut off mid-run, as a crashed editor or a broken download leaves it, is imported up
// to the fault, and the writer is told where the rest was lost.
TEST(ManuscriptReaders, DocxWithADamagedPartKeepsTheTextBeforeTheDamageAndSaysSo)
{
    const std::string w =
        R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
    std::string document = "<?xml version=\"1.0\"?>\n<w:document " + w + ">\n<w:body>\n";
    for (int n = 1; n <= 4; ++n)
        document += "<w:p><w:r><w:t>Paragraph " + std::to_string(n) + ".</w:t></w:r></w:p>\n";
    // Ends within a text run and closes none of its elements. The words before the cut must still
    // come through as a paragraph of their own.
    document += "<w:p><w:r><w:t>Cut off in the mid";
    const auto manuscript = readDocx(zipOf({{"word/document.xml", document}}));
    ASSERT_TRUE(manuscript) << manuscript.error().message;
    // Damage inside a part is a notice and not an error: the import succeeds with what could be
    // read.
    EXPECT_EQ(manuscript->notices,
              std::vector<std::string>{"'word/document.xml' is damaged after line 7; the text "
                                       "before it was imported"});
    const ManuscriptBook book = splitManuscript(*manuscript, ChapterRule::OneChapter);
    EXPECT_EQ(blockLines(book.chapters.at(0).blocks),
              (Chapters{"p: Paragraph 1.", "p: Paragraph 2.", "p: Paragraph 3.", "p: Paragraph 4.",
                        "p: Cut off in the mid"}));
}

// Word's text boxes hold their text twice, once for readers of DrawingML (mc:Choice) and once for
// older ones (mc:Fallback, VML); a box drawn in VML alone is read too.
TEST(ManuscriptReaders, DocxTextBoxesAreReadOnceAfterTheirParagraph)
{
    const std::string w =
        R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
        R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
        R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
        R"(xmlns:v="urn:schemas-microsoft-com:vml")";
    const auto box = [](const std::string& text) {
        return "<w:txbxContent><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:txbxContent>";
    };
    // The first box sits between "Before." and " After." in both forms, the second exists in VML
    // alone and fills its paragraph, and the third is inside a table cell.
    const std::string body =
        "<w:p><w:r><w:t>Before.</w:t></w:r><w:r><mc:AlternateContent><mc:Choice "
        "Requires=\"wps\"><w:drawing><wps:wsp><wps:txbx>" +
        box("Boxed once.") +
        "</wps:txbx></wps:wsp></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox>" +
        box("Boxed once.") +
        "</v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r><w:r><w:t> "
        "After.</w:t></w:r></w:p><w:p><w:r><w:pict><v:shape><v:textbox>" +
        box("Old box.") +
        "</v:textbox></v:shape></w:pict></w:r></w:p>"
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r><w:r><w:pict><v:shape><v:textbox>" +
        box("In a cell.") +
        "</v:textbox></v:shape></w:pict></w:r></w:p></w:tc><w:tc><w:p><w:r>"
        "<w:t>Two</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
    const auto manuscript =
        readDocx(zipOf({{"word/document.xml",
                         "<w:document " + w + "><w:body>" + body + "</w:body></w:document>"}}));
    ASSERT_TRUE(manuscript) << manuscript.error().message;
    // A box's text comes after the paragraph or table row that holds it, so neither is torn in
    // two: "Before. After." stays whole, and so does "Cell<tab>Two". The paragraph holding nothing
    // but the old box leaves no empty paragraph behind.
    EXPECT_EQ(
        blockLines(splitManuscript(*manuscript, ChapterRule::OneChapter).chapters.at(0).blocks),
        (Chapters{"p: Before. After.", "p: Boxed once.", "p: Old box.", "p: Cell<tab>Two",
                  "p: In a cell."}));
}

TEST(ManuscriptReaders, MarkdownWithChapterHeadingsOrASingleTitle)
{
    // The Markdown reader has no footnotes: the mark and the note stay as they were typed, so no
    // words are lost.
    EXPECT_EQ(chapterOutline(readAndSplit("pandoc.md")),
              (Chapters{"Prologue: p: The orchard slept under <i>deep</i> snow.[^1] | p: [^1]: "
                        "Apples were stored in the cellar. |",
                        "Chapter 1: p: Tom walked the rows with <b>his father</b>, counting the "
                        "trees. | *** | p: They came home at dusk. | h2: The Barn | p: Inside the "
                        "barn it was warm. |"}));
    EXPECT_EQ(readAndSplit("pandoc.md").title, "Winter Orchard") << "from the front matter";

    // A single "#" over "##" chapters is the title; text between them opens the book.
    const ManuscriptBook titled = readAndSplit("titled.md");
    EXPECT_EQ(titled.title, "The Glass Road");
    // Text before the first chapter heading goes into a chapter named "Opening". The entity in the
    // source is stored as the character it stands for.
    EXPECT_EQ(chapterOutline(titled),
              (Chapters{"Opening: p: A story in three parts, told by the one who walked it. |",
                        "Chapter One: p: The road was <i>made of glass</i>, and it <b>rang</b> "
                        "when she stepped on it.<br>She did not look down. | *** | p: Later, the "
                        "road went quiet. |",
                        "Chapter Two: h3: The Toll House | p: Nobody paid the toll & nobody asked. "
                        "| *** | p: It was evening by then. |"}));
}

TEST(ManuscriptReaders, MarkdownListsRawHtmlAndAutolinksKeepTheirText)
{
    // Gathers the constructs whose text is easily lost: nested and loose lists, raw HTML blocks,
    // inline tags, entities and autolinks.
    const std::string markdown =
        "# Notes\n\nA list:\n\n1. Oil the lamp\n2. Trim the wick\n   - glass\n   - brass\n\n"
        "3) Third, after a break\n\n* loose item\n\n  second paragraph\n\n"
        "<div class=\"aside\">\n<p>Raw <b>HTML</b> block &amp; text</p>\n<p>Second</p>\n</div>\n\n"
        "<!-- a comment -->\n\nA line<br>broken by a tag, and <span>inline</span> tags.\n\n"
        "See <https://example.com/?a=1&amp;b=2> and <mail@example.com>.\n";
    const Manuscript manuscript = readMarkdown(markdown);
    // "3)" keeps its own number and delimiter, since a change of delimiter starts a new list in
    // Markdown. The second paragraph of the loose item has no marker. Each HTML <p> becomes a
    // paragraph, <br> a line break, the <span> tags vanish around their text, and the HTML comment
    // is dropped entirely.
    EXPECT_EQ(blockLines(splitManuscript(manuscript, ChapterRule::Headings1).chapters.at(0).blocks),
              (Chapters{"p: A list:", "p: 1.<tab>Oil the lamp", "p: 2.<tab>Trim the wick",
                        "p: \u2022<tab>glass", "p: \u2022<tab>brass",
                        "p: 3)<tab>Third, after a break", "p: \u2022<tab>loose item",
                        "p: second paragraph", "p: Raw <b>HTML</b> block & text", "p: Second",
                        "p: A line<br>broken by a tag, and inline tags.",
                        "p: See https://example.com/?a=1&b=2 and mail@example.com."}));
}

TEST(ManuscriptReaders, PlainTextSplitAtEveryKindOfChapterLine)
{
    // The divider has no name to offer, so its chapter is named after its place, the fifth of
    // seven. The names that follow are the file's own, hence "Chapter 13" in sixth place.
    EXPECT_EQ(chapterOutline(readAndSplit("chapter-lines.txt")),
              (Chapters{"Prologue: p: The house stood empty for a year before anyone came back "
                        "to it. |",
                        "CHAPTER XII: p: Rain on the roof, rain in the gutters. | *** | p: The "
                        "next morning was dry. |",
                        "Chapter Twelve: The Ferry: p: They crossed at noon. |",
                        "Part Two: p: The second part begins in winter. |",
                        "Chapter 5: p: A divider stands for a chapter without a name. |",
                        "Chapter 13: p: One more chapter. |",
                        "Epilogue: p: It ended where it started. |"}));
}

TEST(ManuscriptReaders, PlainTextInLegacyEncodingsAndOneParagraphPerLine)
{
    // "Café de la Paix" stands before the first chapter line and so falls into an "Opening"
    // chapter, as in Markdown.
    EXPECT_EQ(chapterOutline(readAndSplit("windows-1252.txt")),
              (Chapters{"Opening: p: Café de la Paix | p: She ordered “café crème” and waited – "
                        "patiently. |",
                        "Chapter 2: p: The naïve waiter brought tea. |"}));
    // This file has one paragraph per line and no empty lines between them, so each single line
    // break has to end a paragraph here.
    EXPECT_EQ(chapterOutline(readAndSplit("utf-16.txt")),
              (Chapters{"Chapter 1: p: The first line of the first chapter. | p: A second "
                        "paragraph, one per line. |",
                        "Chapter 2: p: The second chapter has a line too. |"}));
    // The three bytes are the UTF-8 byte order mark, which must not end up as an invisible
    // character before the first word. The last escape ends at the O, as that is no hexadecimal
    // digit.
    const auto bom = readPlainText("\xEF\xBB\xBFOne line.");
    EXPECT_EQ(blockLines({bom.blocks.at(0).block}), std::vector<std::string>{"p: One line."});
}

// Text saved as UTF-16 or UTF-32 without a byte order mark read with a NUL between every
// character; bytes that are no text became a chapter of mojibake.
TEST(ManuscriptReaders, PlainTextInUnmarkedUnicodeIsReadAndNonTextRefused)
{
    // The sample needs more than ASCII to prove the decoding: é has a code above 0x7F, and the
    // moon lies above 0xFFFF, so UTF-16 has to write it as two units.
    const std::u32string text = U"Chapter 1\n\nCaf\u00E9 at dawn \U0001F319.\n";
    // Writes the sample with 2 or 4 bytes per unit in either byte order, without a byte order
    // mark.
    const auto encoded = [&](int width, bool little) {
        std::string bytes;
        const auto put = [&](char32_t unit) {
            for (int i = 0; i < width; ++i) {
                // Picks the byte to write next: the lowest first for little-endian, the highest
                // first for big-endian. At width 2, é (0x00E9) becomes E9 00 or 00 E9.
                const int shift = 8 * (little ? i : width - 1 - i);
                bytes += static_cast<char>((unit >> shift) & 0xFF);
            }
        };
        for (const char32_t c : text) {
            // UTF-16 splits a code above 0xFFFF into a surrogate pair. For U+1F319, taking off
            // 0x10000 leaves 0xF319; its upper ten bits give D83C and its lower ten DF19.
            if (width == 2 && c > 0xFFFF) {
                put(0xD800 + ((c - 0x10000) >> 10));
                put(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                put(c);
            }
        }
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The marks are built with an explicit length because they contain NUL bytes, at which a plain
    // C string would end. The UTF-32LE mark begins with the same FF FE as the UTF-16LE one, so a
    // reader that stops after two bytes would take the wrong encoding.
    const Case cases[] = {
        {"UTF-16LE", encoded(2, true)},
        {"UTF-16BE", encoded(2, false)},
        {"UTF-32LE", encoded(4, true)},
        {"UTF-32BE", encoded(4, false)},
        {"UTF-32LE with its byte order mark", std::string("\xFF\xFE\0\0", 4) + encoded(4, true)},
        {"UTF-32BE with its byte order mark", std::string("\0\0\xFE\xFF", 4) + encoded(4, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto manuscript = readManuscript(ManuscriptFormat::Text, c.bytes);
        ASSERT_TRUE(manuscript) << manuscript.error().message;
        EXPECT_EQ(chapterOutline(splitManuscript(*manuscript, ChapterRule::ChapterLines)),
                  Chapters{"Chapter 1: p: Caf\u00E9 at dawn \U0001F319. |"});
    }

    // Noise from a fixed seed, so each run refuses the same bytes. The unsigned arithmetic may
    // wrap, and the top byte is taken because the low bits of such a generator repeat after a
    // short cycle.
    std::string noise;
    std::uint32_t seed = 7;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245 + 12345;
        noise += static_cast<char>(seed >> 24);
    }
    // Markdown passes the same check as plain text, and its error names the format as Text too.
    for (const auto format : {ManuscriptFormat::Text, ManuscriptFormat::Markdown}) {
        const auto refused = readManuscript(format, noise);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().kind, ErrorKind::Unsupported);
        EXPECT_EQ(refused.error().format, FileFormat::Text);
        EXPECT_EQ(refused.error().message, "it does not look like text");
    }
    EXPECT_TRUE(readManuscript(ManuscriptFormat::Text,
                               "A line of text written long ago on a machine that ended its "
                               "files with a control character, as DOS did.\n\x1A"))
        << "a stray control character is no reason to refuse a file";
}

TEST(ManuscriptReaders, EveryWordOfEveryFixtureIsStored)
{
    struct Case
    {
        const char* file;
        std::size_t sourceWords;
    };
    // Counts the raw bytes of a file. This works for a single-byte encoding as well, because
    // wordsIn takes any byte from 0x80 up as a letter: a dash standing alone counts as one word
    // both there and in UTF-8.
    const auto textWords = [](const char* file) { return wordsIn(manuscriptFile(file)); };
    // DOCX words come from their XML text runs; Markdown and text files from their text, less
    // the front matter's key and an entity's name (stored as the character it names).
    const Case cases[] = {
        {"libreoffice-headings.docx",
         docxWords(manuscriptFile("libreoffice-headings.docx")) + wordsIn("The Ferry Keeper")},
        {"libreoffice-page-breaks.docx", docxWords(manuscriptFile("libreoffice-page-breaks.docx"))},
        {"pandoc.docx", docxWords(manuscriptFile("pandoc.docx"))},
        // Its text box is written twice (for new and old readers) and read once, as a paragraph
        // of its own (the runs join its last word to the next: "door.Winter"); its list markers
        // "a.", "i.", "b." and two bullets are words the file's runs do not hold.
        {"libreoffice-features.docx", docxWords(manuscriptFile("libreoffice-features.docx")) -
                                          wordsIn("A note pinned by the door.") +
                                          wordsIn("door. Winter") - wordsIn("door.Winter") +
                                          wordsIn("a. i. b. \u2022 \u2022") +
                                          wordsIn("The Lantern Room")},
        {"pandoc.md", textWords("pandoc.md") - wordsIn("title:")},
        {"titled.md", textWords("titled.md") - wordsIn("&amp;")},
        {"chapter-lines.txt", textWords("chapter-lines.txt")},
        {"windows-1252.txt", textWords("windows-1252.txt")},
        {"utf-16.txt", wordsIn("Chapter 1 The first line of the first chapter. A second "
                               "paragraph, one per line. Chapter 2 The second chapter has a line "
                               "too.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ManuscriptBook book = readAndSplit(c.file);
        // Chapter names made up for a divider or an opening are not words of the file.
        std::size_t madeUp = 0;
        // "Opening" and "Chapter 5" each add one word to the stored count, as the 5 holds no
        // letter. They are taken off by name, so a fixture with a real chapter of either name
        // would come out one word short.
        for (const auto& chapter : book.chapters)
            if (chapter.name == "Opening" || chapter.name == "Chapter 5")
                madeUp += wordsIn(chapter.name);
        EXPECT_EQ(storedWords(book) - madeUp, c.sourceWords);
    }
}

TEST(ManuscriptReaders, TheWriterCanSplitOtherwise)
{
    const auto manuscript = readManuscript(ManuscriptFormat::Markdown, manuscriptFile("titled.md"));
    ASSERT_TRUE(manuscript);
    // The lone "#" is taken as the title, which leaves the "##" headings to part the chapters.
    EXPECT_EQ(detectedChapterRule(*manuscript), ChapterRule::Headings2);
    // Splits the same manuscript afresh for each rule. Reading happens once, and a split does not
    // change what was read, so a writer can try one rule after another.
    const auto names = [&](ChapterRule rule) {
        std::vector<std::string> found;
        for (const auto& chapter : splitManuscript(*manuscript, rule).chapters)
            found.push_back(chapter.name);
        return found;
    };
    // Under this rule the lone "#" heading names the only chapter, where the detected rule makes
    // it the book's title.
    EXPECT_EQ(names(ChapterRule::Headings1), Chapters{"The Glass Road"});
    EXPECT_EQ(names(ChapterRule::Headings2), (Chapters{"Opening", "Chapter One", "Chapter Two"}));
    EXPECT_EQ(names(ChapterRule::ChapterLines),
              (Chapters{"Opening", "Chapter One", "Chapter Two"}));
    EXPECT_EQ(names(ChapterRule::OneChapter), Chapters{"Chapter 1"});
    // The ten blocks are the two chapter headings, the "Toll House" heading, five paragraphs and
    // two scene breaks.
    EXPECT_EQ(splitManuscript(*manuscript, ChapterRule::OneChapter).chapters[0].blocks.size(), 10u)
        << "the title is taken out, everything else stays in order, the headings as headings";
}

TEST(ManuscriptReaders, DocxFailuresSayWhy)
{
    EXPECT_FALSE(readDocx("not a zip").has_value());
    // A sound archive without the main part gets its own message, as it may well be some other
    // kind of file.
    const auto empty = readDocx(zipOf({{"readme.txt", "hello"}}));
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().message,
              "the file is not a Word document (it has no word/document.xml)");
    // A ZIP archive keeps its directory at the end, so a file cut at 3,000 bytes has lost it and
    // cannot be opened. That differs from a damaged part inside a whole archive, which is read up
    // to the damage.
    EXPECT_FALSE(readDocx(manuscriptFile("pandoc.docx").substr(0, 3000)).has_value())
        << "a file cut off is refused, not read in part";
    // The extension alone decides, whatever its case or folder. An EPUB is none of the manuscript
    // formats and gives nullopt.
    EXPECT_EQ(manuscriptFormatOf("/a/Novel.DOCX"), ManuscriptFormat::Docx);
    EXPECT_EQ(manuscriptFormatOf("draft.markdown"), ManuscriptFormat::Markdown);
    EXPECT_EQ(manuscriptFormatOf("notes.txt"), ManuscriptFormat::Text);
    EXPECT_EQ(manuscriptFormatOf("book.epub"), std::nullopt);
}

} // namespace
} // namespace fenn::publishing
