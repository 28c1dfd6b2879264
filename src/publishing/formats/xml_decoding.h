#pragma once

#include <string>
#include <string_view>

namespace fenn::publishing {

// What EPUB producers put in XML that an XML parser alone does not read as text.

// The document as UTF-8. A UTF-16 or UTF-32 byte order mark, or an encoding other than UTF-8
// named in the XML declaration (Shift_JIS, windows-1252, ...), is decoded through Qt's codecs
// (ICU's, where Qt is built with it). Bytes in an encoding Qt does not know are returned as they
// are, for the reader to repair as UTF-8.
std::string decodedXml(std::string_view bytes);

// The text with HTML's named character references that XML does not define ("&nbsp;",
// "&ndash;", "&rsquo;", ...) replaced by their characters, as taken from libxml2's table of
// HTML entities. XML's own five, unknown names, CDATA sections and comments stay as written.
std::string withHtmlEntities(std::string_view xml);

} // namespace fenn::publishing
