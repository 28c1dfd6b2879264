// The PDF manuscript read back by poppler's tools, as a reader's PDF viewer would.

#include "chapter_fixture.h"
#include "publishing/pdf_writer.h"
#include "support/temp_dir.h"
#include "support/validators.h"

#include <QFont>
#include <QFontInfo>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// About 300 words in one paragraph: it goes on over the page it starts on.
std::string longParagraph()
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "The tide came in over the stones. ";
    return text + "Last words of the long paragraph.";
}

std::vector<store::ChapterRecord> sampleChapters()
{
    return {
        {"Arrival", "arrival",
         chapterDocument({paragraph({tabLeaf(), textLeaf("The ship came in at "),
                                     textLeaf("dawn", 1), textLeaf(", "), textLeaf("slowly", 2),
                                     textLeaf(", "), textLeaf("at last", 3), textLeaf(".")}),
                          sceneBreak(),
                          paragraph({textLeaf("First line"), lineBreak(), textLeaf("second")}),
                          paragraph({textLeaf(longParagraph())})})},
        {"The Keeper's Log", "keeper", chapterDocument({paragraph({textLeaf("Entries.")})})},
        {"Unwritten", "unwritten", "null"},
    };
}

struct WrittenPdf
{
    std::string path;
    std::string fonts; // pdffonts
};

std::optional<WrittenPdf> writePdf(const TempDir& dir, const ExportMetadata& metadata)
{
    const auto pdf = buildManuscriptPdf("The Harbour", metadata, bookChapters(sampleChapters()));
    EXPECT_TRUE(pdf.has_value()) << pdf.error();
    const std::string path = dir.path("harbour.pdf");
    writeFile(path, pdf.value_or(std::string()));
    const auto fonts = runPoppler("pdffonts", {q(path)});
    if (!fonts || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        return std::nullopt;
    EXPECT_EQ(fonts->exitCode, 0) << fonts->output;
    return WrittenPdf{path, fonts->output};
}

// The font names of pdffonts' table, each checked to be embedded.
std::vector<std::string> embeddedFonts(const std::string& table)
{
    std::vector<std::string> names;
    const QStringList lines = q(table).split('\n', Qt::SkipEmptyParts);
    const qsizetype embedded = lines.value(0).indexOf("emb");
    for (qsizetype i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].mid(embedded, 3), "yes") << lines[i].toStdString();
        names.push_back(lines[i].section(' ', 0, 0).toStdString());
    }
    return names;
}

// The family the font database answers for a manuscript font, as PDF font names spell it.
std::string resolvedFamily(const char* family)
{
    return QFontInfo(QFont(family)).family().remove(' ').toStdString();
}

TEST(PdfWriterTest, SubmissionManuscriptHasItsPaperFontsMetadataTitlePageAndHeader)
{
    TempDir dir;
    const auto pdf = writePdf(dir, submissionMetadata());
    if (!pdf)
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps.sh installs it)";

    EXPECT_EQ(pdfInfo(pdf->path, "Title"), "The Harbour");
    EXPECT_EQ(pdfInfo(pdf->path, "Author"), "Ann O'Hara");
    EXPECT_EQ(pdfInfo(pdf->path, "Page size"), "612 x 792 pts (letter)");
    // The title page, two pages of the first chapter, one each for the other two.
    EXPECT_EQ(pdfInfo(pdf->path, "Pages"), "5");

    // Regular, bold, italic and bold italic of the one family, every one embedded.
    const std::vector<std::string> fonts = embeddedFonts(pdf->fonts);
    const std::string family = resolvedFamily("Courier New");
    for (const char* style : {"", "Bold", "Italic", "BoldItalic"})
        EXPECT_TRUE(std::ranges::any_of(fonts,
                                        [&](const std::string& name) {
                                            return name.find(family) != std::string::npos &&
                                                   name.ends_with(style);
                                        }))
            << family << style << " not in\n"
            << pdf->fonts;

    const std::string titlePage = pdfPageText(pdf->path, 1);
    for (const char* expected : {"Ann O'Hara", "about 300 words", "1 Quay & Dock", "The Harbour"})
        EXPECT_NE(titlePage.find(expected), std::string::npos) << expected << " in\n" << titlePage;
    EXPECT_EQ(titlePage.find(" / "), std::string::npos) << "no header on the title page";

    // Every later page opens with the header and its number; each chapter opens its page, and
    // the long paragraph goes on over the third.
    const std::vector<std::pair<int, std::string>> opening{
        {2, "Arrival"}, {3, ""}, {4, "The Keeper's Log"}, {5, "Unwritten"}};
    for (const auto& [page, chapter] : opening) {
        SCOPED_TRACE(page);
        const std::string text = pdfPageText(pdf->path, page);
        const std::string header = "O'Hara / THE HARBOUR / " + std::to_string(page) + "\n";
        EXPECT_TRUE(text.starts_with(header)) << text;
        if (!chapter.empty()) {
            EXPECT_EQ(text.substr(text.find_first_not_of(" \n", header.size()), chapter.size()),
                      chapter)
                << text;
        }
    }
    const std::string arrival = pdfPageText(pdf->path, 2);
    for (const char* expected : {"dawn, slowly, at last.", "\n#\n", "First line\nsecond"})
        EXPECT_NE(arrival.find(expected), std::string::npos) << expected << " in\n" << arrival;
    EXPECT_NE(pdfPageText(pdf->path, 3).find("Last words"), std::string::npos);
}

TEST(PdfWriterTest, PlainManuscriptIsA4InTimesWithTheShortTitlePageAndNoHeader)
{
    TempDir dir;
    ExportMetadata metadata;
    metadata.author = "Unknown";
    const auto pdf = writePdf(dir, metadata);
    if (!pdf)
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps.sh installs it)";

    EXPECT_EQ(pdfInfo(pdf->path, "Page size"), "595 x 842 pts (A4)");
    EXPECT_EQ(pdfInfo(pdf->path, "Author"), "Unknown");
    EXPECT_EQ(pdfInfo(pdf->path, "Pages"), "4"); // Times on A4 holds the first chapter
    const std::string family = resolvedFamily("Times New Roman");
    for (const std::string& font : embeddedFonts(pdf->fonts))
        EXPECT_NE(font.find(family), std::string::npos) << font;

    EXPECT_EQ(pdfPageText(pdf->path, 1), "The Harbour\nUnknown\n\n\f");
    const std::string arrival = pdfPageText(pdf->path, 2);
    EXPECT_TRUE(arrival.starts_with("Arrival\n")) << arrival;
    EXPECT_NE(arrival.find("\n***\n"), std::string::npos) << arrival; // pdftotext drops its spaces

    // The chapters in order, each name once.
    const auto text = runPoppler("pdftotext", {q(pdf->path), "-"});
    ASSERT_TRUE(text);
    std::size_t from = 0;
    for (const char* chapter : {"Arrival", "The Keeper's Log", "Unwritten"}) {
        const std::size_t at = text->output.find(chapter, from);
        EXPECT_NE(at, std::string::npos) << chapter;
        from = at == std::string::npos ? from : at;
    }
}

} // namespace
} // namespace fenn::publishing
