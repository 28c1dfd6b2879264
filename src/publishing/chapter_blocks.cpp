/*
 * Turns the nodes of a chapter's JSON tree into the blocks and runs that the header's walkers hand
 * out. One pass over a node's keys gathers pointers to its members, from which blocks and runs are
 * then built. These point into the JSON and copy no text, so the content must outlive them
 * unchanged.
 */
#include "publishing/chapter_blocks.h"

#include "editor/document/chapter_document.h"

namespace fenn::publishing::detail {

using Json = store::ChapterContent;

// Only "type" and "children" are type-checked here; blockOf and runOf check the rest. A non-object
// yields empty fields, which the walkers skip.
NodeFields fieldsOf(const Json& node)
{
    NodeFields fields;
    if (!node.is_object())
        return fields;
    for (const auto& [key, value] : node.get_ref<const Json::object_t&>()) {
        // Sorting by length first leaves at most two names to compare per key.
        switch (key.size()) {
        case 3:
            if (key == "tag")
                fields.tag = &value;
            break;
        case 4:
            if (key == "type" && value.is_string())
                fields.type = value.get_ref<const std::string&>();
            else if (key == "text")
                fields.text = &value;
            break;
        case 6:
            if (key == "format")
                fields.format = &value;
            break;
        case 8:
            if (key == "children" && value.is_array())
                fields.children = &value;
            break;
        default:
            break;
        }
    }
    return fields;
}

const Json* rootBlocks(const Json& content)
{
    if (!content.is_object())
        return nullptr;
    const auto root = content.find("root");
    // A root that is no object has null children here, so it too means no blocks.
    return root == content.end() ? nullptr : fieldsOf(*root).children;
}

ChapterBlock blockOf(ChapterBlockKind kind, const NodeFields& fields)
{
    ChapterBlock block{kind, false, "h2", fields.children};
    // Both 2 and 2.0 centre a block.
    if (const Json* format = fields.format)
        block.centred = format->is_string() ? format->get_ref<const std::string&>() == "center"
                                            : format->is_number() && format->get<double>() == 2.0;
    // "h3" is taken; "h7", "H1" or a missing tag leaves "h2".
    if (fields.tag && fields.tag->is_string()) {
        const std::string& tag = fields.tag->get_ref<const std::string&>();
        if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6')
            block.headingTag = tag;
    }
    return block;
}

ChapterRun runOf(const NodeFields& textLeaf)
{
    ChapterRun run;
    if (textLeaf.text && textLeaf.text->is_string())
        run.text = textLeaf.text->get_ref<const std::string&>();
    // In a text leaf "format" is a set of bits; a fractional type, even 1.0, sets neither style.
    if (textLeaf.format && textLeaf.format->is_number_integer()) {
        const auto bits = textLeaf.format->get<std::int64_t>();
        run.bold = (bits & editor::kBold) != 0;
        run.italic = (bits & editor::kItalic) != 0;
    }
    return run;
}

} // namespace fenn::publishing::detail

namespace fenn::publishing {

std::size_t chapterBlockCount(const store::ChapterContent& content)
{
    const store::ChapterContent* blocks = detail::rootBlocks(content);
    return blocks ? blocks->size() : 0;
}

} // namespace fenn::publishing
