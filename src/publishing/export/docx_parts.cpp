/*
 * Supplies the XML parts of a DOCX package other than the document itself: fixed ones as string
 * constants, the others built on request from a flag, a note kind, a time or the style table. The
 * parts depend on each other by name: relationship targets and content type overrides have to
 * match the parts in the package, and style ids used in the document and the notes have to exist
 * in the style table. The functions keep no state between calls and return complete XML, so they
 * can be called in any order. The flag for the running header must be the same wherever it is
 * passed, or the package contradicts itself.
 */
#include "publishing/export/docx_parts.h"

#include <array>
#include <fmt/format.h>

namespace fenn::publishing::docx {

namespace {

// Relationships of word/document.xml, so the targets are relative to the word folder. The ids rId1
// to rId7 are taken here; kHeaderRelationshipId, added by documentRelationships, has to differ
// from all of them.
constexpr std::string_view kDocumentRelationships =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes" Target="footnotes.xml"/>)"
    R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes" Target="endnotes.xml"/>)"
    R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>)"
    R"(<Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="comments.xml"/>)"
    R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable" Target="fontTable.xml"/>)"
    R"(</Relationships>)";

} // namespace

// Relationships of the package itself, with targets counted from its root, hence
// "word/document.xml". Ids count only within their own relationships part, so rId1 here does not
// clash with rId1 of the document.
const std::string_view kPackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>)"
    R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties" Target="docProps/custom.xml"/>)"
    R"(</Relationships>)";

// A valid relationships part for a source that refers to nothing.
const std::string_view kEmptyRelationships =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";

namespace {

// A reader looks for an Override with the part's name first and falls back to the Default of its
// extension. Without its Override, word/styles.xml would count as plain application/xml and not as
// a style sheet. A part added to the package under the xml extension therefore usually needs a
// line here as well as a relationship.
constexpr std::string_view kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="png" ContentType="image/png"/>)"
    R"(<Default Extension="jpeg" ContentType="image/jpeg"/>)"
    R"(<Default Extension="jpg" ContentType="image/jpeg"/>)"
    R"(<Default Extension="bmp" ContentType="image/bmp"/>)"
    R"(<Default Extension="gif" ContentType="image/gif"/>)"
    R"(<Default Extension="svg" ContentType="image/svg+xml"/>)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Default Extension="odttf" ContentType="application/vnd.openxmlformats-officedocument.obfuscatedFont"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>)"
    R"(<Override PartName="/docProps/custom.xml" ContentType="application/vnd.openxmlformats-officedocument.custom-properties+xml"/>)"
    R"(<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>)"
    R"(<Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>)"
    R"(<Override PartName="/word/footnotes.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"/>)"
    R"(<Override PartName="/word/endnotes.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml"/>)"
    R"(<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>)"
    R"(<Override PartName="/word/comments.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"/>)"
    R"(<Override PartName="/word/fontTable.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml"/>)"
    R"(</Types>)";

// Appends `entry` to a part just before its root's closing tag.
std::string withEntry(std::string_view part, std::string_view closingTag, std::string_view entry)
{
    // Cuts as many characters as the closing tag has, without comparing them, so the part must end
    // in exactly that tag with nothing after it. For "</Types>" the last 8 characters go, the
    // entry follows, and the tag is put back.
    std::string xml(part.substr(0, part.size() - closingTag.size()));
    xml += entry;
    xml += closingTag;
    return xml;
}

} // namespace

// With the flag set, adds the relationship that the document's `w:headerReference` points to
// through the same kHeaderRelationshipId. The flag has to agree with the running header setting
// the document was built with: a reference without its relationship leaves the document pointing
// at nothing.
std::string documentRelationships(bool runningHeader)
{
    if (!runningHeader)
        return std::string(kDocumentRelationships);
    return withEntry(
        kDocumentRelationships, "</Relationships>",
        fmt::format(
            R"(<Relationship Id="{}" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>)",
            kHeaderRelationshipId));
}

// Takes the same flag as documentRelationships, so that the header part is both reachable and
// typed.
std::string contentTypes(bool runningHeader)
{
    if (!runningHeader)
        return std::string(kContentTypes);
    // Part names in the content types start at the package root with a slash. The slash is written
    // here, so kHeaderPart has to come without one.
    return withEntry(
        kContentTypes, "</Types>",
        fmt::format(
            R"(<Override PartName="/{}" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>)",
            kHeaderPart));
}

// Holds no properties, but the part has to be in the package because kPackageRelationships and
// kContentTypes both name it.
const std::string_view kCustomProperties =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties")"
    R"( xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"/>)";

