#pragma once

#include "publishing/formats/export_time.h"

#include <string>
#include <string_view>

namespace fenn::publishing::docx {

// The fixed parts of the manuscript package, each a complete XML part.
extern const std::string_view kPackageRelationships;
extern const std::string_view kEmptyRelationships;
extern const std::string_view kCustomProperties;
extern const std::string_view kAppProperties;
extern const std::string_view kSettings;
extern const std::string_view kComments;
extern const std::string_view kFontTable;

// The running header's part, its relationship from the main document and its name there.
inline constexpr std::string_view kHeaderPart = "word/header1.xml";
inline constexpr std::string_view kHeaderRelationshipId = "rId8";

// The main document's relationships and the content types, with the running header's part when
// the manuscript has one.
std::string documentRelationships(bool runningHeader);
std::string contentTypes(bool runningHeader);

enum class NoteKind { Footnote, Endnote };

// The footnotes or endnotes part: the separator and continuation-separator notes only.
std::string notesXml(NoteKind kind);
std::string stylesXml();
std::string numberingXml();
// dc:creator and cp:lastModifiedBy "Un-named", revision 1, created and modified at `exportTime`.
std::string corePropertiesXml(ExportTime exportTime);

} // namespace fenn::publishing::docx
