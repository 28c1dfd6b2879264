/*
 * Converts chapter documents between stored JSON and the Block and Leaf structures. Reading goes
 * down from the root through readBlock to readLeaf, and the first structural error comes back as a
 * failed Result that drops everything read so far; a wrongly typed attribute such as indent falls
 * back to its default instead. Writing mirrors that path with blockJson and leafJson. It relies on
 * ordered_json keeping insertion order, so the order of the assignments is the stored key order.
 */
#include "editor/document/chapter_document_json.h"

#include "host/json_text.h"
#include "host/logging.h"

#include <fmt/format.h>
#include <limits>

namespace fenn::editor {
namespace {

using Json = nlohmann::ordered_json;

// A name's index is the TextMode value: modeOf casts the index to the enum and leafJson indexes
// with it, so the order here must follow the enum.
const std::array<std::string_view, 3> kModeNames{"normal", "token", "segmented"};
// Lowest bit first for bitsOr: "unmergeable" at index 1 stands for 1 << 1, which is 2.
const std::array<std::string_view, 2> kDetailNames{"directionless", "unmergeable"};

// A member, or nullptr when the object lacks it.
const Json* member(const Json& node, const char* key)
{
    // find gives end() for a value that is not an object too. The pointer returned refers into
    // node and lives no longer than it.
    const auto found = node.find(key);
    return found == node.end() ? nullptr : &*found;
}

// A present value of another type gets the fallback too, so callers that must reject it, as
// readLeaf does for "text", look the member up themselves.
std::string stringOr(const Json& node, const char* key, std::string fallback)
{
    const Json* value = member(node, key);
    return value && value->is_string() ? value->get<std::string>() : std::move(fallback);
}

// Gives a value only for an integer that fits an int; 1.0 counts as floating point and gives
// nothing.
std::optional<int> intValue(const Json& value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    // Unsigned numbers are checked in their own type, because reading one above the int64 maximum
    // as signed could let it pass: 18446744073709551615 would become -1.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= std::numeric_limits<int>::max() ? std::optional(static_cast<int>(number))
                                                         : std::nullopt;
    }
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

int intOr(const Json& node, const char* key, int fallback)
{
    const Json* value = member(node, key);
    return value ? intValue(*value).value_or(fallback) : fallback;
}

// A bit set written either as an integer or as the name of one bit from `names` (lowest first).
template <std::size_t N>
int bitsOr(const Json& node, const char* key, const std::array<std::string_view, N>& names)
{
    const Json* value = member(node, key);
    if (!value)
        return 0;
    // A string names one bit, while an integer can combine several: 3 sets both bits of a two-name
    // table. An unknown name gives 0.
    if (value->is_string()) {
        const auto name = value->get<std::string>();
        const auto found = std::ranges::find(names, name);
        return found == names.end() ? 0 : 1 << (found - names.begin());
    }
    return intValue(*value).value_or(0);
}

// Missing, null and unknown names all read as Auto, which directionValue turns back into null on
// writing.
Direction directionOf(const Json& node)
{
    const std::string name = stringOr(node, "direction", "");
    return name == "ltr" ? Direction::Ltr : name == "rtl" ? Direction::Rtl : Direction::Auto;
}

TextMode modeOf(const Json& node)
{
    const std::string name = stringOr(node, "mode", "normal");
    const auto found = std::ranges::find(kModeNames, name);
    return found == kModeNames.end() ? TextMode::Normal
                                     : static_cast<TextMode>(found - kModeNames.begin());
}

// Establishes that node is an object with a known type, so callers look up members only after this
// succeeds. Whether that type may stand at this place is for the caller to check.
Result<std::string> typeOf(const Json& node)
{
    if (!node.is_object())
        return fail("chapter document node is not an object");
    const Json* type = member(node, "type");
    if (!type || !type->is_string())
        return fail("chapter document node without a type");
    const auto name = type->get<std::string>();
    for (const char* known : {"root", "paragraph", "heading", "text", "tab", "linebreak"})
        if (name == known)
            return name;
    return fail(fmt::format("unknown chapter document node type '{}'", name));
}

// The "children" array of an element; a missing key is an empty list.
Result<const Json*> childrenOf(const Json& node, std::string_view type)
{
    // Static because the function returns its address, which has to stay valid after the return.
    static const Json kNone = Json::array();
    const Json* children = member(node, "children");
    if (!children)
        return &kNone;
    if (!children->is_array())
        return fail(fmt::format("the children of a {} node are not a list", type));
    return children;
}

Result<Leaf> readLeaf(const Json& node)
{
    auto type = typeOf(node);
    if (!type)
        return fail(type.error());
    if (*type == "linebreak")
        return LineBreakLeaf{};
    if (*type == "text") {
        const Json* text = member(node, "text");
        if (!text || !text->is_string())
            return fail("text node without text");
        return TextLeaf{text->get<std::string>(), bitsOr(node, "format", kTextFormatNames),
                        bitsOr(node, "detail", kDetailNames), modeOf(node),
                        stringOr(node, "style", "")};
    }
    if (*type == "tab") {
        // A missing detail reads as 0 and is refused here, while a missing mode below passes as
        // normal.
        const int detail = bitsOr(node, "detail", kDetailNames);
        if (detail != kUnmergeable)
            return fail(fmt::format("tab node with detail {} (must be 2)", detail));
        const std::string mode = stringOr(node, "mode", "normal");
        if (mode != "normal")
            return fail(fmt::format("tab node with mode '{}' (must be normal)", mode));
        // Other text is only logged: the TabLeaf is built without it, and leafJson writes one tab
        // character in its place.
        if (stringOr(node, "text", "") != "\t")
            host::moduleLogger("fenn_editor::document")
                ->warn("tab node whose text is not one tab character read as a tab");
        return TabLeaf{bitsOr(node, "format", kTextFormatNames), stringOr(node, "style", "")};
    }
    return fail(fmt::format("a {} node cannot sit inside a block", *type));
}

Result<Block> readBlock(const Json& node)
{
    auto type = typeOf(node);
    if (!type)
        return fail(type.error());
    if (*type != "paragraph" && *type != "heading")
        return fail(fmt::format("a {} node cannot sit directly inside the root", *type));
    Block block;
    if (*type == "heading") {
        const Json* tag = member(node, "tag");
        if (!tag || !tag->is_string())
            return fail("heading node without a tag");
        block.kind = BlockKind::Heading;
        block.tag = tag->get<std::string>();
    }
    block.direction = directionOf(node);
    block.alignment = alignmentFromName(stringOr(node, "format", ""));
    // A negative indent becomes 0, and is written back as 0.
    block.indent = std::max(0, intOr(node, "indent", 0));
    block.textFormat = intOr(node, "textFormat", 0);
    block.textStyle = stringOr(node, "textStyle", "");
    auto children = childrenOf(node, *type);
    if (!children)
        return fail(children.error());
    block.children.reserve((*children)->size());
    for (const Json& child : **children) {
        auto leaf = readLeaf(child);
        if (!leaf)
            return fail(leaf.error());
        block.children.push_back(std::move(*leaf));
    }
    return block;
}

const char* directionValue(Direction direction)
{
    return direction == Direction::Ltr ? "ltr" : direction == Direction::Rtl ? "rtl" : nullptr;
}

// The element keys every element starts with, children included.
Json elementJson(Json children, Direction direction, Alignment alignment, int indent,
                 const char* type)
{
    Json node = Json::object();
    node["children"] = std::move(children);
    const char* dir = directionValue(direction);
    node["direction"] = dir ? Json(dir) : Json(nullptr);
    node["format"] = alignmentName(alignment);
    node["indent"] = indent;
    node["type"] = type;
    node["version"] = 1;
    return node;
}

Json textLeafJson(int detail, int format, std::string_view mode, const std::string& style,
                  std::string_view text, const char* type)
{
    Json node = Json::object();
    node["detail"] = detail;
    node["format"] = format;
    node["mode"] = mode;
    node["style"] = style;
    node["text"] = text;
    node["type"] = type;
    node["version"] = 1;
    return node;
}

Json leafJson(const Leaf& leaf)
{
    if (const auto* run = std::get_if<TextLeaf>(&leaf))
        return textLeafJson(run->detail, run->format,
                            kModeNames[static_cast<std::size_t>(run->mode)], run->style, run->text,
                            "text");
    // A tab's detail, mode and text are constants, matching what readLeaf checks for.
    if (const auto* tab = std::get_if<TabLeaf>(&leaf))
        return textLeafJson(kUnmergeable, tab->format, "normal", tab->style, "\t", "tab");
    return Json{{"type", "linebreak"}, {"version", 1}};
}

// The format and style of the first text or tab leaf, which decide what typing there starts with.
std::optional<std::pair<int, std::string>> firstRunFormat(const Block& block)
{
    // Line breaks are passed over, so a block of line breaks alone has no first run.
    for (const Leaf& leaf : block.children) {
        if (const auto* run = std::get_if<TextLeaf>(&leaf))
            return std::pair{run->format, run->style};
        if (const auto* tab = std::get_if<TabLeaf>(&leaf))
            return std::pair{tab->format, tab->style};
    }
    return std::nullopt;
}

Json blockJson(const Block& block)
{
    // Starting from an array makes an empty block write []; a default Json would write null.
    Json children = Json::array();
    for (const Leaf& leaf : block.children)
        children.push_back(leafJson(leaf));
    const bool heading = block.kind == BlockKind::Heading;
    Json node = elementJson(std::move(children), block.direction, block.alignment, block.indent,
                            heading ? "heading" : "paragraph");
    const auto first = firstRunFormat(block);
    // A paragraph always carries both keys, and its first run overrides the block's own values:
    // textFormat 0 with a first run of format 1 is written as 1. A heading carries them only
    // without a run, and only when they are not the default.
    if (!heading) {
        node["textFormat"] = first ? first->first : block.textFormat;
        node["textStyle"] = first ? first->second : block.textStyle;
    } else {
        if (!first && block.textFormat != 0)
            node["textFormat"] = block.textFormat;
        if (!first && !block.textStyle.empty())
            node["textStyle"] = block.textStyle;
        node["tag"] = block.tag;
    }
    return node;
}

} // namespace

Result<ChapterDocument> parseChapterDocument(std::string_view storedText)
{
    auto stored = host::parseJsonText(storedText);
    if (!stored)
        return fail(fmt::format("chapter document is not JSON: {}", stored.error()));
    return chapterDocumentFromJson(*stored);
}

Result<ChapterDocument> chapterDocumentFromJson(const Json& stored)
{
    // Runs before the root lookup so that null and {} give an empty chapter, whereas an object
    // with other keys but no root fails below.
    if (!stored.is_object() || stored.empty())
        return emptyChapterDocument();
    const Json* root = member(stored, "root");
    if (!root)
        return fail("chapter document without a root");
    auto type = typeOf(*root);
    if (!type)
        return fail(type.error());
    if (*type != "root")
        return fail(fmt::format("the root of a chapter document is a {} node", *type));
    // childrenOf would take a missing list as empty; for the root a missing or empty list is an
    // error, so the member is checked directly.
    const Json* children = member(*root, "children");
    if (!children || !children->is_array() || children->empty())
        return fail("chapter document root without children");

    ChapterDocument document;
    document.direction = directionOf(*root);
    document.alignment = alignmentFromName(stringOr(*root, "format", ""));
    document.indent = std::max(0, intOr(*root, "indent", 0));
    document.blocks.reserve(children->size());
    for (const Json& child : *children) {
        auto block = readBlock(child);
        if (!block)
            return fail(block.error());
        document.blocks.push_back(std::move(*block));
    }
    return document;
}

Json chapterDocumentToJson(const ChapterDocument& document)
{
    Json blocks = Json::array();
    for (const Block& block : document.blocks)
        blocks.push_back(blockJson(block));
    Json stored = Json::object();
    stored["root"] = elementJson(std::move(blocks), document.direction, document.alignment,
                                 document.indent, "root");
    return stored;
}

std::string serializeChapterDocument(const ChapterDocument& document)
{
    // The indent of -1 keeps the text on one line, and the replace handler puts U+FFFD in place of
    // invalid UTF-8 where dump would otherwise throw.
    return chapterDocumentToJson(document).dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace fenn::editor
