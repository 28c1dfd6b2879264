#pragma once

#include <string>
#include <string_view>

namespace fenn::publishing {

// Appends UTF-8 text for an XML text node or attribute value: "&", "<", ">", the double quote
// and the apostrophe become entities; every other allowed character is copied unchanged. What
// XML 1.0 does not allow is left out, so no user text can make a written part unreadable: C0
// controls other than tab, line feed and carriage return, U+FFFE and U+FFFF, and bytes that are
// not well-formed UTF-8 (unpaired surrogates included), one byte at a time.
void appendXmlEscaped(std::string& out, std::string_view text);

std::string xmlEscaped(std::string_view text);

} // namespace fenn::publishing
