// Exported files meet the programs that read them: epubcheck, LibreOffice and unzip.

#include "chapter_fixture.h"
#include "publishing/docx_writer.h"
#include "publishing/epub_writer.h"
#include "publishing/workspace_archive.h"
#include "support/temp_dir.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

struct ProcessResult
{
    int exitCode = -1;
    std::string output; // standard output and standard error
};

// Runs a program to completion; consumers such as LibreOffice take a while to start.
ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs = 180000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProcessResult result;
    if (!process.waitForStarted(timeoutMs) || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = "did not finish: " + process.errorString().toStdString();
        return result;
    }
    result.output = process.readAll().toStdString();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A short book that exercises what the writers escape, drop or map.
std::vector<store::ChapterRecord> sampleChapters()
{
    const std::string tricky =
        std::string("Fish & chips < 3 > 2, \"quoted\" and 'single'\tafter a tab; ") +
        "controls [\x01\x0B\x1F] dropped; clef \xF0\x9D\x84\x9E and smile \xF0\x9F\x98\x80; "
        "stray byte [\xFF] dropped; noncharacter [\xEF\xBF\xBE] dropped.";
    return {
        {"Arrival & Departure", "arrival",
         chapterDocument(
             {paragraph({tabLeaf(), textLeaf("The ship came in at dawn. "), textLeaf("Nobody", 1),
                         textLeaf(" was waiting, "), textLeaf("not even", 2), textLeaf(" the "),
                         textLeaf("harbour master", 3), textLeaf(".")}),
              paragraph({textLeaf(tricky)}), sceneBreak(), heading({textLeaf("Later", 1)}),
              paragraph({textLeaf("First line"), lineBreak(), textLeaf("second line")}),
              paragraph({}), paragraph({textLeaf("Justified text.")}, "justify")})},
        {"The Keeper's Log", "keeper",
         chapterDocument({paragraph({textLeaf("Entries, one by one.")}), sceneBreak(),
                          paragraph({textLeaf("The end of the log.")})})},
        {"Unwritten", "unwritten", nullptr},
    };
}

ExportMetadata sampleMetadata()
{
    ExportMetadata metadata;
    metadata.author = "Ann O'Hara & Bo";
    metadata.language = "en";
    metadata.publisher = "Small <Press>";
    metadata.description = "A tale of \"ships\".";
    metadata.subject = "Fiction";
    metadata.rights = "All rights reserved";
    return metadata;
}

const ExportTime kExportTime =
    std::chrono::sys_days{std::chrono::year{2026} / 5 / 4} + std::chrono::hours{12};

TEST(ConsumerValidationTest, EpubcheckFindsNoErrorsOrWarnings)
{
    // Debian installs epubcheck as the jar itself, which runs directly only where the kernel is
    // set up to hand jars to Java; through java -jar it runs everywhere.
    const QString epubcheck =
        QFileInfo(QStandardPaths::findExecutable("epubcheck")).canonicalFilePath();
    const QString java = QStandardPaths::findExecutable("java");
    if (epubcheck.isEmpty() || (epubcheck.endsWith(".jar") && java.isEmpty()))
        GTEST_SKIP() << "epubcheck is not installed (scripts/install-deps.sh installs it)";
    TempDir dir;
    const auto chapters = sampleChapters();
    const auto epub = buildEpub(
        EpubBook{"The Harbour \"Book\"", sampleMetadata(), chapters, std::nullopt}, kExportTime);
    ASSERT_TRUE(epub.has_value()) << epub.error();
    const std::string path = dir.path("harbour.epub");
    writeFile(path, *epub);

    const ProcessResult result = epubcheck.endsWith(".jar")
                                     ? run(java, {"-jar", epubcheck, q(path)})
                                     : run(epubcheck, {q(path)});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("No errors or warnings detected"), std::string::npos)
        << result.output;
}

TEST(ConsumerValidationTest, LibreOfficeReadsTheManuscriptInOrder)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (soffice.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP()
            << "LibreOffice or pdftotext is not installed (scripts/install-deps.sh installs them)";
    TempDir dir;
    const auto docx = buildManuscriptDocx("The Harbour \"Book\"", sampleMetadata(),
                                          sampleChapters(), kExportTime);
    ASSERT_TRUE(docx.has_value()) << docx.error();
    writeFile(dir.path("harbour.docx"), *docx);

    // An own profile, so that parallel runs do not share LibreOffice's user installation.
    const QString profile = "-env:UserInstallation=file://" + q(dir.path("profile"));
    const ProcessResult converted =
        run(soffice, {profile, "--headless", "--convert-to", "pdf", "--outdir", q(dir.root()),
                      q(dir.path("harbour.docx"))});
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    const ProcessResult text =
        run(pdftotext, {q(dir.path("harbour.pdf")), q(dir.path("harbour.txt"))});
    ASSERT_EQ(text.exitCode, 0) << text.output;

    // Compared without spaces: the PDF text spaces justified and centred lines in its own way.
    const auto withoutSpaces = [](std::string text) {
        std::erase(text, ' ');
        return text;
    };
    const std::string pdfText = withoutSpaces(readFile(dir.path("harbour.txt")));
    std::size_t from = 0;
    for (const char* expected : {"The Harbour \"Book\"", "Ann O'Hara & Bo", "Arrival & Departure",
                                 "harbour master", "Fish & chips < 3 > 2", "* * *", "Later",
                                 "The Keeper's Log", "The end of the log.", "Unwritten"}) {
        const std::size_t at = pdfText.find(withoutSpaces(expected), from);
        EXPECT_NE(at, std::string::npos)
            << "\"" << expected << "\" missing after offset " << from << " in:\n"
            << pdfText;
        if (at != std::string::npos)
            from = at;
    }
}

TEST(ConsumerValidationTest, UnzipAcceptsTheArchiveAndItsManifestParses)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    TempDir dir;
    const auto chapters = sampleChapters();
    store::WorkspaceTree tree{
        "Sea \"Stories\"",
        {{"Harbour", "harbour", {{"Book 1", "book-1", {}}}}, {"Empty", "empty", {}}}};
    std::map<std::string, store::ChapterContent> contents;
    for (const store::ChapterRecord& chapter : chapters) {
        tree.series[0].books[0].chapters.push_back({chapter.name, chapter.slug});
        contents[chapter.slug] = chapter.content;
    }
    const auto archive = buildWorkspaceArchive(
        tree,
        [&](std::string_view, std::string_view,
            std::string_view slug) -> const store::ChapterContent* {
            const auto found = contents.find(std::string(slug));
            return found == contents.end() ? nullptr : &found->second;
        },
        kExportTime);
    ASSERT_TRUE(archive.has_value()) << archive.error();
    writeFile(dir.path("sea.zip"), *archive);

    const ProcessResult tested = run(unzip, {"-t", q(dir.path("sea.zip"))});
    EXPECT_EQ(tested.exitCode, 0) << tested.output;
    EXPECT_NE(tested.output.find("No errors detected"), std::string::npos) << tested.output;

    const ProcessResult manifest = run(unzip, {"-p", q(dir.path("sea.zip")), "manifest.json"});
    ASSERT_EQ(manifest.exitCode, 0) << manifest.output;
    const auto parsed = nlohmann::json::parse(manifest.output, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << manifest.output;
    EXPECT_EQ(parsed["name"], "Sea \"Stories\"");
    EXPECT_EQ(parsed["series"][0]["books"][0]["chapters"][1]["name"], "The Keeper's Log");
    EXPECT_EQ(parsed["series"][1]["books"], nlohmann::json::array());
}

} // namespace
} // namespace fenn::publishing
