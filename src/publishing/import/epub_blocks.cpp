/*
 * Turns the element tree of an XHTML body into a flat list of blocks in one walk. roleOf sorts
 * tags into a few roles, and BlockBuilder acts on them as the walk enters and leaves nodes. Its
 * stacks hold what the open elements impose on their text (format, heading tag, direction, table
 * cells), so enter and leave have to push and pop in step. A block is opened when text arrives for
 * it and closed at the next block boundary outside a table row. epubDirection stands apart from
 * the walk and searches upwards through the ancestors.
 */
#include "epub_blocks.h"

#include "epub_styles.h"
#include "host/utf8.h"
#include "publishing/formats/paragraph_builder.h"
#include "publishing/formats/scene_break.h"
#include "publishing/formats/xml_reading.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace fenn::publishing {

namespace {

using document::Block;
using document::BlockKind;

// What a tag does to the walk. Heading, Preformatted, Block and Row change state in enter that
// leave has to undo, so a new role of that sort needs a case in both switches.
enum class Role {
    Inline,
    Bold,
    Italic,
    Underline,
    Strikethrough,
    Subscript,
    Superscript,
    Block,
    Heading,
    Preformatted,
    Row,
    Cell,
    Break,
    Rule,
    Hidden
};

Role roleOf(std::string_view name)
{
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program.
    static const std::unordered_map<std::string_view, Role> roles = [] {
        std::unordered_map<std::string_view, Role> table;
        for (std::string_view block :
             {"address",    "article", "aside",  "blockquote", "caption", "center", "dd",
              "details",    "dialog",  "dir",    "div",        "dl",      "dt",     "fieldset",
              "figcaption", "figure",  "footer", "form",       "header",  "hgroup", "legend",
              "li",         "main",    "menu",   "nav",        "ol",      "p",      "section",
              "summary",    "table",   "tbody",  "tfoot",      "thead",   "ul",     "text"})
            table.emplace(block, Role::Block);
        for (std::string_view heading : {"h1", "h2", "h3", "h4", "h5", "h6"})
            table.emplace(heading, Role::Heading);
        for (std::string_view hidden : {"script", "style", "template", "head", "title", "desc",
                                        "metadata", "annotation", "annotation-xml", "rt", "rp"})
            table.emplace(hidden, Role::Hidden);
        for (std::string_view bold : {"b", "strong"})
            table.emplace(bold, Role::Bold);
        for (std::string_view italic : {"i", "em", "cite", "dfn"})
            table.emplace(italic, Role::Italic);
        for (std::string_view underline : {"u", "ins"})
            table.emplace(underline, Role::Underline);
        for (std::string_view struck : {"s", "strike", "del"})
            table.emplace(struck, Role::Strikethrough);
        table.emplace("sub", Role::Subscript);
        table.emplace("sup", Role::Superscript);
        table.emplace("pre", Role::Preformatted);
        table.emplace("tr", Role::Row);
        table.emplace("td", Role::Cell);
        table.emplace("th", Role::Cell);
        table.emplace("br", Role::Break);
        table.emplace("hr", Role::Rule);
        return table;
    }();
    // A tag missing from the table, such as span, counts as Inline: its text joins the block
    // around it instead of being lost.
    const auto found = roles.find(name);
    return found == roles.end() ? Role::Inline : found->second;
}

// What an element's "dir" says: a direction, "auto" (none, whatever is around it), or nothing.
std::optional<document::Direction> statedDirection(pugi::xml_node element)
{
    const pugi::xml_attribute dir = element.attribute("dir");
    if (!dir)
        return std::nullopt;
    std::string value = trimmedText(dir.value());
    // The parameter is an unsigned char because tolower is undefined for the negative values that
    // non-ASCII bytes can have as plain char.
    std::ranges::transform(value, value.begin(), [](unsigned char c) { return std::tolower(c); });
    // An Auto from the lookup below counts as nothing stated, so a literal "auto" has to be
    // answered before it.
    if (value == "auto")
        return document::Direction::Auto;
    const document::Direction direction = document::directionFromName(value);
    return direction == document::Direction::Auto ? std::nullopt : std::optional(direction);
}

// ASCII white space only: a no-break space is not listed, so it stays in the text as part of a
// word.
bool isCollapsedSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The format bits an element's own kind gives its text, over those of the text around it.
int elementFormat(Role role, int format)
{
    switch (role) {
    case Role::Bold:
        return format | document::kBold;
    case Role::Italic:
        return format | document::kItalic;
    case Role::Underline:
        return format | document::kUnderline;
    case Role::Strikethrough:
        return format | document::kStrikethrough;
    case Role::Subscript:
        // Subscript and superscript exclude each other and the inner element wins: a sub inside a
        // sup clears the superscript bit before setting its own.
        return (format & ~document::kSuperscript) | document::kSubscript;
    case Role::Superscript:
        return (format & ~document::kSubscript) | document::kSuperscript;
    default:
        return format;
    }
}

// Builds the blocks while the walk enters and leaves the body's nodes.
class BlockBuilder
{
public:
    explicit BlockBuilder(const EmphasisStyles& styles) : m_styles(styles) {}

