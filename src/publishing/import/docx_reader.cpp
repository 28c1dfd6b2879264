#include "docx_reader.h"

#include "host/utf8.h"
#include "publishing/formats/xml_reading.h"
#include "publishing/formats/zip_reader.h"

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

// WordprocessingML elements and attributes count by local name, whatever prefix the producer
// bound the namespace to.
pugi::xml_node child(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_node inner = node.first_child(); inner; inner = inner.next_sibling())
        if (inner.type() == pugi::node_element && localName(inner) == name)
            return inner;
    return {};
}

std::string_view attribute(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        const std::string_view full = attr.name();
        const auto colon = full.rfind(':');
        if ((colon == std::string_view::npos ? full : full.substr(colon + 1)) == name)
            return attr.value();
    }
    return {};
}

// An on/off property: present means on, unless its value says off.
std::optional<bool> onOff(pugi::xml_node properties, std::string_view name)
{
    const pugi::xml_node element = child(properties, name);
    if (!element)
        return std::nullopt;
    const std::string_view value = attribute(element, "val");
    return !(value == "false" || value == "0" || value == "off" || value == "none");
}

struct Toggles
{
    std::optional<bool> bold;
    std::optional<bool> italic;

    static Toggles of(pugi::xml_node runProperties)
    {
        return {onOff(runProperties, "b"), onOff(runProperties, "i")};
    }
    // Fills what is not set here from `below` (a style further down the chain).
    void fillFrom(const Toggles& below)
    {
        if (!bold)
            bold = below.bold;
        if (!italic)
            italic = below.italic;
    }
    // Sets what `over` (a more specific source) sets.
    void apply(const Toggles& over)
    {
        if (over.bold)
            bold = over.bold;
        if (over.italic)
            italic = over.italic;
    }
    int format() const
    {
        return (bold.value_or(false) ? document::kBold : 0) |
               (italic.value_or(false) ? document::kItalic : 0);
    }
};

// What a paragraph style or a paragraph's own properties say.
struct ParagraphLook
{
    std::optional<int> level; // 0 for body text
    std::optional<bool> title;
    std::optional<Alignment> alignment;
    std::optional<bool> pageBreakBefore;
    std::optional<bool> rightToLeft; // `w:bidi`: on, or stated off
    Toggles toggles;

    void fillFrom(const ParagraphLook& below)
    {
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
    if (const auto outline = child(paragraphProperties, "outlineLvl")) {
        // Levels 0 to 8 are headings; 9 is body text.
        const int value = std::atoi(std::string(attribute(outline, "val")).c_str());
        look.level = value >= 0 && value <= 8 ? value + 1 : 0;
    }
    if (const auto justification = child(paragraphProperties, "jc"))
        look.alignment =
            attribute(justification, "val") == "center" ? Alignment::Center : Alignment::None;
    look.pageBreakBefore = onOff(paragraphProperties, "pageBreakBefore");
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
    if (key == "title") {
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
            const std::string id(attribute(style, "styleId"));
            Entry entry;
            entry.basedOn = attribute(child(style, "basedOn"), "val");
            const bool paragraph = attribute(style, "type") == "paragraph";
            if (paragraph) {
                entry.look = lookOf(child(style, "pPr"));
                if (!entry.look.level) {
                    lookFromStyleName(attribute(child(style, "name"), "val"), entry.look);
                    if (!entry.look.level)
                        lookFromStyleName(id, entry.look);
                }
                if (attribute(style, "default") == "1" || attribute(style, "default") == "true")
                    m_defaultParagraph = id;
            }
            entry.look.toggles = Toggles::of(child(style, "rPr"));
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
            look.fillFrom(entry->second.look);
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
};

Result<bool> loadPart(ZipReader& zip, const std::string& name, Part& part)
{
    auto bytes = zip.read(name, kMaxDocxPartBytes);
    if (!bytes)
        return fail(std::move(bytes.error()));
    if (!*bytes)
        return false;
    part.bytes = std::move(**bytes);
    // Parsed in place; white space alone in an element (a `w:t` holding a space) is text.
    static_cast<void>(part.xml.load_buffer_inplace(
        part.bytes.data(), part.bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
        pugi::encoding_auto));
    return true;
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
            const std::string_view type = attribute(node, "Type");
            const std::string_view target = attribute(node, "Target");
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
                        [](pugi::xml_node shape) { return attribute(shape, "hr") == "t"; });
}

enum class NoteKind { Footnote, Endnote };

class DocxBody
{
public:
    DocxBody(Styles& styles, pugi::xml_node footnotes, pugi::xml_node endnotes) : m_styles(styles)
    {
        indexNotes(footnotes, m_footnotes);
        indexNotes(endnotes, m_endnotes);
    }

    Manuscript read(pugi::xml_node body, std::string title)
    {
        blockContent(body, m_out, 0);
        return m_out.take(std::move(title));
    }

private:
    static void indexNotes(pugi::xml_node notes,
                           std::unordered_map<std::string, pugi::xml_node>& index)
    {
        for (pugi::xml_node note = notes.first_child(); note; note = note.next_sibling())
            if (note.type() == pugi::node_element && attribute(note, "type").empty())
                index.emplace(std::string(attribute(note, "id")), note);
    }

    // The paragraphs below `root` (the body, a table, a note) in document order.
    void blockContent(pugi::xml_node root, ManuscriptBuilder& out, int noteNumber)
    {
        walkBelow(root, [&](pugi::xml_node node) {
            if (node.type() != pugi::node_element)
                return Walk::Skip;
            const std::string_view name = localName(node);
            if (name == "p")
                paragraph(node, out, noteNumber);
            else if (name != "sectPr" && name != "del" && name != "moveFrom" && name != "Fallback")
                return Walk::Descend;
            return Walk::Skip;
        });
    }

