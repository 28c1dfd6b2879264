#include "publishing/chapter_blocks.h"

#include "editor/document/chapter_document.h"

namespace fenn::publishing::detail {

const store::ChapterContent* childrenOf(const store::ChapterContent& node)
{
    if (!node.is_object())
        return nullptr;
    const auto children = node.find("children");
    return children != node.end() && children->is_array() ? &*children : nullptr;
}

std::string_view typeOf(const store::ChapterContent& node)
{
    if (!node.is_object())
        return {};
    const auto type = node.find("type");
    return type != node.end() && type->is_string()
               ? std::string_view(type->get_ref<const std::string&>())
               : std::string_view();
}

ChapterRun runOf(const store::ChapterContent& textLeaf)
{
    ChapterRun run;
    const auto text = textLeaf.find("text");
    if (text != textLeaf.end() && text->is_string())
        run.text = text->get_ref<const std::string&>();
    const auto format = textLeaf.find("format");
    if (format != textLeaf.end() && format->is_number_integer()) {
        const auto bits = format->get<std::int64_t>();
        run.bold = (bits & editor::kBold) != 0;
        run.italic = (bits & editor::kItalic) != 0;
    }
    return run;
}

} // namespace fenn::publishing::detail

namespace fenn::publishing {

bool isCentredBlock(const store::ChapterContent& block)
{
    const auto format = block.find("format");
    if (format == block.end())
        return false;
    if (format->is_string())
        return format->get_ref<const std::string&>() == "center";
    return format->is_number() && format->get<double>() == 2.0;
}

std::string_view headingTag(const store::ChapterContent& block)
{
    const auto tag = block.find("tag");
    if (tag != block.end() && tag->is_string()) {
        const std::string& name = tag->get_ref<const std::string&>();
        if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
            return name;
    }
    return "h2";
}

} // namespace fenn::publishing