// Empty for the same reason as the custom properties: docProps/app.xml is named in the
// relationships and the content types.
const std::string_view kAppProperties =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties")"
    R"( xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"/>)";

// With `w:evenAndOddHeaders` off, the one default header the document defines serves left and
// right pages alike. Compatibility mode 15 has Word lay the file out by its current rules and not
// open it in Compatibility Mode.
const std::string_view kSettings =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:displayBackgroundShape/><w:evenAndOddHeaders w:val="false"/>)"
    R"(<w:compat><w:compatSetting w:val="15" w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word"/></w:compat>)"
    R"(</w:settings>)";

// A root without comments, there because the document's relationships and the content types name
// comments.xml.
const std::string_view kComments =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:comments xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";

// Describes no fonts; the runs name their font themselves. Each prefix listed in `mc:Ignorable`
// must be declared on the element, or Word may refuse the file, so a namespace removed here has to
// leave that list too.
const std::string_view kFontTable =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:fonts xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")"
    R"( xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml")"
    R"( xmlns:w16cex="http://schemas.microsoft.com/office/word/2018/wordml/cex")"
    R"( xmlns:w16cid="http://schemas.microsoft.com/office/word/2016/wordml/cid")"
    R"( xmlns:w16="http://schemas.microsoft.com/office/word/2018/wordml")"
    R"( xmlns:w16sdtdh="http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash")"
    R"( xmlns:w16se="http://schemas.microsoft.com/office/word/2015/wordml/symex")"
    R"( mc:Ignorable="w14 w15 w16se w16cid w16 w16cex w16sdtdh"/>)";

namespace {

// Attributes for the root elements of the styles and numbering parts. The text begins without a
// space because both format strings put one before it. The w15 prefix is needed by an attribute in
// numberingXml, and `mc:Ignorable` lets readers that do not know it pass over it.
constexpr std::string_view kWordNamespaces =
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")"
    R"( xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml")"
    R"( mc:Ignorable="w14 w15")";

// One row of kStyles, which appendStyle turns into a `w:style` element. Empty `basedOn`, `next`,
// `link` and property fields mean that the element is left out.
struct Style
{
    // What documents and other rows refer to, as opposed to `name`, which word processors show.
    // The document's chapter names use "Heading1", so renaming that id would cut them off from
    // their style.
    std::string_view id;
    bool isDefault; // the style of paragraphs (or runs) that name none
    // Chooses the type "character", for styles of runs, over "paragraph". A run can only name a
    // character style, a paragraph only a paragraph style.
    bool character;
    std::string_view name;
    // An id, not a name: "DefaultParagraphFont", without spaces. A style should be based on one of
    // its own type, as the rows below are.
    std::string_view basedOn;
    // The id of the style an editor gives to the paragraph typed after one in this style.
    std::string_view next;
    // Pairs a paragraph style with its character twin by id. Both rows have to name each other, as
    // FootnoteText and FootnoteTextChar do.
    std::string_view link;
    bool hiddenHelper; // uiPriority 99 (1 for a default), semiHidden (when `semiHidden`),
                       // unhideWhenUsed; no qFormat
    bool semiHidden;
    // This and the run properties are ready XML, copied as it stands into `w:pPr` and `w:rPr`, so
    // it must be well formed and in the order of the schema.
    std::string_view paragraphProperties;
    std::string_view runProperties;
};

// Single spacing: with the "auto" rule, line height is counted in 240ths of a line. Used by the
// note text styles and by the separator paragraphs of notesXml.
constexpr std::string_view kNoteSpacing =
    R"(<w:spacing w:after="0" w:line="240" w:lineRule="auto"/>)";

