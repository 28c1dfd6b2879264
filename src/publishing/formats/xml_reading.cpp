/*
 * Loads XML into pugixml trees and reads names, attributes and text out of them. Parsing runs
 * decoding, then entity replacement, then the pugixml load; one entry point keeps what a faulty
 * document gave, the other starts over with the HTML parser. Lookups go by local name, and the
 * helpers that trim, join lines or decode escapes pass their input through validUtf8 before
 * looking at characters.
 */
#include "xml_reading.h"

#include "host/hex_digit.h"
#include "host/utf8.h"
#include "html_reading.h"
#include "xml_decoding.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace fenn::publishing {

namespace {

// The white space trimmed from both ends of a text: tab, the line ends (LF, VT, FF, CR, U+2028,
// U+2029), every Unicode space separator (category Zs) and the byte order mark U+FEFF. U+0085
// (NEL) is not among them.
bool isTrimmedSpace(char32_t c)
{
    constexpr char32_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0xA0,
                                   0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
    return (c >= 0x2000 && c <= 0x200A) || std::ranges::find(spaces, c) != std::end(spaces);
}

} // namespace

namespace {

bool loadXml(pugi::xml_document& document, const std::string& decoded)
{
    // The default flags drop text nodes of white space only, which would join the words of
    // "<b>a</b> <i>b</i>"; parse_ws_pcdata keeps them. load_buffer copies its input, so the caller
    // may pass a temporary string.
    return document.load_buffer(decoded.data(), decoded.size(),
                                pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
}

} // namespace

void parseXml(pugi::xml_document& document, std::string_view text)
{
    // The parse status is not consulted: what was read before a fault is used as it is.
    static_cast<void>(loadXml(document, withHtmlEntities(decodedXml(text))));
}

MarkupReading parseMarkup(pugi::xml_document& document, std::string_view text)
{
    const std::string decoded = withHtmlEntities(decodedXml(text));
    if (loadXml(document, decoded))
        return MarkupReading::Xml;
    // parseHtml resets the document first, so nothing of the partial XML tree is left beside the
    // HTML one.
    parseHtml(document, host::validUtf8(decoded));
    return MarkupReading::Html;
}

std::string_view localName(pugi::xml_node element)
{
    // The view points into the document's own storage, so it is good only while the document lives
    // and the name is unchanged.
    const std::string_view name = element.name();
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node childNamed(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_node inner = node.first_child(); inner; inner = inner.next_sibling())
        if (inner.type() == pugi::node_element && localName(inner) == name)
            return inner;
    return {};
}

std::string_view attributeNamed(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        const std::string_view full = attr.name();
        const auto colon = full.rfind(':');
        // The first match in source order wins, whatever its prefix. An attribute that is present
        // but empty reads the same as a missing one.
        if ((colon == std::string_view::npos ? full : full.substr(colon + 1)) == name)
            return attr.value();
    }
    return {};
}

std::string textContent(pugi::xml_node node)
{
    std::string text;
    walkBelow(node, [&](pugi::xml_node inner) {
        if (inner.type() == pugi::node_pcdata || inner.type() == pugi::node_cdata)
            text += inner.value();
        return Walk::Descend;
    });
    return text;
}

std::string trimmedText(std::string_view text)
{
    // Both loops below use the decoded result without testing it, which relies on this text being
    // valid UTF-8.
    const std::string valid = host::validUtf8(text);
    std::string_view rest = valid;
    while (!rest.empty()) {
        const auto decoded = host::decodeUtf8At(rest, 0);
        if (!isTrimmedSpace(decoded->first))
            break;
        rest.remove_prefix(decoded->second);
    }
    while (!rest.empty()) {
        // Steps back over continuation bytes (10xxxxxx) to the start of the last character: for
        // U+3000, bytes E3 80 80, it moves from the last byte to E3.
        std::size_t start = rest.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(rest[start]) & 0xC0) == 0x80)
            --start;
        if (!isTrimmedSpace(host::decodeUtf8At(rest, start)->first))
            break;
        rest.remove_suffix(rest.size() - start);
    }
    return std::string(rest);
}

std::string singleLine(std::string_view text)
{
    std::string line;
    for (const char c : trimmedText(text)) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        // Only the first blank of a run is added, as the later ones find a space at the end of the
        // line: "a \n b" gives "a b".
        if (!space)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

Result<std::string> percentDecode(std::string_view raw)
{
    const std::string text = host::validUtf8(raw);
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            decoded += text[at];
            continue;
        }
        // Both digits must lie inside the text, so a trailing "%4" is refused without reading past
        // the end.
        const bool complete = at + 2 < text.size();
        const int high = complete ? host::hexDigitValue(text[at + 1]) : -1;
        const int low = complete ? host::hexDigitValue(text[at + 2]) : -1;
        if (high < 0 || low < 0)
            return fail("malformed percent escape in '" + text + "'");
        // For "%C3" this is 12 * 16 + 3 = 195, one byte. The step of 2 and the loop's own
        // increment pass the whole escape.
        decoded += static_cast<char>(high * 16 + low);
        at += 2;
    }
    // Checked once at the end, since one character may span several escapes: "%C3%A9" is valid
    // together, "%C3" alone is not.
    if (host::utf8Error(decoded))
        return fail("malformed percent escape in '" + text + "'");
    return decoded;
}

} // namespace fenn::publishing
