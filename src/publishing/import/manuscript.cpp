/*
 * Gathers a manuscript block by block as openings, breaks and notes are reported, then hands it
 * over whole. The text collects in m_paragraphs while m_marks holds, in the same order, what else
 * is known of each block. The two lists must stay the same length, because take joins them by
 * index; finish therefore records a mark only for a paragraph that was kept.
 */
#include "manuscript.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace fenn::publishing {

std::vector<std::string> manuscriptNotes(const Manuscript& manuscript)
{
    std::vector<std::string> notes = manuscript.notices;
    if (manuscript.comments > 0)
        notes.push_back(fmt::format("{} {} not imported", fmt::group_digits(manuscript.comments),
                                    manuscript.comments == 1 ? "comment is" : "comments are"));
    return notes;
}

void ManuscriptBuilder::open(int level, document::Alignment alignment, bool title,
                             document::Direction direction)
{
    if (m_paragraphs.isOpen())
        return;
    // The level is kept as given while the tag stops at h6: level 8 is tagged "h6" but recorded as
    // 8.
    m_level = level;
    m_title = title;
    if (level > 0)
        m_paragraphs.open(document::BlockKind::Heading, "h" + std::to_string(std::min(level, 6)),
                          alignment, direction);
    else
        m_paragraphs.open(document::BlockKind::Paragraph, {}, alignment, direction);
}

void ManuscriptBuilder::record(int level, bool title)
{
    ManuscriptBlock mark;
    mark.level = level;
    mark.title = title;
    mark.afterPageBreak = m_pageBreak;
    mark.opensWithPageBreak = std::exchange(m_opensWithPageBreak, false);
    mark.notes = std::exchange(m_pendingNotes, {});
    m_marks.push_back(std::move(mark));
    m_pageBreak = false;
}

void ManuscriptBuilder::finish()
{
    const int level = m_paragraphs.isOpen() ? m_level : 0;
    const bool title = level > 0 && m_title;
    m_level = 0;
    m_title = false;
    if (m_paragraphs.finish())
        record(level, title);
    // Reset even when the paragraph was not kept, whereas m_pageBreak and the pending notes wait
    // for the next block recorded.
    m_opensWithPageBreak = false;
}

void ManuscriptBuilder::pageBreak()
{
    // Closing first keeps the break off the paragraph before it.
    finish();
    m_pageBreak = true;
}

void ManuscriptBuilder::sceneBreak()
{
    finish();
    m_paragraphs.sceneBreak();
    record(0, false);
}

void ManuscriptBuilder::dividerLine()
{
    sceneBreak();
    // sceneBreak has just recorded a mark, so there is a last one to change.
    m_marks.back().divider = true;
}

std::size_t ManuscriptBuilder::addNote(std::vector<document::Block> paragraphs)
{
    m_notes.push_back(std::move(paragraphs));
    return m_notes.size() - 1;
}

Manuscript ManuscriptBuilder::take(std::string title)
{
    finish();
    std::vector<document::Block> blocks = m_paragraphs.take();
    // Notes referenced after the last block kept still belong to the manuscript's end.
    if (!m_pendingNotes.empty() && !m_marks.empty())
        std::ranges::move(m_pendingNotes, std::back_inserter(m_marks.back().notes));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        m_marks[i].block = std::move(blocks[i]);
    return Manuscript{std::move(title), std::move(m_marks), std::move(m_notes), {}, 0};
}

} // namespace fenn::publishing
