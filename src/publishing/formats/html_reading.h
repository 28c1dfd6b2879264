#pragma once

#include <pugixml.hpp>
#include <string_view>

namespace fenn::publishing {

// Reads markup as a browser reads HTML, with libxml2's forgiving HTML parser: unclosed and stray
// tags (`<p></br></p>`, a lone `</a>`) are repaired instead of ending the text there. The tree it
// builds is copied into `document` as pugixml nodes (elements with their attributes, text), so
// the readers walk it as they walk XML. Element and attribute names are the parser's: lower case,
// a prefix kept as part of the name ("epub:type"). An end tag "</br>" is a line break, as
// browsers read it. `text` must be UTF-8. Walks iteratively, so
// any depth the parser allows is copied without exhausting the stack.
void parseHtml(pugi::xml_document& document, std::string_view text);

} // namespace fenn::publishing
