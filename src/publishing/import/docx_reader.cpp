#include "docx_reader.h"

#include "docx_numbering.h"
#include "host/utf8.h"
#include "publishing/formats/xml_reading.h"
#include "publishing/formats/zip_reader.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <unordered_map>

namespace fenn::publishing {

namespace {

using document::Alignment;

// The most one XML part of a DOCX may unzip to: a million-word novel's document part is some
// 30 MB as Word writes it.
constexpr std::uint64_t kMaxDocxPartBytes = std::uint64_t{128} << 20;
// How far a style's "based on" chain is followed; real ones are a few styles deep.
constexpr int kMaxStyleDepth = 16;

// An on/off property: present means on, unless its value says off.
std::optional<bool> onOff(pugi::xml_node properties, std::string_view name)
{
    const pugi::xml_node element = childNamed(properties, name);
    if (!element)
        return std::nullopt;
    const std::string_view value = attributeNamed(element, "val");
    return !(value == "false" || value == "0" || value == "off" || value == "none");
}

// The character formats a source (a style, a run's properties) sets on or off: `known` says which
// it sets, `on` which of those are on.
struct Toggles
{
    int known = 0;
    int on = 0;

    void set(int bits, bool value)
    {
        known |= bits;
        on = value ? (on | bits) : (on & ~bits);
    }

    static Toggles of(pugi::xml_node runProperties)
    {
        Toggles toggles;
        for (const auto& [name, bit] :
             {std::pair{"b", document::kBold}, std::pair{"i", document::kItalic},
              std::pair{"strike", document::kStrikethrough},
              std::pair{"dstrike", document::kStrikethrough},
              std::pair{"smallCaps", document::kSmallCaps},
              std::pair{"caps", document::kUppercase}})
            if (const auto value = onOff(runProperties, name))
                toggles.set(bit, *value);
        if (const auto underline = childNamed(runProperties, "u"))
            toggles.set(document::kUnderline, attributeNamed(underline, "val") != "none");
        if (const auto position = childNamed(runProperties, "vertAlign")) {
            const std::string_view value = attributeNamed(position, "val");
            toggles.set(document::kSuperscript, value == "superscript");
            toggles.set(document::kSubscript, value == "subscript");
        }
        return toggles;
    }
    // Fills what is not set here from `below` (a style further down the chain).
    void fillFrom(const Toggles& below)
    {
        on |= below.on & below.known & ~known;
        known |= below.known;
    }
    // Sets what `over` (a more specific source) sets.
    void apply(const Toggles& over)
    {
        on = (on & ~over.known) | (over.on & over.known);
        known |= over.known;
    }
    int format() const { return on & known; }
};

// What a paragraph style or a paragraph's own properties say.
struct ParagraphLook
{
    std::optional<int> level; // 0 for body text
    std::optional<bool> title;
    std::optional<Alignment> alignment;
    std::optional<bool> pageBreakBefore;
    std::optional<bool> rule;         // a line drawn below, as LibreOffice's "Horizontal Line"
    std::optional<std::string> numId; // the list the paragraph is an item of ("0": none)
    std::optional<int> listLevel;
    std::optional<bool> rightToLeft; // `w:bidi`: on, or stated off
    Toggles toggles;

