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
// LibreOffice's conversion of a DOCX file to PDF in `workDir`; on success exitCode is 0 and
// output the path of the PDF.
std::optional<ProcessResult> libreOfficePdf(const std::string& docxPath,
                                            const std::string& workDir);

// One of poppler's PDF tools (pdfinfo, pdffonts, pdftotext, ...) with the given arguments.
std::optional<ProcessResult> runPoppler(const QString& tool, const QStringList& arguments);
// One field of pdfinfo's report on a PDF ("Title", "Page size", "Pages", ...), trimmed; empty when
// the report has no such field.
std::string pdfInfo(const std::string& pdfPath, const std::string& field);
// The text of one page of a PDF (from 1), as pdftotext lays it out; empty when it cannot be read.
std::string pdfPageText(const std::string& pdfPath, int page);

// `unzip` with the given arguments ("-t" to test, "-p" to print an entry).
std::optional<ProcessResult> runUnzip(const QStringList& arguments);

} // namespace fenn::test
