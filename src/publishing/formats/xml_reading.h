#pragma once

#include "host/result.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace fenn::publishing {

// Helpers for reading the XML documents of an EPUB. Every walk is iterative, so markup nested
// as deeply as a hostile file likes cannot exhaust the stack.

enum class Walk { Descend, Skip, Stop };

// Visits every node below `root` (not `root` itself) in document order; `visit` returns whether
// to go into the node's children, pass over them, or end the walk. `leave(node)` is called once
// a visited node and everything below it are done (never after a Stop).
template <typename Visit, typename Leave>
void walkBelow(pugi::xml_node root, Visit&& visit, Leave&& leave)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        const Walk next = visit(node);
        if (next == Walk::Stop)
            return;
        if (next == Walk::Descend && node.first_child()) {
            node = node.first_child();
            continue;
        }
        for (;;) {
            leave(node);
            if (const pugi::xml_node sibling = node.next_sibling()) {
                node = sibling;
                break;
            }
            node = node.parent();
            if (node == root)
                return;
        }
    }
}

template <typename Visit> void walkBelow(pugi::xml_node root, Visit&& visit)
{
    walkBelow(root, std::forward<Visit>(visit), [](pugi::xml_node) {});
}

// The first element below `root` in document order for which `matches(element)` holds; an
// empty node when there is none.
template <typename Matches> pugi::xml_node firstElement(pugi::xml_node root, Matches&& matches)
{
    pugi::xml_node found;
    walkBelow(root, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_element && matches(node)) {
            found = node;
            return Walk::Stop;
        }
        return Walk::Descend;
    });
    return found;
}

// Parses an XML document's bytes, keeping white space between elements: decoded from a legacy
// encoding and with HTML's named entities read as their characters first (xml_decoding.h). A
// document that is not well-formed gives whatever the parser read before the fault.
void parseXml(pugi::xml_document& document, std::string_view text);

// How parseMarkup read a document.
enum class MarkupReading { Xml, Html };

// Parses as parseXml does; a document that is not well-formed XML is read once more as HTML
// (html_reading.h), so that the text after its first fault arrives too.
MarkupReading parseMarkup(pugi::xml_document& document, std::string_view text);

// An element's name without its namespace prefix ("dc:title" gives "title").
std::string_view localName(pugi::xml_node element);

// The first child element and the value of the attribute with this local name, whatever prefix
// the producer bound the namespace to (WordprocessingML's "w:" or another); empty when none.
pugi::xml_node childNamed(pugi::xml_node node, std::string_view name);
std::string_view attributeNamed(pugi::xml_node node, std::string_view name);

// All text inside the node, its pieces joined with nothing between them.
std::string textContent(pugi::xml_node node);

// `text` without leading and trailing white space (Unicode spaces, line ends and U+FEFF
// included), as valid UTF-8.
std::string trimmedText(std::string_view text);

// `text` as one line for a name: trimmed as above, every run of white space (line ends
// included) read as one space.
std::string singleLine(std::string_view text);

// Decodes %XX escapes; a "%" without two hexadecimal digits, or escapes that do not decode to
// UTF-8, fail with "malformed percent escape in '<text>'".
[[nodiscard]] Result<std::string> percentDecode(std::string_view raw);

} // namespace fenn::publishing
