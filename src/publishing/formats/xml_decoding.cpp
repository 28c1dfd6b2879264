/*
 * Prepares the bytes of an XML document for a parser that takes UTF-8 and knows only XML's own
 * named entities. One step picks the encoding, from a byte order mark first and the XML
 * declaration second, and converts. The other scans the text and swaps HTML's named references for
 * characters. That scan looks for ASCII bytes, so decoding has to come first.
 */
#include "xml_decoding.h"

#include "publishing/formats/text_decoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <libxml/HTMLparser.h>
#include <optional>

namespace fenn::publishing {

namespace {

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// The encoding named by `encoding="..."` in an XML declaration at the very start; nothing
// without one.
std::optional<std::string> declaredEncoding(std::string_view bytes)
{
    if (!bytes.starts_with("<?xml"))
        return std::nullopt;
    // When "?>" never comes, find gives npos and the declaration runs to the end of the bytes.
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const auto key = declaration.find("encoding");
    if (key == std::string_view::npos)
        return std::nullopt;
    // Skips the 8 letters of "encoding", then blanks and "=" up to the quote. Whichever quote
    // opens the value must also close it.
    std::size_t at = key + 8;
    while (at < declaration.size() && (isAsciiSpace(declaration[at]) || declaration[at] == '='))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return std::nullopt;
    const auto end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(declaration.substr(at + 1, end - at - 1));
}

// XML's own names, which the parser reads itself.
bool isXmlEntity(std::string_view name)
{
    // Replacing these would put a bare "<" or "&" into the text and change the markup.
    constexpr std::array<std::string_view, 5> names{"amp", "lt", "gt", "quot", "apos"};
    return std::ranges::find(names, name) != names.end();
}

// Appends everything up to and including `end` from `at`, or the rest when `end` never comes;
// the position after it.
std::size_t copyThrough(std::string& out, std::string_view text, std::size_t at,
                        std::string_view end)
{
    const auto found = text.find(end, at);
    const std::size_t stop = found == std::string_view::npos ? text.size() : found + end.size();
    out.append(text.substr(at, stop - at));
    return stop;
}

} // namespace

std::string decodedXml(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    // A UTF-8 mark is passed over here. The bytes then come back unchanged, mark included, because
    // the declaration is looked for only at the very first byte.
    if (const auto marked = QStringDecoder::encodingForData(view);
        marked && *marked != QStringDecoder::Utf8) {
        return decodedWith(QStringDecoder(*marked), bytes);
    }
    const auto declared = declaredEncoding(bytes);
    if (!declared)
        return std::string(bytes);
    const std::string name = lowerAscii(*declared);
    if (name == "utf-8" || name == "utf8")
        return std::string(bytes);
    QStringDecoder decoder(declared->c_str());
    return decoder.isValid() ? decodedWith(std::move(decoder), bytes) : std::string(bytes);
}

std::string withHtmlEntities(std::string_view xml)
{
    // Bounds the scan after each "&". A longer run of letters stops before its ";" and so stays as
    // written.
    constexpr std::size_t kLongestName = 32;
    std::string out;
    out.reserve(xml.size());
    std::size_t at = 0;
    while (at < xml.size()) {
        const auto next = xml.find_first_of("&<", at);
        if (next == std::string_view::npos) {
            out.append(xml.substr(at));
            break;
        }
        out.append(xml.substr(at, next - at));
        at = next;
        if (xml[at] == '<') {
            // Inside CDATA "&nbsp;" is literal text, so the section is copied whole. For an
            // ordinary tag only the "<" is copied, so references in attribute values are replaced
            // too.
            if (xml.substr(at).starts_with("<![CDATA["))
                at = copyThrough(out, xml, at, "]]>");
            else if (xml.substr(at).starts_with("<!--"))
                at = copyThrough(out, xml, at, "-->");
            else
                out += xml[at++];
            continue;
        }
        std::size_t end = at + 1;
        // Digits count only after a first letter, as in "frac12". "&#160;" therefore gives an
        // empty name and is left to the parser.
        while (end < xml.size() && end - at <= kLongestName &&
               (isAsciiLetter(xml[end]) || (end > at + 1 && xml[end] >= '0' && xml[end] <= '9')))
            ++end;
        const std::string name(xml.substr(at + 1, end - at - 1));
        const htmlEntityDesc* entity =
            end < xml.size() && xml[end] == ';' && !name.empty() && !isXmlEntity(name)
                ? htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()))
                : nullptr;
        if (!entity) {
            // Copies just the "&" and scans on from the next byte, so in "&foo&nbsp;" the second
            // reference is still replaced.
            out += xml[at++];
            continue;
        }
        const char32_t character = entity->value;
        out += QString::fromUcs4(&character, 1).toStdString();
        at = end + 1;
    }
    return out;
}

} // namespace fenn::publishing