    Walk enter(pugi::xml_node node)
    {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            // Validated once per node: its pieces split at ASCII characters only.
            const std::string text = host::validUtf8(node.value());
            if (m_preformatted > 0)
                preformattedText(text);
            else
                flowingText(text);
            return Walk::Skip;
        }
        if (node.type() != pugi::node_element)
            return Walk::Skip;
        const Role role = roleOf(localName(node));
        // Every element entered pushes its format and leave() pops it.
        m_formats.push_back(m_styles.apply(elementFormat(role, format()), localName(node),
                                           node.attribute("class").value(),
                                           node.attribute("style").value()));
        // Roles answered with Skip below have pushed a format as well, so the walk has to call
        // leave for them too, or later text would take a stale format.
        switch (role) {
        case Role::Hidden:
            return Walk::Skip;
        case Role::Break:
            m_paragraphs.lineBreak();
            m_space = false;
            return Walk::Skip;
        case Role::Rule:
            // A rule inside a table row is ignored, because a scene break is a block of its own
            // and would split the row's paragraph.
            if (m_cells.empty()) {
                m_space = false;
                m_paragraphs.sceneBreak();
            }
            return Walk::Skip;
        case Role::Heading:
            // Pushing the tag before the boundary does not touch the text before the heading: a
            // block's kind is read in open(), when its text arrives.
            m_headings.push_back(localName(node));
            blockBoundary();
            enterDirection(node);
            break;
        case Role::Preformatted:
            ++m_preformatted;
            blockBoundary();
            enterDirection(node);
            break;
        case Role::Block:
            blockBoundary();
            enterDirection(node);
            break;
        case Role::Row:
            // The boundary comes before the push. An outermost row still finds m_cells empty and
            // closes the block before it; a row nested in a cell finds the outer row's count and
            // at most adds a line break.
            blockBoundary();
            m_cells.push_back(0);
            enterDirection(node);
            break;
        case Role::Cell:
            // The count is tested before it is raised: the first cell sees 0 and adds no tab, the
            // second sees 1 and the third 2, so three cells get two tabs. A cell outside a row
            // adds none.
            if (!m_cells.empty() && m_cells.back()++ > 0)
                m_paragraphs.tab();
            m_space = false;
            break;
        default:
            break;
        }
        return Walk::Descend;
    }

    void leave(pugi::xml_node node)
    {
        if (node.type() != pugi::node_element)
            return;
        m_formats.pop_back();
        switch (roleOf(localName(node))) {
        case Role::Heading:
            blockBoundary();
            m_headings.pop_back();
            m_directions.pop_back();
            break;
        case Role::Preformatted:
            blockBoundary();
            --m_preformatted;
            m_directions.pop_back();
            break;
        case Role::Block:
            blockBoundary();
            m_directions.pop_back();
            break;
        case Role::Row:
            // Popped before the boundary, the mirror of enter: the end of an outermost row closes
            // its paragraph, while the end of a nested row stays inside the outer one.
            m_cells.pop_back();
            blockBoundary();
            m_directions.pop_back();
            break;
        default:
            break;
        }
    }

    // To be called after the walk: text at the very end of the body has no block boundary after
    // it, so its block is still open here.
    std::vector<Block> take()
    {
        finishBlock();
        return m_paragraphs.take();
    }

private:
    // A block starts or ends here: a new block, or inside a table row a new line.
    void blockBoundary()
    {
        if (m_cells.empty()) {
            finishBlock();
        } else if (m_paragraphs.endsWithText()) {
            // A break is added only after text, so a block that starts a row does not put an empty
            // line before it.
            m_paragraphs.lineBreak();
            m_space = false;
        }
    }

