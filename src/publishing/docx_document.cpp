/*
 * Builds the WordprocessingML of a manuscript by appending to one string. Small fixed pieces are
 * constexpr views, and the openings of paragraphs and runs are put together from them once, as
 * static strings, so writing a run is mostly copying. manuscriptDocumentXml writes the start, the
 * title page, the chapters and the end; for each block of a chapter, appendBlock opens a
 * paragraph, fills it through appendRun and closes it. Nothing here checks the nesting, so a piece
 * that opens an element must be followed by the one that closes it.
 */
#include "publishing/docx_document.h"

#include "publishing/chapter_blocks.h"
#include "publishing/xml_text.h"

#include <array>

namespace fenn::publishing {
namespace {

// Ends inside an open w:body, which kDocumentEnd closes. A prefix named in mc:Ignorable has to be
// declared among these namespaces, or the part is not valid for a consumer that processes the
// attribute.
constexpr std::string_view kDocumentStart =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:document xmlns:wpc="http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas")"
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
    R"( xmlns:o="urn:schemas-microsoft-com:office:office")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math")"
    R"( xmlns:v="urn:schemas-microsoft-com:vml")"
    R"( xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing")"
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:w10="urn:schemas-microsoft-com:office:word")"
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")"
    R"( xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml")"
    R"( xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup")"
    R"( xmlns:wpi="http://schemas.microsoft.com/office/word/2010/wordprocessingInk")"
    R"( xmlns:wne="http://schemas.microsoft.com/office/word/2006/wordml")"
    R"( xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape")"
    R"( xmlns:cx="http://schemas.microsoft.com/office/drawing/2014/chartex")"
    R"( xmlns:cx1="http://schemas.microsoft.com/office/drawing/2015/9/8/chartex")"
    R"( xmlns:cx2="http://schemas.microsoft.com/office/drawing/2015/10/21/chartex")"
    R"( xmlns:cx3="http://schemas.microsoft.com/office/drawing/2016/5/9/chartex")"
    R"( xmlns:cx4="http://schemas.microsoft.com/office/drawing/2016/5/10/chartex")"
    R"( xmlns:cx5="http://schemas.microsoft.com/office/drawing/2016/5/11/chartex")"
    R"( xmlns:cx6="http://schemas.microsoft.com/office/drawing/2016/5/12/chartex")"
    R"( xmlns:cx7="http://schemas.microsoft.com/office/drawing/2016/5/13/chartex")"
    R"( xmlns:cx8="http://schemas.microsoft.com/office/drawing/2016/5/14/chartex")"
    R"( xmlns:aink="http://schemas.microsoft.com/office/drawing/2016/ink")"
    R"( xmlns:am3d="http://schemas.microsoft.com/office/drawing/2017/model3d")"
    R"( xmlns:w16cex="http://schemas.microsoft.com/office/word/2018/wordml/cex")"
    R"( xmlns:w16cid="http://schemas.microsoft.com/office/word/2016/wordml/cid")"
    R"( xmlns:w16="http://schemas.microsoft.com/office/word/2018/wordml")"
    R"( xmlns:w16sdtdh="http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash")"
    R"( xmlns:w16se="http://schemas.microsoft.com/office/word/2015/wordml/symex")"
    R"( mc:Ignorable="w14 w15 wp14"><w:body>)";

// Page measures are in twentieths of a point: 1440 is one inch, and 11906 by 16838 is 210 by 297
// mm. The w:sectPr must stay the last child of w:body, where it describes the final section, here
// the only one.
constexpr std::string_view kDocumentEnd =
    R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838" w:orient="portrait"/>)"
    R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>)"
    R"(<w:pgNumType/><w:docGrid w:linePitch="360"/></w:sectPr></w:body></w:document>)";

// With the "auto" rule w:line counts 240ths of a line, so 480 means two lines.
constexpr std::string_view kSpacing =
    R"(<w:spacing w:after="0" w:before="0" w:line="480" w:lineRule="auto"/>)";
constexpr std::string_view kFonts = R"(<w:rFonts w:ascii="Times New Roman" w:cs="Times New Roman")"
                                    R"( w:eastAsia="Times New Roman" w:hAnsi="Times New Roman"/>)";
// Counted in half-points, so 24 is 12 points; w:szCs gives complex-script text the same size.
constexpr std::string_view kSize = R"(<w:sz w:val="24"/><w:szCs w:val="24"/>)";
// Without xml:space a reader may drop blanks at the ends of a run, and words would join where the
// formatting changes within a sentence.
constexpr std::string_view kTextOpen = R"(<w:t xml:space="preserve">)";
constexpr std::string_view kParagraphEnd = "</w:p>";
constexpr std::string_view kPageBreakRun = R"(<w:r><w:br w:type="page"/></w:r>)";
constexpr std::string_view kTextRunEnd = "</w:t></w:r>";

