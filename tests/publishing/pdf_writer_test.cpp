// The PDF manuscript read back by poppler's tools, as a reader's PDF viewer would.

#include "chapter_fixture.h"
#include "publishing/export/pdf_joining.h"
#include "publishing/export/pdf_writer.h"
#include "support/recorded_progress.h"
#include "support/temp_dir.h"
#include "support/validators.h"

#include <QBuffer>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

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
    EXPECT_TRUE(pdf.has_value()) << pdf.error().message;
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

// A chapter of `paragraphs` paragraphs of about 120 words each, the chapter's name in each so that
// every page shows whose it is.
store::ChapterRecord longChapter(const std::string& name, int paragraphs)
{
    std::vector<Node> blocks;
    for (int i = 0; i < paragraphs; ++i) {
        std::string text = name + " " + std::to_string(i) + ".";
        for (int words = 0; words < 20; ++words)
            text += " The tide came in, grey.";
        blocks.push_back(paragraph({tabLeaf(), textLeaf(text)}));
    }
    return {name, name, chapterDocument(blocks)};
}

std::string pdfText(const std::string& path)
{
    const auto text = runPoppler("pdftotext", {q(path), "-"});
    return text && text->exitCode == 0 ? text->output : std::string();
}

TEST(PdfWriterTest, ALongBookLaidOutInPartsReadsAsOneLaidOutAlone)
{
    // Five chapters of different lengths, about 110,000 words: enough text for three parts.
    std::vector<store::ChapterRecord> records;
    for (const auto& [name, paragraphs] : std::vector<std::pair<std::string, int>>{
             {"Ebb", 300}, {"Flood", 120}, {"Slack", 20}, {"Spring", 260}, {"Neap", 220}})
        records.push_back(longChapter(name, paragraphs));
    const std::vector<BookChapter> chapters = bookChapters(records);

    TempDir dir;
    std::map<int, std::string> paths;
    std::map<int, test::RecordedProgress> progress;
    for (const int threads : {1, 3}) {
        const auto pdf = buildManuscriptPdf("The Harbour", submissionMetadata(), chapters, threads,
                                            &progress[threads]);
        ASSERT_TRUE(pdf.has_value()) << pdf.error().message;
        paths[threads] = dir.path("harbour-" + std::to_string(threads) + ".pdf");
        writeFile(paths[threads], *pdf);
    }
    // Every page drawn is reported, of an estimate of all the pages that the count never passes
    // and that the pages counted before the parts are drawn make close.
    for (const auto& [threads, reported] : progress) {
        SCOPED_TRACE(threads);
        const auto reports = reported.reports();
        ASSERT_FALSE(reports.empty());
        std::int64_t most = 0;
        for (const auto& [done, total] : reports) {
            EXPECT_LE(done, total);
            most = std::max(most, done);
        }
        EXPECT_EQ(std::to_string(most), pdfInfo(paths[threads], "Pages"));
        const double estimate = double(reports.front().second);
        EXPECT_NEAR(estimate / double(most), 1.0, threads == 1 ? 0.35 : 0.1);
    }
    const auto fonts = runPoppler("pdffonts", {q(paths[3])});
    if (!fonts)
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps.sh installs it)";

    // Each of the three parts embeds its own subsets: three times the alone one's fonts.
    const auto aloneFonts = runPoppler("pdffonts", {q(paths[1])});
    ASSERT_TRUE(aloneFonts);
    EXPECT_EQ(embeddedFonts(fonts->output).size(), 3 * embeddedFonts(aloneFonts->output).size());

    // The same pages with the same text, the running header numbering on across the joins.
    const std::string pages = pdfInfo(paths[1], "Pages");
    EXPECT_GT(std::stoi(pages), 300);
    EXPECT_EQ(pdfInfo(paths[3], "Pages"), pages);
    EXPECT_EQ(pdfText(paths[3]), pdfText(paths[1]));
    const int last = std::stoi(pages);
    EXPECT_TRUE(pdfPageText(paths[3], last).starts_with("O'Hara / THE HARBOUR / " + pages + "\n"));
    for (const char* field : {"Title", "Author", "Creator"})
        EXPECT_EQ(pdfInfo(paths[3], field), pdfInfo(paths[1], field)) << field;
    EXPECT_EQ(pdfInfo(paths[3], "Author"), "Ann O'Hara");
}

TEST(PdfWriterTest, ALayoutAskedToStopEndsWithoutAFile)
{
    const std::vector<BookChapter> chapters =
        bookChapters({longChapter("Ebb", 250), longChapter("Flood", 200)});
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        test::RecordedProgress stopAfterFive(5);
        const auto pdf = buildManuscriptPdf("The Harbour", submissionMetadata(), chapters, threads,
                                            &stopAfterFive);
        ASSERT_FALSE(pdf.has_value());
        EXPECT_EQ(pdf.error().kind, ErrorKind::Cancelled);
        EXPECT_LT(stopAfterFive.reports().size(), 20u) << "it stops at the next page";
    }
}

// Leaves this process no further thread or process to start: as root first becomes nobody,
// whom the limit binds (it does not bind root).
void allowNoMoreThreads()
{
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
        std::_Exit(2);
    const rlimit one{1, 1};
    if (setrlimit(RLIMIT_NPROC, &one) != 0)
        std::_Exit(3);
}

TEST(PdfWriterDeathTest, ALongBookIsWrittenWhenNoThreadCanBeStarted)
{
    // About 35,000 words: two parts, which then are laid out one after the other on this thread.
    const std::vector<BookChapter> chapters =
        bookChapters({longChapter("Ebb", 250), longChapter("Flood", 200)});
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            allowNoMoreThreads();
            const auto pdf = buildManuscriptPdf("The Harbour", submissionMetadata(), chapters, 3);
            std::_Exit(pdf && pdf->starts_with("%PDF-") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A one-page PDF from Qt's writer showing `text`.
QByteArray onePagePdf(const QString& text)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle("Parts");
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), text);
    }
    return bytes;
}

TEST(PdfJoiningTest, JoinsThePartsInOrderUnderTheFirstOnesInformation)
{
    const auto joined =
        joinPdfParts({onePagePdf("one"), onePagePdf("two"), onePagePdf("three")}, "Zoë Ångström");
    ASSERT_TRUE(joined.has_value()) << joined.error().message;
    TempDir dir;
    const std::string path = dir.path("joined.pdf");
    writeFile(path, *joined);
    if (!runPoppler("pdfinfo", {q(path)}))
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps.sh installs it)";
    EXPECT_EQ(pdfInfo(path, "Pages"), "3");
    EXPECT_EQ(pdfInfo(path, "Title"), "Parts");
    EXPECT_EQ(pdfInfo(path, "Author"), "Zoë Ångström");
    for (const auto& [page, text] :
         std::vector<std::pair<int, std::string>>{{1, "one"}, {2, "two"}, {3, "three"}})
        EXPECT_EQ(pdfPageText(path, page), text + "\n\n\f");
}

TEST(PdfJoiningTest, FailsWithQpdfsReasonWhenAPartIsNoPdf)
{
    const auto joined = joinPdfParts({onePagePdf("one"), QByteArray("not a PDF")}, "A");
    ASSERT_FALSE(joined.has_value());
    EXPECT_TRUE(
        joined.error().message.starts_with("the PDF could not be put together: part 2 of the PDF"))
        << joined.error().message;
}

} // namespace
} // namespace fenn::publishing
