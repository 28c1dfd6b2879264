/*
 * Reads Markdown by letting md4c parse it and turning the parser's callbacks into manuscript
 * blocks. The bytes are decoded, front matter is taken off for its title, and the rest goes
 * through md_parse with a MarkdownBuilder as the user data. Block events end paragraphs and set
 * the state for what follows, span events count emphasis, and text events open a block when needed
 * and fill it. HTML blocks are gathered whole and go through the HTML parser when they close. The
 * state relies on each enter having its matching leave, in nesting order.
 */
#include "markdown_reader.h"

#include "epub_blocks.h"
#include "epub_styles.h"
#include "host/utf8.h"
#include "publishing/formats/html_reading.h"
#include "publishing/formats/text_decoding.h"
#include "publishing/formats/xml_decoding.h"
#include "publishing/formats/xml_reading.h"

#include <QString>
#include <charconv>
#include <md4c.h>

namespace fenn::publishing {

namespace {

// A YAML front matter block ("---" lines around "key: value" lines) at the very top: the text
// after it and its title.
std::pair<std::string_view, std::string> withoutFrontMatter(std::string_view text)
{
    // The first line must be exactly three dashes; anything else leaves the text whole and without
    // a title.
    if (!text.starts_with("---\n") && !text.starts_with("---\r\n"))
        return {text, {}};
    std::string title;
    std::size_t at = text.find('\n') + 1;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // A last line without a new line moves the position to the end of the text, which ends the
        // loop.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (line == "---" || line == "...")
            return {text.substr(next), title};
        if (line.starts_with("title:")) {
            // Only a key at the very start of a line counts, and a later "title:" replaces an
            // earlier one. One pair of matching quotes is taken off, so `title: "The Sea"` gives
            // The Sea; the size test keeps a lone quote mark from being taken as both ends of a
            // pair.
            title = trimmedText(line.substr(6));
            if (title.size() >= 2 && (title.front() == '"' || title.front() == '\'') &&
                title.back() == title.front())
                title = title.substr(1, title.size() - 2);
        }
        at = next;
    }
    return {text, {}}; // never closed: a thematic break, not front matter
}

// The character an entity reference ("&amp;", "&#233;", "&eacute;") stands for; unknown names
// stay as written.
std::string entityText(std::string_view entity)
{
    if (entity.starts_with("&#") && entity.ends_with(';') && entity.size() > 3) {
        const bool hex = entity[2] == 'x' || entity[2] == 'X';
        // Cuts away the "&#" or "&#x" before the digits and the semicolon after them: "&#233;"
        // leaves "233" and "&#xE9;" leaves "E9", both the number 233.
        const std::string_view digits = entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3));
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        // No digits, a stray character among them or a number too large for the type: the
        // reference stays as written.
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::string(entity);
        // Zero, surrogates and numbers beyond Unicode's last code point are no characters, so they
        // become the replacement character.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return "\uFFFD";
        const char32_t character = value;
        return QString::fromUcs4(&character, 1).toStdString();
    }
    for (const auto& [name, character] :
         {std::pair{"&amp;", "&"}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
          std::pair{"&quot;", "\""}, std::pair{"&apos;", "'"}})
        if (entity == name)
            return character;
    return withHtmlEntities(entity);
}

// The text of an HTML block, its tags dropped: read by the HTML parser into blocks as an EPUB's
// body is (paragraphs, headings, line breaks, emphasis, scene breaks).
std::vector<document::Block> htmlBlockText(const std::string& html)
{
    pugi::xml_document document;
    parseHtml(document, html);
    const pugi::xml_node body = firstElement(document, [](pugi::xml_node node) {
        return node.type() == pugi::node_element && localName(node) == "body";
    });
    if (!body)
        return {};
    return epubBodyBlocks(body, EmphasisStyles{});
}

// What a list item starts with: its number and the list's delimiter ("3.", "2)"), or a bullet.
struct ListState
{
    bool ordered = false;
    // The number the next item takes, raised with each item; a bullet list leaves it and the
    // delimiter unused.
    unsigned next = 1;
    char delimiter = '.';
};