    // Collapses white space across node borders, since m_space outlives the call. In "one", two
    // spaces, "two", the spaces only set the flag, and a single space is written when "two"
    // arrives.
    void flowingText(std::string_view text)
    {
        std::size_t at = 0;
        while (at < text.size()) {
            if (isCollapsedSpace(text[at])) {
                // The space keeps the format of the text it followed: "<b>bold</b> plain" has a
                // plain space.
                if (!m_space)
                    m_spaceFormat = format();
                m_space = true;
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < text.size() && !isCollapsedSpace(text[end]))
                ++end;
            // White space at the start of a block is dropped here, as no text stands before it; at
            // the end of a block finishBlock() discards it.
            if (m_space && m_paragraphs.endsWithText())
                appendText(" ", m_spaceFormat);
            m_space = false;
            appendText(text.substr(at, end - at), format());
            at = end;
        }
    }

    // Keeps spaces as they are and cuts at line ends and tabs. For "ab", a tab and "c", the first
    // stop is 2: "ab" and the tab are added, and "c" follows from position 3.
    void preformattedText(std::string_view text)
    {
        std::size_t at = 0;
        while (at < text.size()) {
            const auto stop = text.find_first_of("\n\r\t", at);
            if (stop != at)
                appendText(text.substr(at, stop == std::string_view::npos ? stop : stop - at),
                           format());
            if (stop == std::string_view::npos)
                return;
            // A line end or tab may come before any text, so the block is opened first. A carriage
            // return adds nothing, which makes CR LF a single line break.
            open();
            if (text[stop] == '\n')
                m_paragraphs.lineBreak();
            else if (text[stop] == '\t')
                m_paragraphs.tab();
            at = stop + 1;
        }
    }

    // The open block, a heading of the innermost open heading element's level when there is one.
    void open()
    {
        // Runs before every piece of text, so kind and direction come from the elements open at
        // that moment. A p inside an h2 therefore still gives a heading.
        const document::Direction direction =
            m_directions.empty() ? document::Direction::Auto : m_directions.back();
        if (m_headings.empty())
            m_paragraphs.open(BlockKind::Paragraph, {}, document::Alignment::None, direction);
        else
            m_paragraphs.open(BlockKind::Heading, m_headings.back(), document::Alignment::None,
                              direction);
    }

    // A block element: its "dir", or else the one of the block it is in, holds until it ends.
    void enterDirection(pugi::xml_node element)
    {
        const document::Direction around =
            m_directions.empty() ? document::Direction::Auto : m_directions.back();
        // A stated "auto" is a value and ends the inheritance: inside a div with "rtl", a p with
        // "auto" gets Auto, and a p without "dir" gets "rtl". One entry is pushed even when
        // nothing is stated, so that leave can pop without checking.
        m_directions.push_back(statedDirection(element).value_or(around));
    }

    int format() const { return m_formats.empty() ? 0 : m_formats.back(); }

    void appendText(std::string_view text, int format)
    {
        open();
        m_paragraphs.appendText(text, format);
    }

    void finishBlock()
    {
        // White space still waiting belongs to the block that ends and must not lead into the next
        // one.
        m_space = false;
        m_paragraphs.finish();
    }

    // Held by reference: the styles have to outlive the builder.
    const EmphasisStyles& m_styles;
    ParagraphBuilder m_paragraphs;
    bool m_space = false; // collapsed white space waits for the next word
    int m_spaceFormat = 0;
    std::vector<int> m_formats; // the format bits of each open element's text
    // A count, not a flag, so that leaving a nested pre does not end the outer one.
    int m_preformatted = 0;
    std::vector<std::string_view> m_headings;      // tags of the open headings
    std::vector<int> m_cells;                      // cells begun in each open table row
    std::vector<document::Direction> m_directions; // of each open block element
};

} // namespace

document::Direction epubDirection(pugi::xml_node element, document::Direction otherwise)
{
    // The element itself is asked first. The search ends above the root element, because the
    // document node is not an element; a stated "auto" ends it too and returns Auto, not
    // `otherwise`.
    for (pugi::xml_node at = element; at && at.type() == pugi::node_element; at = at.parent())
        if (const auto stated = statedDirection(at))
            return *stated;
    return otherwise;
}

std::vector<Block> epubBodyBlocks(pugi::xml_node body, const EmphasisStyles& styles)
{
    BlockBuilder builder(styles);
    walkBelow(
        body, [&](pugi::xml_node node) { return builder.enter(node); },
        [&](pugi::xml_node node) { builder.leave(node); });
    return builder.take();
}

} // namespace fenn::publishing
