/*
 * Assembles the manuscript's DOCX package by adding every part to one ZipWriter and returning what
 * finish() gives. Folder entries go in ahead of the files they hold. The fixed parts come from
 * docx_parts, while the main document and the header are built from the book, and all of them
 * share the writer's single timestamp and compression level.
 */
#include "publishing/export/docx_writer.h"

#include "publishing/export/docx_document.h"
#include "publishing/export/docx_parts.h"
#include "publishing/export/manuscript_format.h"
#include "publishing/formats/zip_writer.h"

namespace fenn::publishing {

Result<std::string> buildManuscriptDocx(std::string_view bookName, const ExportMetadata& metadata,
                                        const std::vector<BookChapter>& chapters,
                                        ExportTime exportTime)
{
    ZipWriter zip(toTimeT(exportTime), kDocxDeflateLevel);
    const auto part = [&](std::string_view name, std::string_view xml) {
        zip.addDeflated(name, std::string(xml));
    };
    // Read once and used three times: for the relationship, the content type and the header part
    // itself. The three must agree, since a relationship to a part that is absent makes the
    // package inconsistent.
    const bool runningHeader = manuscriptFormat(metadata).runningHeader;
    zip.addFolder("word/");
    zip.addFolder("word/_rels/");
    part("word/_rels/document.xml.rels", docx::documentRelationships(runningHeader));
    zip.addDeflated("word/document.xml", manuscriptDocumentXml(bookName, metadata, chapters));
    part("word/styles.xml", docx::stylesXml());
    zip.addFolder("docProps/");
    part("docProps/core.xml", docx::corePropertiesXml(exportTime));
    part("word/numbering.xml", docx::numberingXml());
    zip.addFolder("_rels/");
    part("_rels/.rels", docx::kPackageRelationships);
    part("[Content_Types].xml", docx::contentTypes(runningHeader));
    part("docProps/custom.xml", docx::kCustomProperties);
    part("docProps/app.xml", docx::kAppProperties);
    part("word/footnotes.xml", docx::notesXml(docx::NoteKind::Footnote));
    part("word/_rels/footnotes.xml.rels", docx::kEmptyRelationships);
    part("word/endnotes.xml", docx::notesXml(docx::NoteKind::Endnote));
    part("word/_rels/endnotes.xml.rels", docx::kEmptyRelationships);
    part("word/settings.xml", docx::kSettings);
    part("word/comments.xml", docx::kComments);
    part("word/_rels/comments.xml.rels", docx::kEmptyRelationships);
    part("word/fontTable.xml", docx::kFontTable);
    part("word/_rels/fontTable.xml.rels", docx::kEmptyRelationships);
    // Its folder entry was added above, and programs find parts by name, so coming last does no
    // harm.
    if (runningHeader)
        part(docx::kHeaderPart, runningHeaderXml(bookName, metadata));
    return zip.finish();
}

} // namespace fenn::publishing
