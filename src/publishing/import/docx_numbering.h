#pragma once

#include <array>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>

namespace fenn::publishing {

// What follows a list item's number or bullet before its text.
enum class ListSuffix { Tab, Space, Nothing };

// A list item's number or bullet as the text a reader sees before the item ("3.", "b)", "iv.",
// "•"), as Word lays it out from numbering.xml.
struct ListMarker
{
    std::string text;
    ListSuffix suffix = ListSuffix::Tab;
};

// The lists of a DOCX (its numbering part): each numbered paragraph asks for its marker in
// document order, and the counters go on as Word's do. A level counts from its start value,
// goes up by one with each item and starts again after an item of a level above it; a list
// instance with a start override begins those levels anew. Formats: decimal (also with a
// leading zero), lower and upper letters (a ... z, aa ...), lower and upper Roman numerals,
// ordinals ("1st"), bullets (the symbol fonts' private-use bullets as "•", "▪", "◦", ...) and
// none; any other counts in decimal. A level's text ("%1.%2.") shows the counters of the levels
// it names, in decimal where the level is "legal" numbering.
class DocxNumbering
{
public:
    DocxNumbering() = default;
    explicit DocxNumbering(pugi::xml_node numbering);

    // The marker of the next item of list instance `numId` at `level` (0 to 8); nothing for a
    // list that is not defined, or "0", which means no list.
    std::optional<ListMarker> next(const std::string& numId, int level);

private:
    struct Level
    {
        int start = 1;
        std::string format = "decimal";
        std::string text;
        ListSuffix suffix = ListSuffix::Tab;
        bool legal = false;
    };
    struct Abstract
    {
        std::array<Level, 9> levels;
        std::array<int, 9> counters{};
        std::array<bool, 9> counting{};
    };
    struct Instance
    {
        std::string abstractId;
        std::array<std::optional<int>, 9> startOverrides;
        bool used = false;
    };

    std::unordered_map<std::string, Abstract> m_abstracts;
    std::unordered_map<std::string, Instance> m_instances;
};

} // namespace fenn::publishing
