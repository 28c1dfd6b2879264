/*
 * Maps the stored names of alignments, directions and format bits to the model's values, and joins
 * a block's leaves into plain text. Alignments and bits are found by their position in the
 * header's name tables, so each table's order has to match its enum.
 */
#include "document/chapter_document.h"

#include <algorithm>

namespace fenn::document {

ChapterDocument emptyChapterDocument()
{
    ChapterDocument document;
    document.blocks.emplace_back();
    return document;
}

std::string_view alignmentName(Alignment alignment)
{
    // The enumerator is the index: Center is 2 and gives "center".
    return kAlignmentNames[static_cast<std::size_t>(alignment)];
}

Alignment alignmentFromName(std::string_view name)
{
    const auto found = std::ranges::find(kAlignmentNames, name);
    if (found == kAlignmentNames.end())
        return Alignment::None;
    return static_cast<Alignment>(found - kAlignmentNames.begin());
}

Direction directionFromName(std::string_view name)
{
    return name == "ltr" ? Direction::Ltr : name == "rtl" ? Direction::Rtl : Direction::Auto;
}

std::optional<int> textFormatBit(std::string_view name)
{
    const auto found = std::ranges::find(kTextFormatNames, name);
    if (found == kTextFormatNames.end())
        return std::nullopt;
    // The index is the bit's number: "underline" is at 3 and gives 1 << 3 = 8, kUnderline.
    return 1 << (found - kTextFormatNames.begin());
}

std::string blockPlainText(const Block& block)
{
    std::string text;
    for (const Leaf& leaf : block.children) {
        if (const auto* run = std::get_if<TextLeaf>(&leaf))
            text += run->text;
        else if (std::holds_alternative<TabLeaf>(leaf))
            text += '\t';
        else
            text += '\n';
    }
    return text;
}

} // namespace fenn::document