// "Normal" and "Default Paragraph Font" are the styles every other one is based on, defined as
// readers of the format expect them to be (python-docx, for one, needs "Normal"); both empty, so
// the look is the documents' own formatting. "Heading 1" is the chapters' names: outline level 1
// and no look of its own, the names' runs and paragraphs carrying theirs.
constexpr std::array<Style, 18> kStyles{{
    {"Normal", true, false, "Normal", "", "", "", false, false, "", ""},
    {"DefaultParagraphFont", true, true, "Default Paragraph Font", "", "", "", true, true, "", ""},
    {"Title", false, false, "Title", "Normal", "Normal", "", false, false, "",
     R"(<w:sz w:val="56"/><w:szCs w:val="56"/>)"},
    {"Heading1", false, false, "Heading 1", "Normal", "Normal", "", false, false,
     R"(<w:outlineLvl w:val="0"/>)", ""},
    {"Heading2", false, false, "Heading 2", "Normal", "Normal", "", false, false, "",
     R"(<w:color w:val="2E74B5"/><w:sz w:val="26"/><w:szCs w:val="26"/>)"},
    {"Heading3", false, false, "Heading 3", "Normal", "Normal", "", false, false, "",
     R"(<w:color w:val="1F4D78"/><w:sz w:val="24"/><w:szCs w:val="24"/>)"},
    {"Heading4", false, false, "Heading 4", "Normal", "Normal", "", false, false, "",
     R"(<w:i/><w:iCs/><w:color w:val="2E74B5"/>)"},
    {"Heading5", false, false, "Heading 5", "Normal", "Normal", "", false, false, "",
     R"(<w:color w:val="2E74B5"/>)"},
    {"Heading6", false, false, "Heading 6", "Normal", "Normal", "", false, false, "",
     R"(<w:color w:val="1F4D78"/>)"},
    {"Strong", false, false, "Strong", "Normal", "Normal", "", false, false, "", "<w:b/><w:bCs/>"},
    {"ListParagraph", false, false, "List Paragraph", "Normal", "", "", false, false, "", ""},
    {"Hyperlink", false, true, "Hyperlink", "DefaultParagraphFont", "", "", true, false, "",
     R"(<w:color w:val="0563C1"/><w:u w:val="single"/>)"},
    {"FootnoteReference", false, true, "footnote reference", "DefaultParagraphFont", "", "", true,
     true, "", R"(<w:vertAlign w:val="superscript"/>)"},
    {"FootnoteText", false, false, "footnote text", "Normal", "", "FootnoteTextChar", true, true,
     kNoteSpacing, R"(<w:sz w:val="20"/><w:szCs w:val="20"/>)"},
    {"FootnoteTextChar", false, true, "Footnote Text Char", "DefaultParagraphFont", "",
     "FootnoteText", true, true, "", R"(<w:sz w:val="20"/><w:szCs w:val="20"/>)"},
    {"EndnoteReference", false, true, "endnote reference", "DefaultParagraphFont", "", "", true,
     true, "", R"(<w:vertAlign w:val="superscript"/>)"},
    {"EndnoteText", false, false, "endnote text", "Normal", "", "EndnoteTextChar", true, true,
     kNoteSpacing, R"(<w:sz w:val="20"/><w:szCs w:val="20"/>)"},
    {"EndnoteTextChar", false, true, "Endnote Text Char", "DefaultParagraphFont", "", "EndnoteText",
     true, true, "", R"(<w:sz w:val="20"/><w:szCs w:val="20"/>)"},
}};

// Writes nothing for an empty value, since an empty `w:basedOn` or `w:link` would refer to a style
// without an id. The value is not escaped, so table texts must be free of markup characters and
// quotes.
void appendValueElement(std::string& xml, std::string_view element, std::string_view value)
{
    if (!value.empty())
        xml += fmt::format(R"(<{} w:val="{}"/>)", element, value);
}

// The elements follow the sequence the schema fixes for `w:style`, so their order must be kept.
// The Hyperlink row, for instance, gives type "character", its name, its base, priority 99,
// `w:unhideWhenUsed` and its run properties, with neither `w:semiHidden` nor `w:pPr`.
void appendStyle(std::string& xml, const Style& style)
{
    xml += fmt::format(R"(<w:style w:type="{}"{} w:styleId="{}">)",
                       style.character ? "character" : "paragraph",
                       style.isDefault ? R"( w:default="1")" : "", style.id);
    appendValueElement(xml, "w:name", style.name);
    appendValueElement(xml, "w:basedOn", style.basedOn);
    appendValueElement(xml, "w:next", style.next);
    appendValueElement(xml, "w:link", style.link);
    // Normal is a default but no hidden helper, so it takes the other branch and gets no priority;
    // the 1 goes to DefaultParagraphFont alone. `semiHidden` counts only inside this branch.
    if (style.hiddenHelper) {
        xml += fmt::format(R"(<w:uiPriority w:val="{}"/>)", style.isDefault ? 1 : 99);
        if (style.semiHidden)
            xml += "<w:semiHidden/>";
        xml += "<w:unhideWhenUsed/>";
    } else {
        // Marks the style as one to offer in Word's style gallery.
        xml += "<w:qFormat/>";
    }
    if (!style.paragraphProperties.empty())
        xml += fmt::format("<w:pPr>{}</w:pPr>", style.paragraphProperties);
    if (!style.runProperties.empty())
        xml += fmt::format("<w:rPr>{}</w:rPr>", style.runProperties);
    xml += "</w:style>";
}

} // namespace

