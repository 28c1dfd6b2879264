/*
 * Reduces one XHTML document to a title and a flat list of paragraphs. The text is parsed into a
 * pugixml tree, the title is chosen from the document title and the first heading, and a walk
 * below the body then collects the paragraphs.
 */
#include "epub_chapter.h"

#include "epub_text.h"

namespace fenn::publishing {

namespace {

bool isTitleHeading(std::string_view name)
{
    return name == "h1" || name == "h2" || name == "h3";
}

bool isParagraph(std::string_view name)
{
    return name == "p" || name == "div" || isTitleHeading(name);
}

bool isSectioning(std::string_view name)
{
    return name == "section" || name == "article" || name == "main";
}

// Compares the name as written, prefix included, while the heading and paragraph tests are given
// localName.
bool named(pugi::xml_node element, std::string_view name)
{
    return std::string_view(element.name()) == name;
}

} // namespace

EpubChapterText parseEpubChapter(std::string_view xhtml)
{
    pugi::xml_document document;
    parseXml(document, xhtml);

    EpubChapterText chapter;
    if (const auto title = firstElement(document, [](auto node) { return named(node, "title"); }))
        chapter.title = trimmedText(textContent(title));
    const auto body = firstElement(document, [](auto node) { return named(node, "body"); });
    // Without a body the document title is still returned, with no paragraphs.
    if (!body)
        return chapter;

    // Only the first heading is tried: an empty one keeps the document title.
    if (const auto heading =
            firstElement(body, [](auto node) { return isTitleHeading(localName(node)); })) {
        if (auto text = trimmedText(textContent(heading)); !text.empty())
            chapter.title = std::move(text);
    }

    // The heading used as the title is collected here too, because isParagraph accepts h1 to h3.
    // Text placed directly in the body or in a sectioning element is skipped.
    walkBelow(body, [&](pugi::xml_node node) {
        if (node.type() != pugi::node_element)
            return Walk::Skip;
        const auto name = localName(node);
        if (isSectioning(name))
            return Walk::Descend;
        if (isParagraph(name)) {
            if (auto text = trimmedText(textContent(node)); !text.empty())
                chapter.paragraphs.push_back(std::move(text));
        }
        // Skipping also applies after a paragraph was taken: its text already includes everything
        // nested in it, so descending would count a `p` inside a `div` twice.
        return Walk::Skip;
    });
    return chapter;
}

} // namespace fenn::publishing
