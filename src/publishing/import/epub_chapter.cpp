#include "epub_chapter.h"

#include "epub_blocks.h"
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

} // namespace

EpubChapterText parseEpubChapter(std::string_view xhtml, document::Direction bookDirection)
{
    pugi::xml_document document;
    parseXml(document, xhtml);

    EpubChapterText chapter;
    const auto head = firstElement(document, [](auto node) { return localName(node) == "head"; });
    if (const auto title = firstElement(head ? head : pugi::xml_node(document),
                                        [](auto node) { return localName(node) == "title"; }))
        chapter.title = trimmedText(textContent(title));
    const auto body = firstElement(document, [](auto node) { return localName(node) == "body"; });
    if (!body)
        return chapter;
    chapter.direction = epubDirection(body, bookDirection);

    // Only the first heading is tried: an empty one keeps the document title.
    if (const auto heading =
            firstElement(body, [](auto node) { return isTitleHeading(localName(node)); })) {
        if (auto text = headingName(heading); !text.empty())
            chapter.title = std::move(text);
    }
    chapter.blocks = epubBodyBlocks(body);
    return chapter;
}

} // namespace fenn::publishing