// Holds what md4c's events leave open between callbacks: lists, a waiting item marker, a link's
// target, and counters for emphasis, code, HTML and images. The static functions are the C
// callbacks; each casts the user pointer back to the builder and returns 0, as any other value
// would make md4c stop parsing.
class MarkdownBuilder
{
public:
    static int enterBlock(MD_BLOCKTYPE type, void* detail, void* self)
    {
        static_cast<MarkdownBuilder*>(self)->enter(type, detail);
        return 0;
    }
    static int leaveBlock(MD_BLOCKTYPE type, void*, void* self)
    {
        static_cast<MarkdownBuilder*>(self)->leave(type);
        return 0;
    }
    static int enterSpan(MD_SPANTYPE type, void* detail, void* self)
    {
        auto* builder = static_cast<MarkdownBuilder*>(self);
        if (type == MD_SPAN_A) {
            const MD_ATTRIBUTE& href = static_cast<const MD_SPAN_A_DETAIL*>(detail)->href;
            // The attribute comes with a length and no promise of a closing zero, and the link's
            // text arrives in later callbacks, so the target is copied.
            builder->m_linkTarget.assign(href.text, href.size);
        }
        builder->span(type, 1);
        return 0;
    }
    static int leaveSpan(MD_SPANTYPE type, void*, void* self)
    {
        static_cast<MarkdownBuilder*>(self)->span(type, -1);
        return 0;
    }
    static int onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self)
    {
        static_cast<MarkdownBuilder*>(self)->text(type, std::string_view(text, size));
        return 0;
    }

    Manuscript take(std::string title) { return m_out.take(std::move(title)); }

