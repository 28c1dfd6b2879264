#include "publishing/export/docx_document.h"

#include "publishing/export/docx_parts.h"
#include "publishing/export/manuscript_format.h"
#include "publishing/formats/chapter_blocks.h"
#include "publishing/formats/xml_text.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace fenn::publishing {
namespace {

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

constexpr std::string_view kDocumentEnd = "</w:body></w:document>";

constexpr std::string_view kSpacing =
    R"(<w:spacing w:after="0" w:before="0" w:line="480" w:lineRule="auto"/>)";
constexpr std::string_view kSingleSpacing =
    R"(<w:spacing w:after="0" w:before="0" w:line="240" w:lineRule="auto"/>)";
constexpr std::string_view kSize = R"(<w:sz w:val="24"/><w:szCs w:val="24"/>)";
constexpr std::string_view kTextOpen = R"(<w:t xml:space="preserve">)";
constexpr std::string_view kParagraphEnd = "</w:p>";
constexpr std::string_view kPageBreakRun = R"(<w:r><w:br w:type="page"/></w:r>)";
constexpr std::string_view kTextRunEnd = "</w:t></w:r>";

// Page sizes in twips, portrait, with one-inch margins all round.
constexpr int kMarginTwips = 1440;
struct PageTwips
{
    int width;
    int height;
};
constexpr PageTwips kA4{11906, 16838};
constexpr PageTwips kUsLetter{12240, 15840};

std::string concat(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

const std::string kEmptyParagraph = concat({"<w:p><w:pPr>", kSpacing, "</w:pPr></w:p>"});
const std::string kCentredParagraphStart =
    concat({"<w:p><w:pPr>", kSpacing, R"(<w:jc w:val="center"/></w:pPr>)"});
const std::string kIndentedParagraphStart =
    concat({"<w:p><w:pPr>", kSpacing, R"(<w:ind w:firstLine="720"/><w:jc w:val="left"/></w:pPr>)"});
const std::string kHeadingParagraphStart = concat({"<w:p><w:pPr>", kSpacing, "</w:pPr>"});
// A chapter's name: styled "Heading 1" (outline level 1), so that word processors' navigation,
// their tables of contents and converters see the chapters, and set as the name always was by
// its own formatting, which the style does not change.
const std::string kChapterNameParagraphStart =
    concat({"<w:p><w:pPr>", R"(<w:pStyle w:val="Heading1"/>)", kSpacing,
            R"(<w:jc w:val="center"/></w:pPr>)"});

// The same for paragraphs that read right to left: `w:bidi` (before the spacing, as the schema
// orders them) lays the paragraph out from the right, its first-line indent at its start, and
// without `w:jc` it is aligned to its start, the right, in Word and LibreOffice alike (they read
// "left" and "right" of a right-to-left paragraph differently).
constexpr std::string_view kBidi = "<w:bidi/>";
const std::string kRtlCentredParagraphStart =
    concat({"<w:p><w:pPr>", kBidi, kSpacing, R"(<w:jc w:val="center"/></w:pPr>)"});
const std::string kRtlIndentedParagraphStart =
    concat({"<w:p><w:pPr>", kBidi, kSpacing, R"(<w:ind w:firstLine="720"/></w:pPr>)"});
const std::string kRtlHeadingParagraphStart = concat({"<w:p><w:pPr>", kBidi, kSpacing, "</w:pPr>"});
const std::string kRtlChapterNameParagraphStart =
    concat({"<w:p><w:pPr>", R"(<w:pStyle w:val="Heading1"/>)", kBidi, kSpacing,
            R"(<w:jc w:val="center"/></w:pPr>)"});
const std::string kSingleSpacedParagraphStart =
    concat({"<w:p><w:pPr>", kSingleSpacing, "</w:pPr>"});

// The openings of every kind of run in the manuscript's font, up to the opening of `w:t`.
struct RunStarts
{
    explicit RunStarts(std::string_view font)
        : fonts(fmt::format(
              R"(<w:rFonts w:ascii="{0}" w:cs="{0}" w:eastAsia="{0}" w:hAnsi="{0}"/>)", font)),
          text{textRunStart(false, false), textRunStart(true, false), textRunStart(false, true),
               textRunStart(true, true)},
          bold(concat({"<w:r><w:rPr>", fonts, "<w:b/><w:bCs/>", kSize, "</w:rPr>", kTextOpen})),
          plain(concat({"<w:r><w:rPr>", fonts, kSize, "</w:rPr>", kTextOpen})),
          lineBreak(concat({"<w:r><w:rPr>", fonts, kSize, "</w:rPr><w:br/></w:r>"})),
          tab(concat({"<w:r><w:rPr>", fonts, kSize, "</w:rPr><w:tab/></w:r>"}))
    {
    }

    // Bare `w:b`/`w:i` (and their complex-script twins) when set, `w:val` "false" when not.
    std::string textRunStart(bool isBold, bool isItalic) const
    {
        const std::string_view b =
            isBold ? "<w:b/><w:bCs/>" : R"(<w:b w:val="false"/><w:bCs w:val="false"/>)";
        const std::string_view i =
            isItalic ? "<w:i/><w:iCs/>" : R"(<w:i w:val="false"/><w:iCs w:val="false"/>)";
        return concat({"<w:r><w:rPr>", fonts, b, i, kSize, "</w:rPr>", kTextOpen});
    }

    std::string fonts;
    std::array<std::string, 4> text; // indexed by bold (bit 0) and italic (bit 1)
    std::string bold;
    std::string plain;
    std::string lineBreak;
    std::string tab;
};

void appendRun(std::string& xml, std::string_view runStart, std::string_view text)
{
    xml += runStart;
    appendXmlEscaped(xml, text);
    xml += kTextRunEnd;
}

void appendBlock(std::string& xml, const ChapterBlock& block, const RunStarts& runs,
                 const ManuscriptFormat& format)
{
    if (const auto mark = replacedSceneBreak(block, format)) {
        xml += kCentredParagraphStart;
        appendRun(xml, runs.text[0], *mark);
        xml += kParagraphEnd;
        return;
    }
    const bool rtl = readsRightToLeft(block);
    if (block.kind == ChapterBlockKind::Heading)
        xml += rtl ? kRtlHeadingParagraphStart : kHeadingParagraphStart;
    else if (block.centred)
        xml += rtl ? kRtlCentredParagraphStart : kCentredParagraphStart;
    else
        xml += rtl ? kRtlIndentedParagraphStart : kIndentedParagraphStart;
    forEachChapterRun(block, [&](const ChapterRun& run) {
        if (run.lineBreak)
            xml += runs.lineBreak;
        else
            appendRun(xml, runs.text[(run.bold ? 1 : 0) | (run.italic ? 2 : 0)], run.text);
    });
    xml += kParagraphEnd;
}

// The submission title page's top: the contact block single-spaced at the left, the word count
// at the right of its first line (on a right tab stop at the text's edge).
void appendTitlePageTop(std::string& xml, const ManuscriptFormat& format, const RunStarts& runs,
                        const std::vector<BookChapter>& chapters, int textWidth)
{
    xml +=
        fmt::format(R"(<w:p><w:pPr><w:tabs><w:tab w:val="right" w:pos="{}"/></w:tabs>{}</w:pPr>)",
                    textWidth, kSingleSpacing);
    if (!format.contactLines.empty())
        appendRun(xml, runs.plain, format.contactLines.front());
    if (format.wordCount) {
        xml += runs.tab;
        appendRun(xml, runs.plain, approximateWordCount(manuscriptWordCount(chapters)));
    }
    xml += kParagraphEnd;
    for (std::size_t i = 1; i < format.contactLines.size(); ++i) {
        xml += kSingleSpacedParagraphStart;
        appendRun(xml, runs.plain, format.contactLines[i]);
        xml += kParagraphEnd;
    }
}

// Word sets a single line of a 12-point serif or monospaced font about 15 % taller than its size.
constexpr int kSingleLineTwips = 276;

// The space above the title that brings it about halfway down the text of the title page.
int titleSpaceBefore(const ManuscriptFormat& format, PageTwips page)
{
    const int textHeight = page.height - 2 * kMarginTwips;
    const int lines = int(std::max<std::size_t>(format.contactLines.size(), 1));
    return std::max(0, textHeight / 2 - lines * kSingleLineTwips - 480);
}

// `w:sectPr`: the page, its margins and, with the running header, the header of every page but
// the first: `w:titlePg` gives the first page a header of its own, and none is defined for it.
void appendSectionProperties(std::string& xml, const ManuscriptFormat& format, PageTwips page)
{
    xml += "<w:sectPr>";
    if (format.runningHeader)
        xml += fmt::format(R"(<w:headerReference w:type="default" r:id="{}"/>)",
                           docx::kHeaderRelationshipId);
    xml +=
        fmt::format(R"(<w:pgSz w:w="{}" w:h="{}" w:orient="portrait"/>)", page.width, page.height);
    xml += fmt::format(
        R"(<w:pgMar w:top="{0}" w:right="{0}" w:bottom="{0}" w:left="{0}" w:header="708" w:footer="708" w:gutter="0"/>)",
        kMarginTwips);
    xml += "<w:pgNumType/>";
    if (format.runningHeader)
        xml += "<w:titlePg/>";
    xml += R"(<w:docGrid w:linePitch="360"/></w:sectPr>)";
}

} // namespace

std::string manuscriptDocumentXml(std::string_view bookName, const ExportMetadata& metadata,
                                  const std::vector<BookChapter>& chapters)
{
    const ManuscriptFormat format = manuscriptFormat(metadata);
    const RunStarts runs(fontFamily(format.font));
    const PageTwips page = format.paper == PaperSize::UsLetter ? kUsLetter : kA4;
    std::string xml = std::string(kDocumentStart);
    if (format.submissionTitlePage()) {
        appendTitlePageTop(xml, format, runs, chapters, page.width - 2 * kMarginTwips);
        xml += fmt::format(
            R"(<w:p><w:pPr><w:spacing w:after="0" w:before="{}" w:line="480" w:lineRule="auto"/><w:jc w:val="center"/></w:pPr>)",
            titleSpaceBefore(format, page));
    } else {
        xml += kEmptyParagraph;
        xml += kEmptyParagraph;
        xml += kCentredParagraphStart;
    }
    appendRun(xml, runs.bold, bookName);
    xml += kParagraphEnd;
    xml += kCentredParagraphStart;
    appendRun(xml, runs.plain, metadata.author ? std::string_view(*metadata.author) : "Unknown");
    xml += kParagraphEnd;
    for (const BookChapter& chapter : chapters) {
        xml += readsRightToLeft(chapter.name) ? kRtlChapterNameParagraphStart
                                              : kChapterNameParagraphStart;
        xml += kPageBreakRun;
        appendRun(xml, runs.bold, chapter.name);
        xml += kParagraphEnd;
        xml += kEmptyParagraph;
        forEachChapterBlock(chapter.content, [&](const ChapterBlock& block) {
            appendBlock(xml, block, runs, format);
        });
    }
    appendSectionProperties(xml, format, page);
    xml += kDocumentEnd;
    return xml;
}

std::string runningHeaderXml(std::string_view bookName, const ExportMetadata& metadata)
{
    const RunStarts runs(fontFamily(manuscriptFormat(metadata).font));
    std::string xml =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)";
    xml += concat({"<w:p><w:pPr>", kSingleSpacing, R"(<w:jc w:val="right"/></w:pPr>)"});
    appendRun(xml, runs.plain, runningHeaderText(metadata.author.value_or("Unknown"), bookName));
    xml += R"(<w:fldSimple w:instr=" PAGE ">)";
    appendRun(xml, runs.plain, "1");
    xml += "</w:fldSimple></w:p></w:hdr>";
    return xml;
}

} // namespace fenn::publishing
