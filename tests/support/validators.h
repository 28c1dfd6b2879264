#pragma once

// The programs that read exported files, run as a reader would: epubcheck, LibreOffice (with
// pdftotext to read back what it laid out) and unzip. Each returns nothing when the program is
// not installed (scripts/install-deps.sh installs them), so a test can skip.

#include <QProcessEnvironment>
#include <QStringList>
#include <optional>
#include <string>

namespace fenn::test {

struct ProcessResult
{
    int exitCode = -1;
    std::string output; // standard output and standard error
};

// Runs a program to completion; consumers such as LibreOffice take a while to start.
ProcessResult runProgram(const QString& program, const QStringList& arguments,
                         int timeoutMs = 180000);
// The same in `environment`, from the folder `workingFolder`.
ProcessResult runProgramIn(const QProcessEnvironment& environment, const QString& workingFolder,
                           const QString& program, const QStringList& arguments,
                           int timeoutMs = 180000);

// epubcheck on an EPUB file; a clean file exits 0 with "No errors or warnings detected".
std::optional<ProcessResult> runEpubcheck(const std::string& epubPath);

// The text LibreOffice lays out from a DOCX file: converted to PDF in `workDir`, then read with
// pdftotext. On success exitCode is 0 and output the text; otherwise the failing step's output.
std::optional<ProcessResult> libreOfficeText(const std::string& docxPath,
                                             const std::string& workDir);

// `unzip` with the given arguments ("-t" to test, "-p" to print an entry).
std::optional<ProcessResult> runUnzip(const QStringList& arguments);

} // namespace fenn::test
