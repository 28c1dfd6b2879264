/*
 * Assembles the DOCX package in memory as a ZIP archive. Each part is either generated by a
 * function or copied from a constant, then handed to one ZipWriter, whose finish() gives the bytes
 * or the error that the caller receives. A folder entry is added before the files inside it.
 */
#include "publishing/docx_writer.h"

#include "publishing/docx_document.h"
#include "publishing/docx_parts.h"
#include "publishing/zip_writer.h"

namespace fenn::publishing {

Result<std::string> buildManuscriptDocx(std::string_view bookName, const ExportMetadata& metadata,
                                        const std::vector<store::ChapterRecord>& chapters,
                                        ExportTime exportTime)
{
    ZipWriter zip(toTimeT(exportTime), kDocxDeflateLevel);
    // Takes the XML by value so that generated text can be moved into the archive.
    const auto part = [&](const char* name, std::string xml) {
        zip.addFile(name, std::move(xml), ZipMethod::Deflated);
    };
    zip.addFolder("word/");
    zip.addFolder("word/_rels/");
    part("word/_rels/document.xml.rels", std::string(docx::kDocumentRelationships));
    part("word/document.xml", manuscriptDocumentXml(bookName, metadata, chapters));
    part("word/styles.xml", docx::stylesXml());
    zip.addFolder("docProps/");
    part("docProps/core.xml", docx::corePropertiesXml(exportTime));
    part("word/numbering.xml", docx::numberingXml());
    zip.addFolder("_rels/");
    part("_rels/.rels", std::string(docx::kPackageRelationships));
    // The package format fixes this name, brackets included, and its place at the root; consumers
    // look here for the type of each part.
    part("[Content_Types].xml", std::string(docx::kContentTypes));
    part("docProps/custom.xml", std::string(docx::kCustomProperties));
    part("docProps/app.xml", std::string(docx::kAppProperties));
    part("word/footnotes.xml", docx::notesXml(docx::NoteKind::Footnote));
    // Relationships of a part are found by name: a _rels folder beside the part, then the part's
    // file name with .rels added. Renaming a part means renaming this entry as well.
    part("word/_rels/footnotes.xml.rels", std::string(docx::kEmptyRelationships));
    part("word/endnotes.xml", docx::notesXml(docx::NoteKind::Endnote));
    part("word/_rels/endnotes.xml.rels", std::string(docx::kEmptyRelationships));
    part("word/settings.xml", std::string(docx::kSettings));
    part("word/comments.xml", std::string(docx::kComments));
    part("word/_rels/comments.xml.rels", std::string(docx::kEmptyRelationships));
    part("word/fontTable.xml", std::string(docx::kFontTable));
    part("word/_rels/fontTable.xml.rels", std::string(docx::kEmptyRelationships));
    return zip.finish();
}

} // namespace fenn::publishing