    void fillFrom(const ParagraphLook& below)
    {
        if (!rule)
            rule = below.rule;
        if (!numId)
            numId = below.numId;
        if (!listLevel)
            listLevel = below.listLevel;
        if (!level)
            level = below.level;
        if (!title)
            title = below.title;
        if (!alignment)
            alignment = below.alignment;
        if (!pageBreakBefore)
            pageBreakBefore = below.pageBreakBefore;
        if (!rightToLeft)
            rightToLeft = below.rightToLeft;
        toggles.fillFrom(below.toggles);
    }
};

ParagraphLook lookOf(pugi::xml_node paragraphProperties)
{
    ParagraphLook look;
    if (const auto outline = childNamed(paragraphProperties, "outlineLvl")) {
        // Levels 0 to 8 are headings; 9 is body text.
        const int value = std::atoi(std::string(attributeNamed(outline, "val")).c_str());
        look.level = value >= 0 && value <= 8 ? value + 1 : 0;
    }
    if (const auto justification = childNamed(paragraphProperties, "jc"))
        look.alignment =
            attributeNamed(justification, "val") == "center" ? Alignment::Center : Alignment::None;
    look.pageBreakBefore = onOff(paragraphProperties, "pageBreakBefore");
    if (const auto bottom = childNamed(childNamed(paragraphProperties, "pBdr"), "bottom")) {
        const std::string_view line = attributeNamed(bottom, "val");
        look.rule = line != "none" && line != "nil";
    }
    if (const auto list = childNamed(paragraphProperties, "numPr")) {
        if (const auto id = childNamed(list, "numId"))
            look.numId = std::string(attributeNamed(id, "val"));
        if (const auto level = childNamed(list, "ilvl"))
            look.listLevel = std::atoi(std::string(attributeNamed(level, "val")).c_str());
    }
    look.rightToLeft = onOff(paragraphProperties, "bidi");
    return look;
}

// "Heading 1" to "Heading 9" and "Title" by their names (or ids), as Word, LibreOffice and
// pandoc name them.
void lookFromStyleName(std::string_view name, ParagraphLook& look)
{
    std::string key;
    for (const char c : name)
        if (c != ' ')
            key += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (key == "horizontalline") {
        look.rule = true;
    } else if (key == "title") {
        look.level = 1;
        look.title = true;
    } else if (key.size() == 8 && key.starts_with("heading") && key[7] >= '1' && key[7] <= '9') {
        look.level = key[7] - '0';
    }
}

class Styles
{
public:
    explicit Styles(pugi::xml_node styles)
    {
        for (pugi::xml_node style = styles.first_child(); style; style = style.next_sibling()) {
            if (style.type() != pugi::node_element || localName(style) != "style")
                continue;
            const std::string id(attributeNamed(style, "styleId"));
            Entry entry;
            entry.basedOn = attributeNamed(childNamed(style, "basedOn"), "val");
            const bool paragraph = attributeNamed(style, "type") == "paragraph";
            if (paragraph) {
                entry.look = lookOf(childNamed(style, "pPr"));
                if (!entry.look.level && !entry.look.rule) {
                    lookFromStyleName(attributeNamed(childNamed(style, "name"), "val"), entry.look);
                    if (!entry.look.level && !entry.look.rule)
                        lookFromStyleName(id, entry.look);
                }
                if (attributeNamed(style, "default") == "1" ||
                    attributeNamed(style, "default") == "true")
                    m_defaultParagraph = id;
            }
            entry.look.toggles = Toggles::of(childNamed(style, "rPr"));
            m_entries.emplace(id, std::move(entry));
        }
    }

