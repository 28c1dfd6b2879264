#include "epub_chapter.h"

#include "epub_blocks.h"
#include "epub_styles.h"
#include "publishing/formats/xml_reading.h"

namespace fenn::publishing {

namespace {

bool isTitleHeading(std::string_view name)
{
    return name == "h1" || name == "h2" || name == "h3";
}

// A heading's text as one line for a chapter name: a line break ("Chapter I<br/>The Storm") and
// every run of white space read as one space.
std::string headingName(pugi::xml_node heading)
{
    std::string text;
    walkBelow(heading, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        else if (localName(node) == "br")
            text += ' ';
        return Walk::Descend;
    });
    return singleLine(text);
}

// The book's styles with those of the document's own `style` elements after them; the book's
// alone when it has none.
const EmphasisStyles& documentStyles(pugi::xml_node head, const EmphasisStyles& bookStyles,
                                     EmphasisStyles& own)
{
    bool any = false;
    walkBelow(head, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_element && localName(node) == "style") {
            if (!any)
                own = bookStyles;
            any = true;
            own.addStyleSheet(textContent(node));
            return Walk::Skip;
        }
        return Walk::Descend;
    });
    return any ? own : bookStyles;
}

} // namespace

EpubChapterText parseEpubChapter(std::string_view xhtml, document::Direction bookDirection,
                                 const EmphasisStyles& bookStyles)
{
    pugi::xml_document document;
    EpubChapterText chapter;
    chapter.readAsHtml = parseMarkup(document, xhtml) == MarkupReading::Html;
    const auto head = firstElement(document, [](auto node) { return localName(node) == "head"; });
    if (const auto title = firstElement(head ? head : pugi::xml_node(document),
                                        [](auto node) { return localName(node) == "title"; }))
        chapter.title = trimmedText(textContent(title));
    const auto body = firstElement(document, [](auto node) { return localName(node) == "body"; });
    if (!body)
        return chapter;
    chapter.direction = epubDirection(body, bookDirection);

    // Only the first heading is tried: an empty one keeps the document title.
    bool named = false;
    if (const auto heading =
            firstElement(body, [](auto node) { return isTitleHeading(localName(node)); })) {
        if (auto text = headingName(heading); !text.empty()) {
            chapter.title = std::move(text);
            named = true;
        }
    }
    EmphasisStyles own;
    chapter.blocks = epubBodyBlocks(body, documentStyles(head, bookStyles, own));
    // The heading that names the chapter opens its text: it is not kept twice. One with text
    // before it stays where it stands.
    if (named && !chapter.blocks.empty() &&
        chapter.blocks.front().kind == document::BlockKind::Heading &&
        singleLine(document::blockPlainText(chapter.blocks.front())) == chapter.title)
        chapter.blocks.erase(chapter.blocks.begin());
    return chapter;
}

} // namespace fenn::publishing
