#include "manuscript_chapters.h"

#include "chapter_lines.h"
#include "publishing/formats/scene_break.h"
#include "publishing/formats/xml_reading.h"

#include <algorithm>
#include <optional>

namespace fenn::publishing {

namespace {

using document::Alignment;
using document::TextLeaf;

// A title page holds a title, an author, perhaps a subtitle and a few lines more; a submission's
// has the writer's contact block and the word count above them.
constexpr std::size_t kMaxTitlePageLines = 12;
// A line of a contact block: a name, an address line, an email address, a telephone number.
constexpr std::size_t kMaxContactLineWords = 8;
// A paragraph after a page break reads as a chapter heading up to this many words.
constexpr std::size_t kMaxHeadingWords = 12;

std::size_t wordsIn(const std::string& line)
{
    return line.empty() ? 0 : std::size_t(std::ranges::count(line, ' ')) + 1;
}

bool allBold(const document::Block& block)
{
    bool any = false;
    for (const auto& leaf : block.children) {
        if (const auto* text = std::get_if<TextLeaf>(&leaf)) {
            if (trimmedText(text->text).empty())
                continue;
            if ((text->format & document::kBold) == 0)
                return false;
            any = true;
        }
    }
    return any;
}

// A short line set apart as headings are: centred, bold, or styled as a heading; not a sentence
// running on.
bool looksLikeHeading(const ManuscriptBlock& block, const std::string& line)
{
    if (line.empty() || wordsIn(line) > kMaxHeadingWords)
        return false;
    if (const char last = line.back(); last == ',' || last == ';')
        return false;
    return block.level > 0 || block.block.alignment == Alignment::Center || allBold(block.block);
}

bool isCentred(const ManuscriptBlock& block)
{
    return block.block.alignment == Alignment::Center || block.level > 0;
}

// A short line of a contact block or the word count ("about 62,000 words"): no sentence.
bool isContactLine(const ManuscriptBlock& block)
{
    if (isCentred(block) ||
        std::ranges::any_of(block.block.children, [](const document::Leaf& leaf) {
            return std::holds_alternative<document::LineBreakLeaf>(leaf);
        }))
        return false;
    const std::string line = blockLine(block.block);
    if (line.empty() || wordsIn(line) > kMaxContactLineWords)
        return false;
    const char last = line.back();
    return last != '.' && last != '!' && last != '?' && last != ',' && last != ';' && last != ':' &&
           !line.ends_with("\u201D") && last != '"';
}

// Whether the blocks before the first chapter are a title page, and where its title is: a few
// centred lines (title, author, subtitle), or, as the submission manuscript sets one, a contact
// block and the word count in short lines at the left and then at least the title and the
// author centred (no scene break among them).
std::optional<std::size_t> titlePageTitle(const std::vector<ManuscriptBlock>& blocks,
                                          std::size_t at, std::size_t first)
{
    if (at >= first || first - at > kMaxTitlePageLines)
        return std::nullopt;
    const auto begin = blocks.begin() + std::ptrdiff_t(at);
    const auto end = blocks.begin() + std::ptrdiff_t(first);
    if (std::all_of(begin, end, isCentred))
        return at;
    const auto centred = std::find_if_not(begin, end, isContactLine);
    if (centred == begin || end - centred < 2 ||
        !std::all_of(centred, end, [](const ManuscriptBlock& block) {
            return isCentred(block) && !isSceneBreakText(document::blockPlainText(block.block));
        }))
        return std::nullopt;
    return std::size_t(centred - blocks.begin());
}

std::optional<ChapterLineKind> chapterHeading(const ManuscriptBlock& block, ChapterRule rule)
{
    switch (rule) {
    case ChapterRule::Headings1:
        return block.level == 1 ? std::optional(ChapterLineKind::Named) : std::nullopt;
    case ChapterRule::Headings2:
        return block.level == 2 ? std::optional(ChapterLineKind::Named) : std::nullopt;
    case ChapterRule::ChapterLines: {
        if (block.divider)
            return ChapterLineKind::Divider;
        const std::string line = blockLine(block.block);
        if (chapterLineKind(line) == ChapterLineKind::Named ||
            (block.afterPageBreak && looksLikeHeading(block, line)) ||
            (block.opensWithPageBreak && !line.empty() && allBold(block.block)))
            return ChapterLineKind::Named;
        return std::nullopt;
    }
    case ChapterRule::OneChapter:
        return std::nullopt;
    }
    return std::nullopt;
}

// Collects a chapter's text and the notes its blocks reference, each note once.
class ChapterText
{
public:
    explicit ChapterText(std::string name) { m_chapter.name = std::move(name); }