    void paragraph(pugi::xml_node p, ManuscriptBuilder& out, int noteNumber)
    {
        const bool body = noteNumber == 0;
        const pugi::xml_node properties = child(p, "pPr");
        ParagraphLook look = lookOf(properties);
        look.fillFrom(m_styles.resolved(attribute(child(properties, "pStyle"), "val")));
        const int level = look.level.value_or(0);
        const bool title = look.title.value_or(false);
        const Alignment alignment = look.alignment.value_or(Alignment::None);
        // A paragraph without `w:bidi` in its properties or its style takes its direction from
        // its text when shown.
        const document::Direction direction = !look.rightToLeft   ? document::Direction::Auto
                                              : *look.rightToLeft ? document::Direction::Rtl
                                                                  : document::Direction::Ltr;
        if (body && look.pageBreakBefore.value_or(false))
            out.pageBreak();
        const auto open = [&] { out.open(level, alignment, title, direction); };
        open();
        // A heading's look is the editor's; only its own emphasis is kept, not its style's.
        const Toggles paragraphToggles = level > 0 ? Toggles{} : look.toggles;

        walkBelow(p, [&](pugi::xml_node node) {
            if (node.type() != pugi::node_element)
                return Walk::Skip;
            const std::string_view name = localName(node);
            if (name == "r") {
                run(node, paragraphToggles, out, open, noteNumber);
                return Walk::Skip;
            }
            // Properties, deleted revisions, text boxes (and nested paragraphs with them),
            // drawings and the fallback copies of alternate content hold no text of the flow.
            for (std::string_view skipped : {"pPr", "rPr", "del", "moveFrom", "txbxContent", "p",
                                             "drawing", "pict", "object", "Fallback"})
                if (name == skipped)
                    return Walk::Skip;
            return Walk::Descend;
        });
        out.finish();
        if (const auto section = child(properties, "sectPr");
            body && section && attribute(child(section, "type"), "val") != "continuous")
            out.pageBreak();
    }

    template <typename Open>
    void run(pugi::xml_node r, const Toggles& paragraphToggles, ManuscriptBuilder& out,
             const Open& open, int noteNumber)
    {
        const pugi::xml_node properties = child(r, "rPr");
        if (onOff(properties, "vanish").value_or(false))
            return;
        Toggles toggles = paragraphToggles;
        if (const auto style = attribute(child(properties, "rStyle"), "val"); !style.empty())
            toggles.apply(m_styles.resolved(style).toggles);
        toggles.apply(Toggles::of(properties));
        const int format = toggles.format();
        ParagraphBuilder& paragraphs = out.paragraphs();
        const auto text = [&](std::string_view value, int bits) {
            open();
            paragraphs.appendText(host::validUtf8(value), bits);
        };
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
                const std::string_view type = attribute(node, "type");
                if (type == "page") {
                    if (noteNumber == 0)
                        out.pageBreak();
                } else if (type != "column") {
                    open();
                    paragraphs.lineBreak();
                }
            } else if (name == "pict" && noteNumber == 0 && isHorizontalRule(node)) {
                out.sceneBreak();
            } else if (name == "noBreakHyphen") {
                text("-", format);
            } else if ((name == "footnoteReference" || name == "endnoteReference") &&
                       noteNumber == 0) {
                const NoteKind kind =
                    name == "footnoteReference" ? NoteKind::Footnote : NoteKind::Endnote;
                if (const auto number = note(kind, std::string(attribute(node, "id")))) {
                    out.noteReference(*number - 1);
                    text(std::to_string(*number), format | document::kSuperscript);
                }
            } else if ((name == "footnoteRef" || name == "endnoteRef") && noteNumber > 0) {
                text(std::to_string(noteNumber), format | document::kSuperscript);
            }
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
        blockContent(found->second, noteText, number);
        std::vector<document::Block> paragraphs;
        for (ManuscriptBlock& block : noteText.take({}).blocks)
            paragraphs.push_back(std::move(block.block));
        m_out.addNote(std::move(paragraphs));
        return number;
    }

    Styles& m_styles;
    ManuscriptBuilder m_out;
    std::unordered_map<std::string, pugi::xml_node> m_footnotes;
    std::unordered_map<std::string, pugi::xml_node> m_endnotes;
    std::map<std::pair<NoteKind, std::string>, int> m_numbers;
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

    Part document, styles, footnotes, endnotes;
    auto loaded = loadPart(*zip, documentPath, document);
    if (!loaded)
        return fail(std::move(loaded.error()));
    const auto body = firstElement(document.xml, [](pugi::xml_node node) {
        return node.type() == pugi::node_element && localName(node) == "body";
    });
    if (!*loaded || !body)
        return fail(ErrorKind::Unsupported,
                    "the file is not a Word document (it has no " + documentPath + ")");
    for (auto [part, kind] : {std::pair{&styles, "styles"}, std::pair{&footnotes, "footnotes"},
                              std::pair{&endnotes, "endnotes"}}) {
        if (auto read = loadPart(*zip, targetOr(parts, kind, folder + kind + ".xml"), *part); !read)
            return fail(std::move(read.error()));
    }
    Styles styleSheet(styles.xml.document_element());
    DocxBody reader(styleSheet, footnotes.xml.document_element(), endnotes.xml.document_element());
    return reader.read(
        body, documentTitle(*zip, targetOr(package, "core-properties", "docProps/core.xml")));
}

} // namespace fenn::publishing