// Builds the footnotes or the endnotes part. Neither holds real notes, only the two special
// entries for the line drawn between text and notes and for its continuation on the next page. The
// two kinds differ in the element names, the reference style and the XML declaration.
std::string notesXml(NoteKind kind)
{
    const bool foot = kind == NoteKind::Footnote;
    const std::string_view note = foot ? "footnote" : "endnote";
    // These have to be ids in kStyles, as the runs below name them in `w:rStyle`.
    const std::string_view style = foot ? "FootnoteReference" : "EndnoteReference";
    std::string xml = fmt::format(R"(<?xml version="1.0" encoding="UTF-8"{}?>)",
                                  foot ? R"( standalone="yes")" : "");
    xml += fmt::format(
        R"(<w:{}s xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)", note);
    // The ids -1 and 0 go to the separators, which leaves 1 and up for real notes. The type serves
    // twice, as the attribute's value and as the name of the element in the run: the first
    // footnote entry has `w:type="separator"` and contains `<w:separator/>`.
    for (const auto& [type, id] :
         {std::pair{"separator", "-1"}, std::pair{"continuationSeparator", "0"}})
        xml += fmt::format(
            R"(<w:{0} w:type="{2}" w:id="{3}"><w:p><w:pPr>{4}</w:pPr>)"
            R"(<w:r><w:rPr><w:rStyle w:val="{1}"/></w:rPr><w:{0}Ref/></w:r><w:r><w:{2}/></w:r></w:p></w:{0}>)",
            note, style, type, id, kNoteSpacing);
    return xml + fmt::format("</w:{}s>", note);
}

std::string stylesXml()
{
    std::string xml = fmt::format(
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles {}>)", kWordNamespaces);
    // Empty defaults set no font, size or spacing, so what a document does not state itself is up
    // to the word processor. The schema wants them ahead of the styles.
    xml += "<w:docDefaults><w:rPrDefault/><w:pPrDefault/></w:docDefaults>";
    for (const Style& style : kStyles)
        appendStyle(xml, style);
    return xml + "</w:styles>";
}

// One bullet list definition, list 1, with the nine levels a Word list can have. The bullets are
// written as they stand in the source, so it has to be compiled as UTF-8 to match the declared
// encoding.
std::string numberingXml()
{
    constexpr std::array<std::string_view, 9> kBullets{"●", "○", "■", "●", "○", "■", "●", "●", "●"};
    std::string xml =
        fmt::format(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:numbering {}>)",
                    kWordNamespaces);
    xml +=
        R"(<w:abstractNum w:abstractNumId="1" w15:restartNumberingAfterBreak="0"><w:multiLevelType w:val="hybridMultilevel"/>)";
    // Each level moves the text in by 720 twips, half an inch: 720 at level 0, 1440 at level 1,
    // 6480 at level 8. The hanging indent of 360 sets the bullet a quarter inch left of it, at 360
    // for level 0.
    for (std::size_t level = 0; level < kBullets.size(); ++level)
        xml += fmt::format(
            R"(<w:lvl w:ilvl="{}"><w:start w:val="1"/><w:numFmt w:val="bullet"/><w:lvlText w:val="{}"/>)"
            R"(<w:lvlJc w:val="left"/><w:pPr><w:ind w:left="{}" w:hanging="360"/></w:pPr></w:lvl>)",
            level, kBullets[level], 720 * (level + 1));
    // Paragraphs refer to the `w:num`, which in turn points to the abstract definition by its id
    // 1. The schema wants all abstract definitions before the first `w:num`.
    xml +=
        R"(</w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="1"/>)"
        R"(<w:lvlOverride w:ilvl="0"><w:startOverride w:val="1"/></w:lvlOverride></w:num></w:numbering>)";
    return xml;
}

// Takes only the time: the creator is a fixed text, and the author from the book's metadata goes
// into the document but not into these properties.
std::string corePropertiesXml(ExportTime exportTime)
{
    const std::string time = isoUtcTime(exportTime, true);
    // Created and modified share the one time, in keeping with revision 1 of a newly built file.
    // Both are declared as W3CDTF, so the text from isoUtcTime has to be in that form.
    return fmt::format(
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties")"
        R"( xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/")"
        R"( xmlns:dcmitype="http://purl.org/dc/dcmitype/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
        R"(<dc:creator>Un-named</dc:creator><cp:lastModifiedBy>Un-named</cp:lastModifiedBy><cp:revision>1</cp:revision>)"
        R"(<dcterms:created xsi:type="dcterms:W3CDTF">{0}</dcterms:created>)"
        R"(<dcterms:modified xsi:type="dcterms:W3CDTF">{0}</dcterms:modified></cp:coreProperties>)",
        time);
}

} // namespace fenn::publishing::docx
