/*
 * Text helpers for reading EPUB files: lenient XML parsing, element names and text, and cleaning
 * of UTF-8. Decoding rests on decodeAt, which validUtf8 uses to replace malformed bytes;
 * trimmedText and percentDecode both pass their input through validUtf8 first and rely on the
 * result being well-formed.
 */
#include "epub_text.h"

#include "host/hex_digit.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace fenn::publishing {

namespace {

// The code point starting at `at` and its length in bytes; nothing for a malformed sequence
// (overlong forms, surrogates and values above U+10FFFF included).
std::optional<std::pair<char32_t, std::size_t>> decodeAt(std::string_view text, std::size_t at)
{
    // `at` must lie inside the text; the size check further down also counts on it, as the
    // subtraction would wrap otherwise.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return std::pair{char32_t{lead}, std::size_t{1}};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        // `minimum` is the smallest value that needs this many bytes. C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte (80 to BF) or F8 and above cannot start a sequence.
        return std::nullopt;
    }
    if (text.size() - at < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 =
        // 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return std::pair{value, length};
}

// The white space trimmed from both ends of a text: what ECMAScript's trim removes.
bool isTrimmedSpace(char32_t c)
{
    constexpr char32_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0xA0,
                                   0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
    return (c >= 0x2000 && c <= 0x200A) || std::ranges::find(spaces, c) != std::end(spaces);
}

} // namespace

// parse_ws_pcdata keeps text nodes made only of white space, which the default drops; without it
// "<b>a</b> <i>b</i>" would read as "ab". load_buffer works on its own copy, so `text` need not
// outlive the call.
void parseXml(pugi::xml_document& document, std::string_view text)
{
    // The parse status is not consulted: what was read before a fault is used as it is.
    static_cast<void>(document.load_buffer(text.data(), text.size(),
                                           pugi::parse_default | pugi::parse_ws_pcdata,
                                           pugi::encoding_utf8));
}

// The result points into the document's own storage and must not outlive it.
std::string_view localName(pugi::xml_node element)
{
    const std::string_view name = element.name();
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Character references are already resolved by the parser, so the pieces are joined as they are,
// with no separator between elements.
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

std::string validUtf8(std::string_view text)
{
    // Most text is valid, and mostly ASCII: find the first fault before copying anything.
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
        } else if (const auto decoded = decodeAt(text, at)) {
            at += decoded->second;
        } else {
            break;
        }
    }
    std::string valid(text.substr(0, at));
    while (at < text.size()) {
        if (const auto decoded = decodeAt(text, at)) {
            valid.append(text.substr(at, decoded->second));
            at += decoded->second;
        } else {
            valid += "\xEF\xBF\xBD";
            // Moves on by one byte only, so that a valid character right after the fault is kept:
            // E2 82 61 becomes two replacement characters and "a".
            ++at;
        }
    }
    return valid;
}

std::string trimmedText(std::string_view text)
{
    // After this decodeAt cannot fail on a character boundary, which is why its result is used
    // unchecked below.
    const std::string valid = validUtf8(text);
    std::string_view rest = valid;
    while (!rest.empty()) {
        const auto decoded = decodeAt(rest, 0);
        if (!isTrimmedSpace(decoded->first))
            break;
        rest.remove_prefix(decoded->second);
    }
    while (!rest.empty()) {
        std::size_t start = rest.size() - 1;
        // Steps back over continuation bytes to the start of the last character; for U+3000 (E3 80
        // 80) that is two steps, and all three bytes are then removed.
        while (start > 0 && (static_cast<unsigned char>(rest[start]) & 0xC0) == 0x80)
            --start;
        if (!isTrimmedSpace(decodeAt(rest, start)->first))
            break;
        rest.remove_suffix(rest.size() - start);
    }
    return std::string(rest);
}

Result<std::string> percentDecode(std::string_view raw)
{
    // Stray bytes in the input are replaced here, so the check at the end can fail only because of
    // what the escapes produced.
    const std::string text = validUtf8(raw);
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            decoded += text[at];
            continue;
        }
        // Both digits must exist: in "ab%4" the sign is at 2 and the size is 4, so 2 + 2 < 4 is
        // false and the escape is refused.
        const bool complete = at + 2 < text.size();
        const int high = complete ? host::hexDigitValue(text[at + 1]) : -1;
        const int low = complete ? host::hexDigitValue(text[at + 2]) : -1;
        if (high < 0 || low < 0)
            return fail("malformed percent escape in '" + text + "'");
        // "%41" gives 4 * 16 + 1 = 65, "A". The index then passes the two digits, and the loop
        // passes the sign.
        decoded += static_cast<char>(high * 16 + low);
        at += 2;
    }
    // Checked on the whole result because a character may span several escapes: "%C3%A9" is
    // accepted, while "%FF" alone is not.
    if (validUtf8(decoded) != decoded)
        return fail("malformed percent escape in '" + text + "'");
    return decoded;
}

} // namespace fenn::publishing
