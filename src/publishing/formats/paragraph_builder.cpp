/*
 * Collects leaves into one open block and moves finished blocks to a list. Text opens an ordinary
 * paragraph by itself, while line breaks and tabs need a block that is already open. What becomes
 * of a block is settled when it ends: it is trimmed, then dropped, swapped for the scene break or
 * kept. Taking the list ends the open block first, so pending text is included.
 */
#include "paragraph_builder.h"

#include "publishing/formats/scene_break.h"
#include "xml_reading.h"

#include <algorithm>

namespace fenn::publishing {

namespace {

using document::Block;
using document::LineBreakLeaf;
using document::TabLeaf;
using document::TextLeaf;

// The editor's scene break: "* * *" centred, without a tab.
Block sceneBreakBlock()
{
    Block block;
    block.alignment = document::Alignment::Center;
    block.children = {TextLeaf{"* * *", 0, 0, document::TextMode::Normal, {}}};
    return block;
}

} // namespace

void ParagraphBuilder::open(document::BlockKind kind, std::string_view tag,
                            document::Alignment alignment, document::Direction direction)
{
    // The running block keeps its own kind, tag and alignment; a caller that wants a new block has
    // to finish this one first.
    if (m_open)
        return;
    m_current = Block{};
    m_current.direction = direction;
    m_current.kind = kind;
    m_current.tag = std::string(tag);
    m_current.alignment = alignment;
    m_open = true;
}

bool ParagraphBuilder::endsWithText() const
{
    return m_open && !m_current.children.empty() &&
           std::holds_alternative<TextLeaf>(m_current.children.back());
}

void ParagraphBuilder::appendText(std::string_view text, int format)
{
    open();
    if (!m_current.children.empty()) {
        // Only the last leaf is compared, so a line break or tab between two runs of one format
        // keeps them as separate leaves.
        if (auto* last = std::get_if<TextLeaf>(&m_current.children.back());
            last && last->format == format) {
            last->text += text;
            return;
        }
    }
    m_current.children.emplace_back(
        TextLeaf{std::string(text), format, 0, document::TextMode::Normal, {}});
}

void ParagraphBuilder::lineBreak()
{
    if (m_open)
        m_current.children.emplace_back(LineBreakLeaf{});
}

void ParagraphBuilder::tab()
{
    if (m_open)
        m_current.children.emplace_back(TabLeaf{});
}

bool ParagraphBuilder::finish()
{
    if (!m_open)
        return false;
    // Closed before the checks below, so a dropped block also leaves the builder ready; the next
    // open replaces what remains in m_current.
    m_open = false;
    auto& leaves = m_current.children;
    const auto isBreak = [](const document::Leaf& leaf) {
        return std::holds_alternative<LineBreakLeaf>(leaf);
    };
    while (!leaves.empty() && isBreak(leaves.back()))
        leaves.pop_back();
    const auto firstKept = std::ranges::find_if_not(leaves, isBreak);
    leaves.erase(leaves.begin(), firstKept);
    const std::string text = document::blockPlainText(m_current);
    if (trimmedText(text).empty())
        return false;
    if (m_current.kind == document::BlockKind::Paragraph) {
        if (isSceneBreakText(text)) {
            m_blocks.push_back(sceneBreakBlock());
            return true;
        }
        // Added after the text was tested, and only to unaligned paragraphs; other kinds of block
        // get no tab.
        if (m_current.alignment == document::Alignment::None)
            leaves.insert(leaves.begin(), TabLeaf{});
    }
    m_blocks.push_back(std::move(m_current));
    return true;
}

void ParagraphBuilder::sceneBreak()
{
    finish();
    m_blocks.push_back(sceneBreakBlock());
}

std::vector<Block> ParagraphBuilder::take()
{
    finish();
    return std::move(m_blocks);
}

} // namespace fenn::publishing