private:
    void enter(MD_BLOCKTYPE type, void* detail)
    {
        switch (type) {
        case MD_BLOCK_HR:
            m_out.sceneBreak();
            break;
        case MD_BLOCK_H:
            m_out.finish();
            // The level is kept as well as passed to open, because text events call open again
            // with it; a body paragraph has level 0.
            m_level = int(static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level);
            m_headingText = false;
            m_out.open(m_level);
            break;
        case MD_BLOCK_CODE:
            ++m_code;
            m_out.finish();
            break;
        case MD_BLOCK_HTML:
            ++m_html;
            // An HTML block's text arrives in pieces, gathered here until the block closes.
            m_htmlText.clear();
            m_out.finish();
            break;
        case MD_BLOCK_UL:
            m_lists.push_back({});
            m_out.finish();
            break;
        case MD_BLOCK_OL: {
            const auto* list = static_cast<const MD_BLOCK_OL_DETAIL*>(detail);
            // Keeps the numbering as the source starts it: a list beginning "3)" gives "3)", then
            // "4)".
            m_lists.push_back({true, list->start, list->mark_delimiter});
            m_out.finish();
            break;
        }
        case MD_BLOCK_LI:
            m_out.finish();
            if (!m_lists.empty()) {
                ListState& list = m_lists.back();
                // The marker is only prepared here and written with the item's first text. An
                // item's later paragraphs therefore have none.
                m_marker = list.ordered ? std::to_string(list.next++) + list.delimiter
                                        : std::string("\u2022");
            }
            break;
        default:
            m_out.finish();
            break;
        }
    }

    void leave(MD_BLOCKTYPE type)
    {
        switch (type) {
        case MD_BLOCK_H:
            // Reset first, so that text after the heading opens body paragraphs.
            m_level = 0;
            // "#" alone: an empty heading, which manuscripts use between scenes.
            if (!m_headingText) {
                m_out.sceneBreak();
                return;
            }
            break;
        case MD_BLOCK_CODE:
            --m_code;
            break;
        case MD_BLOCK_HTML:
            --m_html;
            // Whatever is open must end before the HTML's blocks are added, as open does nothing
            // while a block is open.
            m_out.finish();
            addBlocks(htmlBlockText(m_htmlText));
            m_htmlText.clear();
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            if (!m_lists.empty())
                m_lists.pop_back();
            break;
        case MD_BLOCK_LI:
            // An item without text drops its marker here; otherwise the next paragraph would begin
            // with it.
            m_marker.clear();
            break;
        default:
            break;
        }
        m_out.finish();
    }

    // Blocks read from HTML, into the manuscript as its own blocks are.
    void addBlocks(const std::vector<document::Block>& blocks)
    {
        for (const document::Block& block : blocks) {
            const bool heading = block.kind == document::BlockKind::Heading;
            // A scene break from the HTML arrives as a centred "* * *" paragraph; it is recorded
            // as a scene break and not as text.
            if (!heading && block.alignment == document::Alignment::Center &&
                document::blockPlainText(block) == "* * *") {
                m_out.sceneBreak();
                continue;
            }
            // The level is the digit after the first letter of the tag, so "h2" gives 2.
            m_out.open(heading ? std::atoi(block.tag.c_str() + 1) : 0, block.alignment);
            ParagraphBuilder& paragraphs = m_out.paragraphs();
            for (std::size_t i = 0; i < block.children.size(); ++i) {
                const document::Leaf& leaf = block.children[i];
                if (const auto* text = std::get_if<document::TextLeaf>(&leaf))
                    paragraphs.appendText(text->text, text->format);
                else if (std::holds_alternative<document::LineBreakLeaf>(leaf))
                    paragraphs.lineBreak();
                else if (i > 0) // the opening tab is the builder's own
                    paragraphs.tab();
            }
            m_out.finish();
        }
    }

    void span(MD_SPANTYPE type, int step)
    {
        // Counters rather than flags, because emphasis can nest: leaving an inner span must not
        // end the outer one.
        if (type == MD_SPAN_EM)
            m_italic += step;
        else if (type == MD_SPAN_STRONG)
            m_bold += step;
        else if (type == MD_SPAN_IMG)
            m_image += step;
        else if (type == MD_SPAN_A && step < 0)
            m_linkTarget.clear();
    }

    // An autolink's text is its target as written, where the parser leaves entity references
    // ("&amp;") as they are; a link whose text is its target ("mailto:" aside) is one.
    bool isAutolinkText(std::string_view text) const
    {
        // An empty target means that no link is open. The second comparison is for email
        // autolinks, where the parser puts "mailto:" before the address in the target but not in
        // the text.
        return !m_linkTarget.empty() &&
               (text == m_linkTarget || "mailto:" + std::string(text) == m_linkTarget);
    }

    // `text` with its entity references read as their characters.
    static std::string withEntities(std::string_view text)
    {
        std::string out;
        std::size_t at = 0;
        while (at < text.size()) {
            const auto amp = text.find('&', at);
            const auto semicolon = amp == std::string_view::npos ? amp : text.find(';', amp + 1);
            // Without a semicolon within 32 bytes the ampersand is ordinary text: "Q&A" copies
            // "Q&", goes on after it and copies "A". With one, "x&amp;y" gives "x", then the
            // character, then "y".
            if (semicolon == std::string_view::npos || semicolon - amp > 32) {
                out.append(text.substr(at, amp == std::string_view::npos ? amp : amp + 1 - at));
                if (amp == std::string_view::npos)
                    break;
                at = amp + 1;
                continue;
            }
            out.append(text.substr(at, amp - at));
            out += entityText(text.substr(amp, semicolon + 1 - amp));
            at = semicolon + 1;
        }
        return out;
    }

    void text(MD_TEXTTYPE type, std::string_view text)
    {
        // Comes before everything else, so an HTML block's text never reaches the open paragraph
        // directly.
        if (m_html > 0) {
            m_htmlText += text;
            return;
        }
        // Inside an image the text is its alternative text, which is not imported.
        if (m_image > 0)
            return;
        ParagraphBuilder& paragraphs = m_out.paragraphs();
        if (type == MD_TEXT_HTML) {
            // Inline tags are dropped, a line break tag is the line break it draws.
            if (isBreakTag(text)) {
                // The tag may be the first thing in its paragraph, so a block is opened for the
                // break to go into.
                m_out.open(m_level);
                paragraphs.lineBreak();
            }
            return;
        }
        // Paragraphs begin here and not when the parser enters them, so one that brings no text
        // opens no block. Inside a block already open this does nothing.
        m_out.open(m_level);
        if (!m_marker.empty()) {
            // A list item's number or bullet, as the DOCX reader gives them.
            paragraphs.appendText(m_marker, 0);
            // The marker goes straight to the paragraph with no format, so an item that begins in
            // bold keeps a plain number. It also does not count as heading text.
            paragraphs.tab();
            m_marker.clear();
        }
        switch (type) {
        case MD_TEXT_BR:
            paragraphs.lineBreak();
            return;
        case MD_TEXT_SOFTBR:
            // A line wrapped in the source is the same paragraph, so its end becomes a space.
            append(" ");
            return;
        case MD_TEXT_NULLCHAR:
            append("\uFFFD");
            return;
        case MD_TEXT_ENTITY:
            append(entityText(text));
            return;
        default:
            break;
        }
        // The counter is raised by code blocks alone; inline code comes this way as ordinary text.
        if (m_code == 0) {
            append(isAutolinkText(text) ? withEntities(text) : std::string(text));
            return;
        }
        // A code block's lines, each ended by a new line.
        for (std::size_t at = 0; at < text.size();) {
            // A piece "a\n" gives "a" and a line break. A piece that is only a new line gives just
            // the break, as append ignores empty text.
            const auto end = text.find('\n', at);
            append(text.substr(at, end == std::string_view::npos ? end : end - at));
            if (end == std::string_view::npos)
                return;
            paragraphs.lineBreak();
            at = end + 1;
        }
    }

    void append(std::string_view text)
    {
        if (text.empty())
            return;
        // White space alone does not count, so a heading holding nothing else still becomes a
        // scene break.
        m_headingText = m_headingText || !trimmedText(text).empty();
        // Bold and italic are separate bits, so text inside both spans carries both.
        const int format =
            (m_bold > 0 ? document::kBold : 0) | (m_italic > 0 ? document::kItalic : 0);
        m_out.paragraphs().appendText(host::validUtf8(text), format);
    }

    static bool isBreakTag(std::string_view tag)
    {
        std::string name;
        // Reads the letters up to the first other character, so "<br>", "<BR/>" and "<br />" all
        // match, while "</br>" gives an empty name and does not.
        for (const char c : tag.substr(tag.starts_with('<') ? 1 : 0)) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                break;
            name += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
        return name == "br";
    }

    ManuscriptBuilder m_out;
    std::vector<ListState> m_lists; // the open lists, innermost last
    std::string m_marker;           // the open list item's marker, until its text begins
    std::string m_htmlText;         // the open HTML block's text
    std::string m_linkTarget;       // the open link's target, as written
    int m_level = 0;
    // Whether the open heading has had visible text; decides on leaving whether it was a heading
    // or a scene break.
    bool m_headingText = false;
    int m_bold = 0;
    int m_italic = 0;
    int m_code = 0;
    int m_html = 0;
    int m_image = 0;
};

} // namespace

Manuscript readMarkdown(std::string_view bytes)
{
    const std::string text = decodedText(bytes);
    // The body is a view into the decoded text, which must therefore live until md_parse has
    // returned.
    const auto [body, title] = withoutFrontMatter(text);
    MarkdownBuilder builder;
    MD_PARSER parser{};
    // No syntax extension is switched on, so tables or strikethrough marks come through as the
    // characters typed. Zeroing the structure above also sets the interface version md4c expects,
    // 0.
    parser.flags = MD_FLAG_COLLAPSEWHITESPACE;
    parser.enter_block = &MarkdownBuilder::enterBlock;
    parser.leave_block = &MarkdownBuilder::leaveBlock;
    parser.enter_span = &MarkdownBuilder::enterSpan;
    parser.leave_span = &MarkdownBuilder::leaveSpan;
    parser.text = &MarkdownBuilder::onText;
    // The callbacks run inside this call, so the builder has had every event by the time its
    // manuscript is taken.
    md_parse(body.data(), MD_SIZE(body.size()), &parser, &builder);
    return builder.take(title);
}

} // namespace fenn::publishing