// Also runs while the static strings below are initialized. They are made from constexpr views,
// directly or through textRunStart, so none of them depends on another being ready first.
std::string concat(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

const std::string kEmptyParagraph = concat({"<w:p><w:pPr>", kSpacing, "</w:pPr></w:p>"});
// The schema fixes the order of properties inside w:pPr (w:spacing, then w:ind, then w:jc), so a
// new one has to go in at its own place.
const std::string kCentredParagraphStart =
    concat({"<w:p><w:pPr>", kSpacing, R"(<w:jc w:val="center"/></w:pPr>)"});
// 720 twentieths of a point indent the first line by half an inch.
const std::string kIndentedParagraphStart =
    concat({"<w:p><w:pPr>", kSpacing, R"(<w:ind w:firstLine="720"/><w:jc w:val="left"/></w:pPr>)"});
// Sets neither indent nor alignment, so both come from the document's defaults.
const std::string kHeadingParagraphStart = concat({"<w:p><w:pPr>", kSpacing, "</w:pPr>"});

// A text run up to the opening of `w:t`: bare `w:b`/`w:i` (and their complex-script twins) when
// set, `w:val` "false" when not.
std::string textRunStart(bool bold, bool italic)
{
    // The explicit "false" switches the property off even where a style would turn it on; leaving
    // the element out would let the style decide.
    const std::string_view b =
        bold ? "<w:b/><w:bCs/>" : R"(<w:b w:val="false"/><w:bCs w:val="false"/>)";
    const std::string_view i =
        italic ? "<w:i/><w:iCs/>" : R"(<w:i w:val="false"/><w:iCs w:val="false"/>)";
    return concat({"<w:r><w:rPr>", kFonts, b, i, kSize, "</w:rPr>", kTextOpen});
}

// Indexed by bold (bit 0) and italic (bit 1).
const std::array<std::string, 4> kTextRunStarts{
    textRunStart(false, false), textRunStart(true, false), textRunStart(false, true),
    textRunStart(true, true)};
// Says nothing about italics, whereas entry 1 of kTextRunStarts turns them off explicitly.
const std::string kBoldRunStart =
    concat({"<w:r><w:rPr>", kFonts, "<w:b/><w:bCs/>", kSize, "</w:rPr>", kTextOpen});
const std::string kPlainRunStart = concat({"<w:r><w:rPr>", kFonts, kSize, "</w:rPr>", kTextOpen});
const std::string kLineBreakRun = concat({"<w:r><w:rPr>", kFonts, kSize, "</w:rPr><w:br/></w:r>"});

// `runStart` has to end inside an open w:t, because kTextRunEnd closes w:t and then w:r. Only
// `text` is escaped; `runStart` is markup and goes in as it is.
void appendRun(std::string& xml, std::string_view runStart, std::string_view text)
{
    xml += runStart;
    appendXmlEscaped(xml, text);
    xml += kTextRunEnd;
}

void appendBlock(std::string& xml, const ChapterBlock& block)
{
    // Headings are tested first, so `centred` has no effect on them.
    if (block.kind == ChapterBlockKind::Heading)
        xml += kHeadingParagraphStart;
    else
        xml += block.centred ? kCentredParagraphStart : kIndentedParagraphStart;
    // A run both bold and italic gives 1 | 2 = 3, the last entry of kTextRunStarts. A line break
    // is a complete run of its own and bypasses appendRun; any text in such a run is not written.
    forEachChapterRun(block, [&](const ChapterRun& run) {
        if (run.lineBreak)
            xml += kLineBreakRun;
        else
            appendRun(xml, kTextRunStarts[(run.bold ? 1 : 0) | (run.italic ? 2 : 0)], run.text);
    });
    // Written even when the block had no runs, which leaves a valid blank paragraph.
    xml += kParagraphEnd;
}

} // namespace

std::string manuscriptDocumentXml(std::string_view bookName, const ExportMetadata& metadata,
                                  const std::vector<BookChapter>& chapters)
{
    std::string xml = std::string(kDocumentStart);
    xml += kEmptyParagraph;
    xml += kEmptyParagraph;
    xml += kCentredParagraphStart;
    appendRun(xml, kBoldRunStart, bookName);
    xml += kParagraphEnd;
    xml += kCentredParagraphStart;
    // "Unknown" stands in only for an absent author; one that is set but empty leaves the line
    // blank.
    appendRun(xml, kPlainRunStart,
              metadata.author ? std::string_view(*metadata.author) : "Unknown");
    xml += kParagraphEnd;
    for (const BookChapter& chapter : chapters) {
        xml += kCentredParagraphStart;
        // The break sits in the same paragraph as the name and before it, so the name opens the
        // new page. The first chapter gets one too, which separates it from the title page.
        xml += kPageBreakRun;
        appendRun(xml, kBoldRunStart, chapter.name);
        xml += kParagraphEnd;
        xml += kEmptyParagraph;
        forEachChapterBlock(chapter.content,
                            [&](const ChapterBlock& block) { appendBlock(xml, block); });
    }
    xml += kDocumentEnd;
    return xml;
}

} // namespace fenn::publishing