    // A style with everything it inherits; the default paragraph style for an empty id.
    const ParagraphLook& resolved(std::string_view styleId)
    {
        std::string id(styleId.empty() ? m_defaultParagraph : styleId);
        if (const auto found = m_resolved.find(id); found != m_resolved.end())
            return found->second;
        ParagraphLook look;
        std::string at = id;
        for (int depth = 0; depth < kMaxStyleDepth && !at.empty(); ++depth) {
            const auto entry = m_entries.find(at);
            if (entry == m_entries.end())
                break;
            // The title mark is the "Title" style's own: "Subtitle", "Author" or "Date" based on
            // it are headings of its level, not more titles.
            ParagraphLook below = entry->second.look;
            if (depth > 0)
                below.title.reset();
            look.fillFrom(below);
            at = entry->second.basedOn;
        }
        return m_resolved.emplace(std::move(id), look).first->second;
    }

private:
    struct Entry
    {
        std::string basedOn;
        ParagraphLook look;
    };
    std::unordered_map<std::string, Entry> m_entries;
    std::unordered_map<std::string, ParagraphLook> m_resolved;
    std::string m_defaultParagraph;
};

// An XML part of the package, parsed; an empty document when the part is missing.
struct Part
{
    std::string bytes;
    pugi::xml_document xml;
    // Where the part is not well-formed, the line of its first fault (from 1): what comes
    // before it was read.
    std::optional<std::size_t> damagedLine;
};

Result<bool> loadPart(ZipReader& zip, const std::string& name, Part& part)
{
    auto bytes = zip.read(name, kMaxDocxPartBytes);
    if (!bytes)
        return fail(std::move(bytes.error()));
    if (!*bytes)
        return false;
    part.bytes = std::move(**bytes);
    // Parsed in place, which ends the text with the buffer's last byte: a line end added after
    // the part gives that up, so a part cut off mid-text keeps its last character.
    part.bytes += '\n';
    // White space alone in an element (a `w:t` holding a space) is text.
    const pugi::xml_parse_result parsed = part.xml.load_buffer_inplace(
        part.bytes.data(), part.bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
        pugi::encoding_auto);
    if (!parsed) {
        // The parse changed the bytes in place: the fault's line is counted in a fresh copy.
        const auto original = zip.read(name, kMaxDocxPartBytes);
        const std::string_view text = original && *original ? std::string_view(**original) : "";
        const auto offset =
            std::min(std::size_t(std::max<std::ptrdiff_t>(parsed.offset, 0)), text.size());
        part.damagedLine = std::size_t(std::ranges::count(text.substr(0, offset), '\n')) + 1;
    }
    return true;
}

// The writer's words for a part read up to its fault.
std::string damageNotice(const std::string& name, std::size_t line)
{
    if (line <= 1)
        return "'" + name +
               "' is damaged in its first line; the text before the damage was "
               "imported";
    return fmt::format("'{}' is damaged after line {}; the text before it was imported", name,
                       line - 1);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The targets of a relationships part by the last segment of their type ("officeDocument",
// "styles", ...), as entry names: relative targets are resolved against `folder`.
std::map<std::string, std::string> relationships(ZipReader& zip, const std::string& name,
                                                 const std::string& folder)
{
    std::map<std::string, std::string> targets;
    Part part;
    if (const auto loaded = loadPart(zip, name, part); !loaded || !*loaded)
        return targets;
    walkBelow(part.xml, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_element && localName(node) == "Relationship") {
            const std::string_view type = attributeNamed(node, "Type");
            const std::string_view target = attributeNamed(node, "Target");
            const std::string kind(type.substr(type.rfind('/') + 1));
            if (!target.empty() && !targets.contains(kind))
                targets[kind] = target.starts_with('/') ? std::string(target.substr(1))
                                                        : folder + std::string(target);
        }
        return Walk::Descend;
    });
    return targets;
}

std::string targetOr(const std::map<std::string, std::string>& targets, const std::string& kind,
                     const std::string& fallback)
{
    const auto found = targets.find(kind);
    return found == targets.end() ? fallback : found->second;
}

// A horizontal rule drawn in VML, as pandoc writes a thematic break: the scene break.
bool isHorizontalRule(pugi::xml_node picture)
{
    return firstElement(picture,
                        [](pugi::xml_node shape) { return attributeNamed(shape, "hr") == "t"; });
}

enum class NoteKind { Footnote, Endnote };

// How deep text boxes inside text boxes are read; real documents nest one or two.
constexpr int kMaxBoxDepth = 8;

// The text boxes (`w:txbxContent`) below `node`, outermost first, each once: a box drawn in
// DrawingML comes with a VML copy of itself for older readers, the `mc:Fallback` of its
// `mc:AlternateContent`, which is not read.
void collectTextBoxes(pugi::xml_node node, std::vector<pugi::xml_node>& boxes)
{
    walkBelow(node, [&](pugi::xml_node inner) {
        if (inner.type() != pugi::node_element)
            return Walk::Skip;
        const std::string_view name = localName(inner);
        if (name == "Fallback")
            return Walk::Skip;
        if (name == "txbxContent") {
            boxes.push_back(inner);
            return Walk::Skip;
        }
        return Walk::Descend;
    });
}

class DocxBody
{
public:
    DocxBody(Styles& styles, DocxNumbering& numbering, pugi::xml_node footnotes,
             pugi::xml_node endnotes)
        : m_styles(styles), m_numbering(numbering)
    {
        indexNotes(footnotes, m_footnotes);
        indexNotes(endnotes, m_endnotes);
    }

    Manuscript read(pugi::xml_node body, std::string title)
    {
        blockContent(body, m_out, 0, 0);
        return m_out.take(std::move(title));
    }

private:
    // Where a paragraph's text goes: a block of its own, or the table row it is a line of.
    enum class Flow { Block, RowLine };

    static void indexNotes(pugi::xml_node notes,
                           std::unordered_map<std::string, pugi::xml_node>& index)
    {
        for (pugi::xml_node note = notes.first_child(); note; note = note.next_sibling())
            if (note.type() == pugi::node_element && attributeNamed(note, "type").empty())
                index.emplace(std::string(attributeNamed(note, "id")), note);
    }

