/*
 * Joins PDFs held in memory by adding the pages of the later parts to the first part, which
 * becomes the joined document and keeps its own catalogue. The author is set on that document
 * before it is written to a string. qpdf reports errors by throwing, and these are turned into a
 * failed result.
 */
#include "publishing/pdf_joining.h"

#include <memory>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

namespace fenn::publishing {
namespace {

// A part read in place: qpdf reads the bytes it needs while the joined file is written, so the
// part's bytes stay where they are until then.
std::unique_ptr<QPDF> readPart(const QByteArray& bytes, std::size_t index)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    const std::string name = "part " + std::to_string(index + 1) + " of the PDF";
    pdf->processMemoryFile(name.c_str(), bytes.constData(), std::size_t(bytes.size()));
    return pdf;
}

void setAuthor(QPDF& pdf, std::string_view author)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        // The trailer refers to the information dictionary indirectly, so a new one is first made
        // an object of its own. A dictionary already there keeps its other entries.
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(std::string(author)));
}

} // namespace

Result<std::string> joinPdfParts(const std::vector<QByteArray>& parts, std::string_view author)
{
    if (parts.empty())
        return fail("a PDF needs at least one part to join");
    try {
        // Keeps the parts open until the write is done, because pages taken from another QPDF may
        // still read their stream data from it.
        std::vector<std::unique_ptr<QPDF>> read;
        for (std::size_t i = 0; i < parts.size(); ++i)
            read.push_back(readPart(parts[i], i));
        QPDF& joined = *read.front();
        QPDFPageDocumentHelper pages(joined);
        for (std::size_t i = 1; i < read.size(); ++i)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*read[i]).getAllPages())
                pages.addPage(page, false);
        setAuthor(joined, author);

        // The joined file is about as long as its parts together.
        std::string bytes;
        std::size_t length = 0;
        for (const QByteArray& part : parts)
            length += std::size_t(part.size());
        // Parts of 800 and 1600 bytes reserve 2400 + 300 bytes, so the string seldom has to grow
        // and move.
        bytes.reserve(length + length / 8);
        Pl_String output("joined PDF", nullptr, bytes);
        QPDFWriter writer(joined);
        writer.setOutputPipeline(&output);
        // Streams are copied as they are encoded, not unpacked and compressed again.
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.write();
        return bytes;
    } catch (const std::exception& error) {
        return fail(std::string("the PDF could not be put together: ") + error.what());
    }
}

} // namespace fenn::publishing
