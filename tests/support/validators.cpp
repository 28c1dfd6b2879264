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
    process.setWorkingDirectory(workingFolder);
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

std::optional<ProcessResult> runEpubcheck(const std::string& epubPath)
{
    // Debian installs epubcheck as the jar itself, which runs directly only where the kernel is
    // set up to hand jars to Java; through java -jar it runs everywhere.
    const QString epubcheck =
        QFileInfo(QStandardPaths::findExecutable("epubcheck")).canonicalFilePath();
    const QString java = QStandardPaths::findExecutable("java");
    if (epubcheck.isEmpty() || (epubcheck.endsWith(".jar") && java.isEmpty()))
        return std::nullopt;
    return epubcheck.endsWith(".jar") ? runProgram(java, {"-jar", epubcheck, q(epubPath)})
                                      : runProgram(epubcheck, {q(epubPath)});
}

std::optional<ProcessResult> libreOfficeText(const std::string& docxPath,
                                             const std::string& workDir)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (soffice.isEmpty() || pdftotext.isEmpty())
        return std::nullopt;
    // An own profile, so that parallel runs do not share LibreOffice's user installation.
    const QString profile = "-env:UserInstallation=file://" + q(workDir) + "/profile";
    ProcessResult converted = runProgram(
        soffice, {profile, "--headless", "--convert-to", "pdf", "--outdir", q(workDir), q(docxPath)});
    if (converted.exitCode != 0)
        return converted;
    const QString pdf = q(workDir) + "/" + QFileInfo(q(docxPath)).completeBaseName() + ".pdf";
    return runProgram(pdftotext, {pdf, "-"});
}

std::optional<ProcessResult> runUnzip(const QStringList& arguments)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        return std::nullopt;
    return runProgram(unzip, arguments);
}

} // namespace fenn::test