    // The paragraphs below `root` (the body, a text box, a note) in document order; a table row
    // is one paragraph.
    void blockContent(pugi::xml_node root, ManuscriptBuilder& out, int noteNumber, int boxDepth)
    {
        walkBelow(root, [&](pugi::xml_node node) {
            if (node.type() != pugi::node_element)
                return Walk::Skip;
            const std::string_view name = localName(node);
            if (name == "p")
                paragraph(node, out, noteNumber, boxDepth, Flow::Block);
            else if (name == "tr")
                row(node, out, noteNumber, boxDepth);
            else if (name != "sectPr" && name != "del" && name != "moveFrom" && name != "Fallback")
                return Walk::Descend;
            return Walk::Skip;
        });
    }

    // A table row as one paragraph: its cells separated by tabs, the paragraphs of a cell by
    // line breaks. The text boxes anchored in it follow it.
    void row(pugi::xml_node tr, ManuscriptBuilder& out, int noteNumber, int boxDepth)
    {
        out.finish();
        out.open();
        int cells = 0;
        walkBelow(tr, [&](pugi::xml_node node) {
            if (node.type() != pugi::node_element)
                return Walk::Skip;
            const std::string_view name = localName(node);
            if (name == "tc") {
                // A cell of a table nested in a cell is a line of that cell.
                if (cells++ > 0 && nearestRow(node) == tr) {
                    out.open();
                    out.paragraphs().tab();
                } else if (out.paragraphs().endsWithText()) {
                    out.paragraphs().lineBreak();
                }
                m_cellStart = true;
                return Walk::Descend;
            }
            if (name == "p") {
                paragraph(node, out, noteNumber, boxDepth, Flow::RowLine);
                return Walk::Skip;
            }
            return name == "del" || name == "moveFrom" || name == "Fallback" ? Walk::Skip
                                                                             : Walk::Descend;
        });
        out.finish();
        readBoxes(m_pendingRowBoxes, out, noteNumber, boxDepth);
    }

    static pugi::xml_node nearestRow(pugi::xml_node node)
    {
        for (pugi::xml_node up = node.parent(); up; up = up.parent())
            if (up.type() == pugi::node_element && localName(up) == "tr")
                return up;
        return {};
    }

    void readBoxes(std::vector<pugi::xml_node>& boxes, ManuscriptBuilder& out, int noteNumber,
                   int boxDepth)
    {
        std::vector<pugi::xml_node> taken;
        taken.swap(boxes);
        if (boxDepth >= kMaxBoxDepth)
            return;
        for (const pugi::xml_node box : taken)
            blockContent(box, out, noteNumber, boxDepth + 1);
    }

    void paragraph(pugi::xml_node p, ManuscriptBuilder& out, int noteNumber, int boxDepth,
                   Flow flow)
    {
        const bool body = noteNumber == 0 && flow == Flow::Block;
        const pugi::xml_node properties = childNamed(p, "pPr");
        ParagraphLook look = lookOf(properties);
        look.fillFrom(m_styles.resolved(attributeNamed(childNamed(properties, "pStyle"), "val")));
        const int level = flow == Flow::Block ? look.level.value_or(0) : 0;
        const bool title = look.title.value_or(false);
        const Alignment alignment =
            flow == Flow::Block ? look.alignment.value_or(Alignment::None) : Alignment::None;
        // A paragraph without `w:bidi` in its properties or its style takes its direction from
        // its text when shown.
        const document::Direction direction = !look.rightToLeft   ? document::Direction::Auto
                                              : *look.rightToLeft ? document::Direction::Rtl
                                                                  : document::Direction::Ltr;
        if (body && look.pageBreakBefore.value_or(false))
            out.pageBreak();
        const auto open = [&] { out.open(level, alignment, title, direction); };
        open();
        m_paragraphText = false;
        m_breakOpens = false;
        if (flow == Flow::RowLine && !m_cellStart && out.paragraphs().endsWithText())
            out.paragraphs().lineBreak();
        m_cellStart = false;
        if (look.numId && !look.numId->empty())
            listMarker(*look.numId, look.listLevel.value_or(0), out);
        // A heading's look is the editor's; only its own emphasis is kept, not its style's.
        const Toggles paragraphToggles = level > 0 ? Toggles{} : look.toggles;
        std::vector<pugi::xml_node> boxes;

        walkBelow(p, [&](pugi::xml_node node) {
            if (node.type() != pugi::node_element)
                return Walk::Skip;
            const std::string_view name = localName(node);
            if (name == "r") {
                run(node, paragraphToggles, out, open, noteNumber, flow, boxes);
                return Walk::Skip;
            }
            if (name == "txbxContent" || name == "drawing" || name == "pict" || name == "object" ||
                name == "AlternateContent") {
                collectTextBoxes(name == "txbxContent" ? node.parent() : node, boxes);
                return Walk::Skip;
            }
            // Properties, deleted revisions, nested paragraphs and the fallback copies of
            // alternate content hold no text of the flow.
            for (std::string_view skipped : {"pPr", "rPr", "del", "moveFrom", "p", "Fallback"})
                if (name == skipped)
                    return Walk::Skip;
            return Walk::Descend;
        });
        if (flow == Flow::RowLine) {
            m_pendingRowBoxes.insert(m_pendingRowBoxes.end(), boxes.begin(), boxes.end());
            return;
        }
        // An empty paragraph drawn as a line across the page (LibreOffice's "Horizontal Line"):
        // the scene break.
        if (body && !m_paragraphText && look.rule.value_or(false) &&
            look.numId.value_or("0") == "0") {
            out.sceneBreak();
        } else {
            if (m_breakOpens && alignment == Alignment::Center)
                out.markOpensWithPageBreak();
            out.finish();
        }
        readBoxes(boxes, out, noteNumber, boxDepth);
        if (const auto section = childNamed(properties, "sectPr");
            body && section && attributeNamed(childNamed(section, "type"), "val") != "continuous")
            out.pageBreak();
    }

