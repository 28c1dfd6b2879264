/*
 * Runs external command-line tools and hands back their exit code and output. The wrappers that
 * return an optional look their program up on the search path, give nullopt when it is absent, and
 * otherwise go through runProgram to runProgramIn, which starts the process and waits for it.
 * Reading a DOCX chains two tools: the PDF path that libreOfficePdf leaves in output becomes
 * pdftotext's input.
 */
#include "validators.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace fenn::test {

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

ProcessResult runProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    return runProgramIn(QProcessEnvironment::systemEnvironment(), {}, program, arguments,
                        timeoutMs);
}

ProcessResult runProgramIn(const QProcessEnvironment& environment, const QString& workingFolder,
                           const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // An empty folder, as runProgram passes, leaves the child in the caller's current directory.
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProcessResult result;
    // Each wait gets the full timeoutMs, so a slow start plus a slow run can take nearly twice
    // that. On failure exitCode keeps its initial -1.
    if (!process.waitForStarted(timeoutMs) || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = "did not finish: " + process.errorString().toStdString();
        return result;
    }
    result.output = process.readAll().toStdString();
    // A crashed program has no meaningful exit code, so it also reports -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

std::optional<ProcessResult> runEpubcheck(const std::string& epubPath)
{
    // Debian installs epubcheck as the jar itself, which runs directly only where the kernel is
    // set up to hand jars to Java; through java -jar it runs everywhere.
    const QString epubcheck =
        QFileInfo(QStandardPaths::findExecutable("epubcheck")).canonicalFilePath();
    const QString java = QStandardPaths::findExecutable("java");
    // The canonical path follows symlinks, so an epubcheck entry linked to a jar is recognised by
    // its suffix; only then is Java required.
    if (epubcheck.isEmpty() || (epubcheck.endsWith(".jar") && java.isEmpty()))
        return std::nullopt;
    return epubcheck.endsWith(".jar") ? runProgram(java, {"-jar", epubcheck, q(epubPath)})
                                      : runProgram(epubcheck, {q(epubPath)});
}

std::optional<ProcessResult> libreOfficeText(const std::string& docxPath,
                                             const std::string& workDir)
{
    // Checked first, so that no slow conversion runs when its result could not be read.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        return std::nullopt;
    const auto converted = libreOfficePdf(docxPath, workDir);
    if (!converted || converted->exitCode != 0)
        return converted;
    return runPoppler("pdftotext", {q(converted->output), "-"});
}

std::optional<ProcessResult> libreOfficePdf(const std::string& docxPath, const std::string& workDir)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        return std::nullopt;
    // An own profile, so that parallel runs do not share LibreOffice's user installation.
    const QString profile = "-env:UserInstallation=file://" + q(workDir) + "/profile";
    ProcessResult converted = runProgram(
        soffice, {profile, "--headless", "--convert-to", "pdf", "--outdir", q(workDir), q(docxPath)});
    // Success swaps the program's messages for the PDF path; only the last suffix is dropped, so
    // a.b.docx gives a.b.pdf.
    if (converted.exitCode == 0)
        converted.output =
            workDir + "/" + QFileInfo(q(docxPath)).completeBaseName().toStdString() + ".pdf";
    return converted;
}

std::optional<ProcessResult> runPoppler(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    return runProgram(program, arguments);
}

std::string pdfInfo(const std::string& pdfPath, const std::string& field)
{
    const auto info = runPoppler("pdfinfo", {q(pdfPath)});
    // With field "Pages", the line "Pages:  3" matches and mid(6), trimmed, gives "3". The colon
    // keeps "Page" from matching "Pages:".
    for (const QString& line : QString::fromStdString(info ? info->output : "").split('\n'))
        if (line.startsWith(q(field) + ":"))
            return line.mid(qsizetype(field.size()) + 1).trimmed().toStdString();
    return {};
}

std::string pdfPageText(const std::string& pdfPath, int page)
{
    const QString number = QString::number(page);
    // Equal first and last numbers select a single page, and "-" sends the text to standard
    // output.
    const auto text = runPoppler("pdftotext", {"-f", number, "-l", number, q(pdfPath), "-"});
    return text && text->exitCode == 0 ? text->output : std::string();
}

std::optional<ProcessResult> runUnzip(const QStringList& arguments)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        return std::nullopt;
    // No shell is involved, so wildcards reach unzip unexpanded.
    return runProgram(unzip, arguments);
}

} // namespace fenn::test
