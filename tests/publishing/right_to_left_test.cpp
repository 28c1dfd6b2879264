// Chapters that read right to left stay right to left in every writer: each paragraph in the
// direction it or its chapter states, else in its text's, as the editor shows it.

#include "chapter_fixture.h"
#include "publishing/export/docx_document.h"
#include "publishing/export/docx_writer.h"
#include "publishing/export/epub_writer.h"
#include "publishing/export/pdf_writer.h"
#include "support/temp_dir.h"
#include "support/validators.h"
#include "zip_contents.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

const std::string kHebrew = "השומר כתב ביומן שלו בכל ערב שורה אחת או שתיים על הים ועל הספינות "
                            "שעברו הרחק, ובשנת 1911 הוא קרא את Moby Dick פעמיים.";
const std::string kArabic = "كان الحارس يكتب في دفتره كل مساء سطرًا أو سطرين عن البحر.";
const std::string kEnglish = "The keeper wrote a line or two in his log every evening, about the "
                             "sea and the ships that passed far out.";

Node stated(Node block, const char* direction)
{
    block["direction"] = direction;
    return block;
}

std::string rightToLeftChapter(std::vector<Node> blocks)
{
    Node document = Node::parse(chapterDocument(std::move(blocks)));
    document["root"]["direction"] = "rtl";
    return document.dump();
}

// A chapter that states no direction: a Hebrew paragraph, an English one, a Hebrew one stated
// left to right, an Arabic heading and a scene break; then a chapter stated right to left, with
// an English paragraph and one stated left to right.
std::vector<BookChapter> sampleBook()
{
    return bookChapters({
        {"פרק ראשון", "one",
         chapterDocument({paragraph({tabLeaf(), textLeaf(kHebrew)}),
                          paragraph({tabLeaf(), textLeaf(kEnglish)}),
                          stated(paragraph({textLeaf(kHebrew)}), "ltr"),
                          heading({textLeaf(kArabic)}), sceneBreak()})},
        {"Second", "two",
         rightToLeftChapter(
             {paragraph({textLeaf(kEnglish)}), stated(paragraph({textLeaf(kEnglish)}), "ltr")})},
    });
}

// The lines of a chapter's content document between its body tags, cut after their opening tag.
std::vector<std::string> bodyOpenings(const std::string& xhtml)
{
    std::vector<std::string> openings;
    const auto body = xhtml.find("<body>");
    for (auto line = xhtml.find("\n  <", body); line != std::string::npos;
         line = xhtml.find("\n  <", line + 1))
        openings.push_back(xhtml.substr(line + 3, xhtml.find('>', line) - line - 2));
    return openings;
}

TEST(RightToLeftTest, EpubStatesTheDirectionOfWhatReadsRightToLeft)
{
    const auto epub = buildEpub(EpubBook{"Book", {}, sampleBook(), "urn:uuid:fixed"}, {});
    ASSERT_TRUE(epub.has_value()) << epub.error().message;
    const auto entries = zipEntries(*epub);
    EXPECT_EQ(bodyOpenings(zipEntry(entries, "OEBPS/text/chapter-001.xhtml")),
              (std::vector<std::string>{"<h1 dir=\"rtl\">", "<p dir=\"rtl\">", "<p>", "<p>",
                                        "<h2 dir=\"rtl\">", "<p class=\"scene-break\">"}));
    EXPECT_EQ(bodyOpenings(zipEntry(entries, "OEBPS/text/chapter-002.xhtml")),
              (std::vector<std::string>{"<h1>", "<p dir=\"rtl\">", "<p>"}));
}