    // A list item's number or bullet, as text at the start of the open block.
    void listMarker(const std::string& numId, int level, ManuscriptBuilder& out)
    {
        const auto marker = m_numbering.next(numId, level);
        if (!marker || marker->text.empty())
            return;
        ParagraphBuilder& paragraphs = out.paragraphs();
        paragraphs.appendText(host::validUtf8(marker->text), 0);
        if (marker->suffix == ListSuffix::Tab)
            paragraphs.tab();
        else if (marker->suffix == ListSuffix::Space)
            paragraphs.appendText(" ", 0);
    }

    template <typename Open>
    void run(pugi::xml_node r, const Toggles& paragraphToggles, ManuscriptBuilder& out,
             const Open& open, int noteNumber, Flow flow, std::vector<pugi::xml_node>& boxes)
    {
        const pugi::xml_node properties = childNamed(r, "rPr");
        if (onOff(properties, "vanish").value_or(false))
            return;
        Toggles toggles = paragraphToggles;
        if (const auto style = attributeNamed(childNamed(properties, "rStyle"), "val");
            !style.empty())
            toggles.apply(m_styles.resolved(style).toggles);
        toggles.apply(Toggles::of(properties));
        const int format = toggles.format();
        ParagraphBuilder& paragraphs = out.paragraphs();
        const auto text = [&](std::string_view value, int bits) {
            open();
            paragraphs.appendText(host::validUtf8(value), bits);
            m_paragraphText = m_paragraphText || !value.empty();
        };
        const bool body = noteNumber == 0 && flow == Flow::Block;
        for (pugi::xml_node node = r.first_child(); node; node = node.next_sibling()) {
            if (node.type() != pugi::node_element)
                continue;
            const std::string_view name = localName(node);
            if (name == "t") {
                text(node.child_value(), format);
            } else if (name == "tab" || name == "ptab") {
                open();
                paragraphs.tab();
            } else if (name == "br" || name == "cr") {
                const std::string_view type = attributeNamed(node, "type");
                if (type == "page") {
                    if (body) {
                        out.pageBreak();
                        m_breakOpens = !m_paragraphText;
                    }
                } else if (type != "column") {
                    open();
                    paragraphs.lineBreak();
                }
            } else if (name == "pict" && body && isHorizontalRule(node)) {
                out.sceneBreak();
            } else if (name == "noBreakHyphen") {
                text("-", format);
            } else if ((name == "footnoteReference" || name == "endnoteReference") &&
                       noteNumber == 0) {
                const NoteKind kind =
                    name == "footnoteReference" ? NoteKind::Footnote : NoteKind::Endnote;
                if (const auto number = note(kind, std::string(attributeNamed(node, "id")))) {
                    out.noteReference(*number - 1);
                    text(std::to_string(*number), format | document::kSuperscript);
                }
            } else if ((name == "footnoteRef" || name == "endnoteRef") && noteNumber > 0) {
                text(std::to_string(noteNumber), format | document::kSuperscript);
            }
            if (name == "drawing" || name == "pict" || name == "object" ||
                name == "AlternateContent")
                collectTextBoxes(node, boxes);
        }
    }

