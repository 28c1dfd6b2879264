/*
 * Turns the numbering part of a DOCX into the marker text of each list item. The constructor reads
 * abstract lists, with up to nine levels each, and the instances that point to them by id. `next`
 * then has to be called once per list item in document order, because each call advances a
 * counter. Counters belong to the abstract list, so instances sharing one continue each other's
 * count unless a start override resets it. The chosen level's text is finally filled in with the
 * counters, each in its level's format.
 */
#include "docx_numbering.h"

#include "publishing/formats/xml_reading.h"

#include <algorithm>
#include <charconv>

namespace fenn::publishing {

namespace {

// The whole text must be an integer that fits an int: empty text, "3x" and values out of range
// give nothing. A minus sign is accepted, so callers check ranges themselves.
std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string roman(int value, bool upper)
{
    // Numerals cover 1 to 3999; other values are written as decimal digits.
    if (value <= 0 || value >= 4000)
        return std::to_string(value);
    constexpr std::pair<int, const char*> kNumerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string text;
    // Takes the largest step that fits, again and again. The table must stay in descending order
    // with pairs such as "iv" included: 14 gives "x", leaves 4, and ends as "xiv".
    for (const auto& [step, numeral] : kNumerals)
        for (; value >= step; value -= step)
            text += numeral;
    if (upper)
        for (char& c : text)
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Word's letters: a to z, then aa to zz, aaa ...
std::string letters(int value, bool upper)
{
    if (value <= 0)
        return std::to_string(value);
    // The letter repeats rather than counting as in spreadsheet columns: 28 gives (28 - 1) % 26 =
    // 1, so "b", and 27 / 26 + 1 = 2 copies, "bb". The cap of 64 copies keeps a huge start value
    // from producing a huge marker.
    const char letter = static_cast<char>((upper ? 'A' : 'a') + (value - 1) % 26);
    return std::string(std::min<std::size_t>(std::size_t(value - 1) / 26 + 1, 64), letter);
}

std::string ordinal(int value)
{
    // The last two digits are checked first because 11 to 13 are exceptions: 112 gives "112th",
    // while 21 gives "21st".
    const int lastTwo = value % 100;
    const int last = value % 10;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                         : last == 1                      ? "st"
                         : last == 2                      ? "nd"
                         : last == 3                      ? "rd"
                                                          : "th";
    return std::to_string(value) + suffix;
}

std::string counterText(int value, std::string_view format)
{
    if (format == "lowerRoman" || format == "upperRoman")
        return roman(value, format == "upperRoman");
    if (format == "lowerLetter" || format == "upperLetter")
        return letters(value, format == "upperLetter");
    if (format == "decimalZero")
        return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
    if (format == "ordinal")
        return ordinal(value);
    if (format == "none")
        return {};
    // Plain decimal serves "decimal" and also any format not handled above.
    return std::to_string(value);
}

// A bullet as text: the symbol fonts' private-use characters (Symbol's and Wingdings') as the
// shapes they draw; anything else as it is.
std::string bulletText(const std::string& text)
{
    // Word's second-level bullet: a Courier New "o", drawn as a small circle.
    if (text == "o")
        return "\u25E6";
    // Characters U+F000 to U+F0FF are three bytes in UTF-8: 0xEF, then 0x80 to 0x83, then one
    // more. Longer bullets and other characters pass through unchanged.
    if (text.size() != 3 || static_cast<unsigned char>(text[0]) != 0xEF)
        return text;
    const auto b1 = static_cast<unsigned char>(text[1]);
    const auto b2 = static_cast<unsigned char>(text[2]);
    if (b1 != 0x80 && b1 != 0x81 && b1 != 0x82 && b1 != 0x83)
        return text;
    // Puts the code point together from the low six bits of the last two bytes: EF 82 A7 gives
    // 0xF000 | 0x80 | 0x27 = 0xF0A7.
    const char32_t code = 0xF000 | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
    switch (code) {
    case 0xF0A7: // Wingdings' square
    case 0xF06E:
        return "\u25AA";
    case 0xF06F: // an open circle
        return "\u25E6";
    case 0xF0D8: // an arrowhead
        return "\u27A2";
    case 0xF0FC: // a tick
        return "\u2713";
    case 0xF076: // a lozenge
        return "\u2756";
    default:
        return "\u2022";
    }
}

} // namespace

DocxNumbering::DocxNumbering(pugi::xml_node numbering)
{
    for (pugi::xml_node node = numbering.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        const std::string_view name = localName(node);
        if (name == "abstractNum") {
            Abstract& list = m_abstracts[std::string(attributeNamed(node, "abstractNumId"))];
            for (pugi::xml_node lvl = node.first_child(); lvl; lvl = lvl.next_sibling()) {
                if (lvl.type() != pugi::node_element || localName(lvl) != "lvl")
                    continue;
                const auto index = number(attributeNamed(lvl, "ilvl"));
                // `levels`, `counters` and the overrides are indexed by this value, so anything
                // outside 0 to 8 is skipped.
                if (!index || *index < 0 || *index > 8)
                    continue;
                Level& level = list.levels[std::size_t(*index)];
                // A start that is absent or not a number counts as 1.
                level.start = number(attributeNamed(childNamed(lvl, "start"), "val")).value_or(1);
                if (const auto format = childNamed(lvl, "numFmt"))
                    level.format = std::string(attributeNamed(format, "val"));
                level.text = std::string(attributeNamed(childNamed(lvl, "lvlText"), "val"));
                const std::string_view suffix = attributeNamed(childNamed(lvl, "suff"), "val");
                level.suffix = suffix == "space"     ? ListSuffix::Space
                               : suffix == "nothing" ? ListSuffix::Nothing
                                                     : ListSuffix::Tab;
                // The element alone switches the setting on; only a value of "0" or "false" turns
                // it off.
                const auto legal = childNamed(lvl, "isLgl");
                level.legal = legal && attributeNamed(legal, "val") != "0" &&
                              attributeNamed(legal, "val") != "false";
            }
        } else if (name == "num") {
            Instance& instance = m_instances[std::string(attributeNamed(node, "numId"))];
            // Only the id is stored and it is looked up in `next`, so the order of lists and
            // instances in the XML does not matter.
            instance.abstractId =
                std::string(attributeNamed(childNamed(node, "abstractNumId"), "val"));
            for (pugi::xml_node over = node.first_child(); over; over = over.next_sibling()) {
                if (over.type() != pugi::node_element || localName(over) != "lvlOverride")
                    continue;
                const auto index = number(attributeNamed(over, "ilvl"));
                const auto start = number(attributeNamed(childNamed(over, "startOverride"), "val"));
                if (index && *index >= 0 && *index <= 8 && start)
                    instance.startOverrides[std::size_t(*index)] = *start;
            }
        }
    }
}

std::optional<ListMarker> DocxNumbering::next(const std::string& numId, int level)
{
    const auto instance = m_instances.find(numId);
    // In WordprocessingML a `numId` of 0 takes a paragraph out of any list, so it gets no marker
    // even if an instance has that id.
    if (numId == "0" || instance == m_instances.end() || level < 0 || level > 8)
        return std::nullopt;
    const auto found = m_abstracts.find(instance->second.abstractId);
    if (found == m_abstracts.end())
        return std::nullopt;
    Abstract& list = found->second;
    // Overrides are applied once, at the instance's first item; repeating them would restart the
    // list at every item.
    if (!instance->second.used) {
        instance->second.used = true;
        for (std::size_t l = 0; l < 9; ++l)
            if (const auto start = instance->second.startOverrides[l]) {
                // Stored one below the start because the step below adds one: with an override of
                // 5 on the level of that first item, the counter is set to 4 and the item shows 5.
                list.counters[l] = *start - 1;
                list.counting[l] = true;
            }
    }
    const auto at = std::size_t(level);
    list.counters[at] = list.counting[at] ? list.counters[at] + 1 : list.levels[at].start;
    list.counting[at] = true;
    // Deeper levels begin again under a new item: after 1, 1.1 and 1.2, the next top item is 2 and
    // its first child 2.1. Shallower counters are left alone.
    for (std::size_t deeper = at + 1; deeper < 9; ++deeper)
        list.counting[deeper] = false;

    const Level& own = list.levels[at];
    ListMarker marker{{}, own.suffix};
    // Comes after the counting, so bulleted items advance their level and reset deeper ones too.
    if (own.format == "bullet") {
        marker.text = bulletText(own.text);
        return marker;
    }
    for (std::size_t i = 0; i < own.text.size(); ++i) {
        const char digit = i + 1 < own.text.size() ? own.text[i + 1] : '\0';
        // Only "%1" to "%9" are placeholders; any other "%" is copied literally, including one at
        // the end of the text.
        if (own.text[i] != '%' || digit < '1' || digit > '9') {
            marker.text += own.text[i];
            continue;
        }
        const auto named = std::size_t(digit - '1');
        // A level without a running count shows its start value but is not marked as counting.
        // With starts of 1, a list opening on its second level with "%1.%2" gives "1.1", and the
        // first top-level item after it is still 1.
        const int value = list.counting[named] ? list.counters[named] : list.levels[named].start;
        // With `legal` set, "%1.%2" on counters 2 and 3 gives "2.3" even if the first level is in
        // upper Roman, which would otherwise give "II.3". A level whose format is "none" still
        // adds nothing.
        marker.text += counterText(value, own.legal && list.levels[named].format != "none"
                                              ? "decimal"
                                              : list.levels[named].format);
        // Steps over the digit, which the placeholder has used up.
        ++i;
    }
    return marker;
}

} // namespace fenn::publishing
