#include "html_reading.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <memory>
#include <string>

namespace fenn::publishing {

namespace {

struct DocumentFree
{
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

const char* nameOf(const xmlNode* node)
{
    return reinterpret_cast<const char*>(node->name);
}

void copyAttributes(const xmlNode* from, pugi::xml_node to)
{
    for (const xmlAttr* attribute = from->properties; attribute; attribute = attribute->next) {
        xmlChar* value = xmlNodeListGetString(from->doc, attribute->children, 1);
        to.append_attribute(reinterpret_cast<const char*>(attribute->name))
            .set_value(value ? reinterpret_cast<const char*>(value) : "");
        xmlFree(value);
    }
}

// The copy of one node under `parent`: an element (to be filled with its children) or text;
// nothing for comments, processing instructions and the like.
pugi::xml_node copyNode(const xmlNode* node, pugi::xml_node parent)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        pugi::xml_node element = parent.append_child(nameOf(node));
        copyAttributes(node, element);
        return element;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        if (node->content)
            parent.append_child(pugi::node_pcdata)
                .set_value(reinterpret_cast<const char*>(node->content));
        return {};
    default:
        return {};
    }
}

// The text with every end tag "</br>" read as the line break browsers make of it.
std::string withBreakEndTags(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto tag = text.find("</", at);
        if (tag == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, tag - at));
        std::size_t end = tag + 2;
        const bool br = end + 1 < text.size() && (text[end] == 'b' || text[end] == 'B') &&
                        (text[end + 1] == 'r' || text[end + 1] == 'R');
        end += 2;
        while (br && end < text.size() &&
               (text[end] == ' ' || text[end] == '\t' || text[end] == '\n' || text[end] == '\r'))
            ++end;
        if (br && end < text.size() && text[end] == '>') {
            out += "<br>";
            at = end + 1;
        } else {
            out += "</";
            at = tag + 2;
        }
    }
    return out;
}

} // namespace

void parseHtml(pugi::xml_document& document, std::string_view markup)
{
    document.reset();
    const std::string text = withBreakEndTags(markup);
    // Without the "huge" option the parser stops at 256 levels of nesting, and the text below
    // them would be lost; the readers bound the size and the markup of a document before it
    // comes here, and the copy below walks without recursion.
    constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                             HTML_PARSE_NONET | XML_PARSE_HUGE;
    const std::unique_ptr<xmlDoc, DocumentFree> parsed(
        htmlReadMemory(text.data(), int(text.size()), nullptr, "UTF-8", kOptions));
    if (!parsed)
        return;
    // Depth first over the parser's tree, keeping the copy of each element whose children are
    // being copied.
    const xmlNode* node = parsed->children;
    pugi::xml_node parent = document;
    while (node) {
        const pugi::xml_node copy = copyNode(node, parent);
        if (copy && node->children) {
            parent = copy;
            node = node->children;
            continue;
        }
        while (node && !node->next) {
            node = node->parent;
            if (!node || node->type == XML_HTML_DOCUMENT_NODE || node->type == XML_DOCUMENT_NODE)
                return;
            parent = parent.parent();
        }
        node = node->next;
    }
}

} // namespace fenn::publishing