TEST(RightToLeftTest, DocxLaysOutRightToLeftParagraphsFromTheRight)
{
    const std::string xml = manuscriptDocumentXml("Book", {}, sampleBook());
    std::vector<std::string> properties;
    for (auto at = xml.find("<w:pPr>"); at != std::string::npos; at = xml.find("<w:pPr>", at + 1))
        properties.push_back(xml.substr(at + 7, xml.find("</w:pPr>", at) - at - 7));
    const std::string spacing =
        R"(<w:spacing w:after="0" w:before="0" w:line="480" w:lineRule="auto"/>)";
    const std::string rtl = "<w:bidi/>" + spacing;
    const std::string indent = R"(<w:ind w:firstLine="720"/>)";
    const std::string centre = R"(<w:jc w:val="center"/>)";
    const std::string left = R"(<w:jc w:val="left"/>)";
    // A chapter's name is styled "Heading 1" whichever way it reads.
    const std::string name = R"(<w:pStyle w:val="Heading1"/>)";
    // The title page's empty lines, title and author come first.
    EXPECT_EQ(std::vector<std::string>(properties.begin() + 4, properties.end()),
              (std::vector<std::string>{
                  name + rtl + centre, spacing, // the first chapter's name, an empty line
                  rtl + indent, spacing + indent + left, spacing + indent + left, rtl,
                  spacing + centre, name + spacing + centre,
                  spacing, // the second chapter's name, an empty line
                  rtl + indent, spacing + indent + left}));
}

// The lines of a PDF's page as pdftotext places them: the left and right edges of each.
std::vector<std::pair<double, double>> lineEdges(const std::string& pdf, int page)
{
    const auto laidOut =
        runPoppler("pdftotext", {"-bbox-layout", "-f", QString::number(page), "-l",
                                 QString::number(page), QString::fromStdString(pdf), "-"});
    std::vector<std::pair<double, double>> edges;
    static const QRegularExpression line(
        R"re(<line xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)")re");
    for (auto match = line.globalMatch(QString::fromStdString(laidOut ? laidOut->output : ""));
         match.hasNext();) {
        const auto found = match.next();
        edges.emplace_back(found.captured(1).toDouble(), found.captured(2).toDouble());
    }
    return edges;
}

// On A4 (595 points wide) with one-inch margins and a first-line indent of half an inch: a
// right-to-left paragraph's lines end at the right margin, its first line half an inch before
// it; a left-to-right one's lines begin at the left margin, its first half an inch after it.
void expectParagraphEdges(const std::vector<std::pair<double, double>>& lines)
{
    constexpr double kLeft = 72;
    constexpr double kRight = 595.28 - 72;
    constexpr double kIndent = 36;
    constexpr double kNear = 1.5;
    // The chapter's name, the Hebrew paragraph on two lines, the English one on two lines.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NEAR(lines[1].second, kRight - kIndent, kNear);
    EXPECT_NEAR(lines[2].second, kRight, kNear);
    EXPECT_GT(lines[2].first, kLeft + kNear) << "its last line is short, at the right";
    EXPECT_NEAR(lines[3].first, kLeft + kIndent, kNear);
    EXPECT_NEAR(lines[4].first, kLeft, kNear);
}

TEST(RightToLeftTest, PdfStartsRightToLeftParagraphsAtTheRightWithTheirIndent)
{
    TempDir dir;
    const auto pdf = buildManuscriptPdf("Book", {}, sampleBook());
    ASSERT_TRUE(pdf.has_value()) << pdf.error().message;
    writeFile(dir.path("book.pdf"), *pdf);
    if (!runPoppler("pdftotext", {"-v"}))
        GTEST_SKIP() << "pdftotext is not installed (scripts/install-deps.sh installs it)";
    expectParagraphEdges(lineEdges(dir.path("book.pdf"), 2));
}

// LibreOffice, a reader of the DOCX, lays it out the same way.
TEST(RightToLeftTest, LibreOfficeLaysOutTheDocxFromTheRight)
{
    TempDir dir;
    const auto docx = buildManuscriptDocx("Book", {}, sampleBook(), {});
    ASSERT_TRUE(docx.has_value()) << docx.error().message;
    writeFile(dir.path("book.docx"), *docx);
    const auto converted = libreOfficePdf(dir.path("book.docx"), dir.root());
    if (!converted || !runPoppler("pdftotext", {"-v"}))
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps.sh "
                        "installs them)";
    ASSERT_EQ(converted->exitCode, 0) << converted->output;
    expectParagraphEdges(lineEdges(converted->output, 2));
}

} // namespace
} // namespace fenn::publishing