    void add(const ManuscriptBlock& block)
    {
        m_chapter.blocks.push_back(block.block);
        addNotes(block.notes);
    }
    void addNotes(const std::vector<std::size_t>& notes)
    {
        for (const std::size_t note : notes)
            if (std::ranges::find(m_notes, note) == m_notes.end())
                m_notes.push_back(note);
    }
    bool empty() const { return m_chapter.blocks.empty(); }
    const std::vector<std::size_t>& notes() const { return m_notes; }

    ManuscriptChapter take(const Manuscript& manuscript)
    {
        for (const std::size_t note : m_notes)
            if (note < manuscript.notes.size())
                std::ranges::copy(manuscript.notes[note], std::back_inserter(m_chapter.blocks));
        return std::move(m_chapter);
    }

private:
    ManuscriptChapter m_chapter;
    std::vector<std::size_t> m_notes;
};

} // namespace

std::string blockLine(const document::Block& block)
{
    return singleLine(document::blockPlainText(block));
}

ChapterRule detectedChapterRule(const Manuscript& manuscript)
{
    std::size_t level1 = 0, titles = 0, level2 = 0, lines = 0;
    std::size_t firstLevel1 = manuscript.blocks.size(), firstLevel2 = manuscript.blocks.size();
    for (std::size_t i = 0; i < manuscript.blocks.size(); ++i) {
        const ManuscriptBlock& block = manuscript.blocks[i];
        if (block.level == 1 && block.title) {
            ++titles;
        } else if (block.level == 1) {
            ++level1;
            firstLevel1 = std::min(firstLevel1, i);
        } else if (block.level == 2) {
            ++level2;
            firstLevel2 = std::min(firstLevel2, i);
        }
        if (chapterHeading(block, ChapterRule::ChapterLines))
            ++lines;
    }
    // One title-styled paragraph is the document's title; several are its chapters.
    if (titles > 1)
        level1 += titles;
    // A single "#" over "##" sections is the book's title.
    if (level1 == 1 && level2 > 0 && firstLevel1 < firstLevel2)
        return ChapterRule::Headings2;
    if (level1 > 0)
        return ChapterRule::Headings1;
    if (lines > 0)
        return ChapterRule::ChapterLines;
    if (level2 > 0)
        return ChapterRule::Headings2;
    return ChapterRule::OneChapter;
}

ManuscriptBook splitManuscript(const Manuscript& manuscript, ChapterRule rule)
{
    const auto& blocks = manuscript.blocks;
    std::vector<std::optional<ChapterLineKind>> headings;
    headings.reserve(blocks.size());
    for (const ManuscriptBlock& block : blocks)
        headings.push_back(chapterHeading(block, rule));
    const std::size_t first =
        std::size_t(std::ranges::find_if(headings, [](const auto& h) { return h.has_value(); }) -
                    headings.begin());
    const bool split = first < blocks.size();

    ManuscriptBook book{manuscript.title, {}};
    ChapterText dropped({}); // notes referenced where no text is kept: they go to the first chapter
    const auto takeTitle = [&](const ManuscriptBlock& block) {
        if (book.title.empty())
            book.title = blockLine(block.block);
        dropped.addNotes(block.notes);
    };

    std::size_t at = 0;
    // A heading there that is not the title found already is text of its own, kept.
    while (at < first && (blocks[at].level > 0 || blocks[at].title) &&
           (book.title.empty() || blockLine(blocks[at].block) == book.title))
        takeTitle(blocks[at++]);
    if (const auto title = split ? titlePageTitle(blocks, at, first) : std::nullopt) {
        takeTitle(blocks[*title]);
        for (; at < first; ++at)
            dropped.addNotes(blocks[at].notes);
    }
    if (at < first) {
        ChapterText opening(split ? "Opening" : "Chapter 1");
        for (; at < first; ++at)
            opening.add(blocks[at]);
        book.chapters.push_back(opening.take(manuscript));
    }

    while (at < blocks.size()) {
        const ManuscriptBlock& heading = blocks[at];
        ChapterText chapter(*headings[at] == ChapterLineKind::Divider
                                ? "Chapter " + std::to_string(book.chapters.size() + 1)
                                : blockLine(heading.block));
        chapter.addNotes(heading.notes);
        for (++at; at < blocks.size() && !headings[at]; ++at)
            chapter.add(blocks[at]);
        if (heading.title && chapter.empty() && book.chapters.empty()) {
            takeTitle(heading);
            dropped.addNotes(chapter.notes());
            continue;
        }
        book.chapters.push_back(chapter.take(manuscript));
    }
    if (book.chapters.empty())
        book.chapters.push_back({"Chapter 1", {}});
    for (const std::size_t note : dropped.notes())
        if (note < manuscript.notes.size())
            std::ranges::copy(manuscript.notes[note],
                              std::back_inserter(book.chapters.front().blocks));
    return book;
}

} // namespace fenn::publishing
