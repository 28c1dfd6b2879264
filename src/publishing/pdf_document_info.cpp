#include "publishing/pdf_document_info.h"

#include <QRegularExpression>
#include <fmt/format.h>

namespace fenn::publishing {
namespace {

// A PDF text string: UTF-16 big-endian after its byte order mark, written in hexadecimal so that
// no character of the name needs escaping.
QByteArray pdfTextString(const QString& text)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return "<" + utf16.toHex().toUpper() + ">";
}

// The number after `name` in the last trailer dictionary ("/Info 1 0 R" gives 1).
std::optional<qsizetype> trailerNumber(QByteArrayView trailer, QByteArrayView name)
{
    const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral("\\s+(\\d+)"));
    const auto match = pattern.match(QString::fromLatin1(trailer));
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qsizetype value = match.captured(1).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

Result<QByteArray> withPdfAuthor(QByteArray pdf, const QString& author)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startXrefAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startXrefAt < trailerAt)
        return fail("the PDF writer's output has no trailer");
    const QByteArrayView trailer(pdf.constData() + trailerAt, pdf.size() - trailerAt);
    const auto size = trailerNumber(trailer, "/Size");
    const auto info = trailerNumber(trailer, "/Info");
    const auto root = trailerNumber(trailer, "/Root");
    const auto previous = trailerNumber(trailer, "startxref");
    if (!size || !info || !root || !previous)
        return fail("the PDF writer's trailer lacks its size, information, catalogue or table");
    // The file's identifier, when it has one, stays the same across the update.
    const QString id = QRegularExpression(QStringLiteral("/ID\\s*\\[[^\\]]*\\]"))
                           .match(QString::fromLatin1(trailer))
                           .captured();

    // The information dictionary as written, to be repeated with the author added.
    const QByteArray objectStart = "\n" + QByteArray::number(*info) + " 0 obj\n";
    const qsizetype objectAt = pdf.indexOf(objectStart);
    const qsizetype dictionaryStart = pdf.indexOf("<<", objectAt);
    const qsizetype objectEnd = pdf.indexOf("endobj", dictionaryStart);
    const qsizetype dictionaryEnd = pdf.lastIndexOf(">>", objectEnd);
    if (objectAt < 0 || dictionaryStart < 0 || objectEnd < 0 || dictionaryEnd < dictionaryStart)
        return fail("the PDF writer's document information was not found");
    const QByteArray entries = pdf.mid(dictionaryStart + 2, dictionaryEnd - dictionaryStart - 2);

    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const qsizetype updatedAt = pdf.size();
    pdf += QByteArray::number(*info) + " 0 obj\n<<" + entries + "\n/Author " +
           pdfTextString(author) + "\n>>\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    pdf += fmt::format("xref\n{} 1\n{:010} 00000 n \ntrailer\n<<\n/Size {}\n/Info {} 0 R\n"
                       "/Root {} 0 R\n/Prev {}\n",
                       *info, updatedAt, *size, *info, *root, *previous)
               .c_str();
    if (!id.isEmpty())
        pdf += id.toLatin1() + "\n";
    pdf += fmt::format(">>\nstartxref\n{}\n%%EOF\n", xrefAt).c_str();
    return pdf;
}

} // namespace fenn::publishing