    // The number of a note, from 1 in the order of first reference; its paragraphs are read
    // when it is first referenced. Nothing for a reference to a note that is not there.
    std::optional<int> note(NoteKind kind, const std::string& id)
    {
        const auto key = std::pair(kind, id);
        if (const auto known = m_numbers.find(key); known != m_numbers.end())
            return known->second;
        const auto& index = kind == NoteKind::Footnote ? m_footnotes : m_endnotes;
        const auto found = index.find(id);
        if (found == index.end())
            return std::nullopt;
        const int number = int(m_numbers.size()) + 1;
        m_numbers.emplace(key, number);
        ManuscriptBuilder noteText;
        blockContent(found->second, noteText, number, 0);
        std::vector<document::Block> paragraphs;
        for (ManuscriptBlock& block : noteText.take({}).blocks)
            paragraphs.push_back(std::move(block.block));
        m_out.addNote(std::move(paragraphs));
        return number;
    }

    Styles& m_styles;
    DocxNumbering& m_numbering;
    ManuscriptBuilder m_out;
    std::unordered_map<std::string, pugi::xml_node> m_footnotes;
    std::unordered_map<std::string, pugi::xml_node> m_endnotes;
    std::map<std::pair<NoteKind, std::string>, int> m_numbers;
    bool m_paragraphText = false; // the paragraph read has given text
    bool m_breakOpens = false;    // a page break came before any text of the paragraph
    bool m_cellStart = false;     // the next paragraph read is a cell's first
    std::vector<pugi::xml_node> m_pendingRowBoxes; // text boxes anchored in the row being read
};

std::string documentTitle(ZipReader& zip, const std::string& corePath)
{
    Part core;
    if (const auto loaded = loadPart(zip, corePath, core); !loaded || !*loaded)
        return {};
    const auto title =
        firstElement(core.xml, [](pugi::xml_node node) { return localName(node) == "title"; });
    return title ? trimmedText(textContent(title)) : std::string();
}

} // namespace

Result<Manuscript> readDocx(std::string_view docx)
{
    auto zip = ZipReader::open(docx, kMaxUnzippedBytes, "DOCX");
    if (!zip)
        return fail(std::move(zip.error()));
    const auto package = relationships(*zip, "_rels/.rels", {});
    const std::string documentPath = targetOr(package, "officeDocument", "word/document.xml");
    const std::string folder = folderOf(documentPath);
    const auto parts = relationships(
        *zip, folder + "_rels/" + documentPath.substr(folder.size()) + ".rels", folder);

    Part document, styles, footnotes, endnotes, numbering, comments;
    auto loaded = loadPart(*zip, documentPath, document);
    if (!loaded)
        return fail(std::move(loaded.error()));
    const auto body = firstElement(document.xml, [](pugi::xml_node node) {
        return node.type() == pugi::node_element && localName(node) == "body";
    });
    if (!*loaded || !body)
        return fail(ErrorKind::Unsupported,
                    "the file is not a Word document (it has no " + documentPath + ")");
    std::vector<std::string> notices;
    if (document.damagedLine)
        notices.push_back(damageNotice(documentPath, *document.damagedLine));
    for (auto [part, kind] : {std::pair{&styles, "styles"}, std::pair{&footnotes, "footnotes"},
                              std::pair{&endnotes, "endnotes"}, std::pair{&numbering, "numbering"},
                              std::pair{&comments, "comments"}}) {
        const std::string name = targetOr(parts, kind, folder + kind + ".xml");
        if (auto read = loadPart(*zip, name, *part); !read)
            return fail(std::move(read.error()));
        if (part->damagedLine)
            notices.push_back(damageNotice(name, *part->damagedLine));
    }
    Styles styleSheet(styles.xml.document_element());
    DocxNumbering lists(numbering.xml.document_element());
    DocxBody reader(styleSheet, lists, footnotes.xml.document_element(),
                    endnotes.xml.document_element());
    Manuscript manuscript = reader.read(
        body, documentTitle(*zip, targetOr(package, "core-properties", "docProps/core.xml")));
    manuscript.notices = std::move(notices);
    for (pugi::xml_node comment = comments.xml.document_element().first_child(); comment;
         comment = comment.next_sibling())
        if (comment.type() == pugi::node_element && localName(comment) == "comment")
            ++manuscript.comments;
    return manuscript;
}

} // namespace fenn::publishing
