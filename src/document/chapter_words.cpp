/*
 * Turns chapters into word and character totals by taking one block's plain text at a time,
 * handing it to the counting functions and summing the results. A parsed document gets its block
 * text from blockPlainText, while flat nodes are walked in place by forEachBlockText. Stored text
 * is parsed into a document first, and a parse error is returned instead of a count. No state is
 * kept between calls.
 */
#include "document/chapter_words.h"

#include "document/chapter_document_json.h"
#include "document/text_counting.h"

#include <QString>
#include <algorithm>
#include <limits>

namespace fenn::document {
namespace {

// Each paragraph and heading of the root, as its plain text.
template <typename OnBlock> void forEachBlockText(const ChapterNodes& chapter, OnBlock&& onBlock)
{
    const auto& nodes = chapter.nodes;
    if (nodes.empty())
        return;
    QString text;
    // Node 0 is the root, and `end` is the index just past a node's subtree, so each jump lands on
    // the next sibling. It must exceed the node's own index or the walk would not advance.
    for (std::uint32_t block = 1; block < nodes[0].end; block = nodes[block].end) {
        if (nodes[block].type != NodeType::Paragraph && nodes[block].type != NodeType::Heading)
            continue;
        // Leaves are joined before counting, so a word split by formatting, "wo" then "rd", counts
        // once, not twice.
        text.clear();
        for (std::uint32_t leaf = block + 1; leaf < nodes[block].end; leaf = nodes[leaf].end) {
            const ChapterNode& node = nodes[leaf];
            if (node.type == NodeType::Text) {
                const std::string_view run = chapter.textOf(node);
                text += QString::fromUtf8(run.data(), qsizetype(run.size()));
            } else if (node.type == NodeType::Tab) {
                text += u'\t';
            } else if (node.type == NodeType::LineBreak) {
                text += u'\n';
            }
        }
        // The view points into the reused buffer, so the callback must not keep it.
        onBlock(QStringView(text));
    }
}

} // namespace

int countBlockWords(QStringView blockText)
{
    // Clamped before narrowing, so a huge count gives the largest int rather than wrapping.
    return int(std::min<std::int64_t>(counting::words(blockText), std::numeric_limits<int>::max()));
}

TextCounts countBlockText(QStringView blockText)
{
    const counting::Characters characters = counting::characters(blockText);
    return {counting::words(blockText), characters.withSpaces, characters.withoutSpaces};
}

std::int64_t countChapterWords(const ChapterDocument& chapter)
{
    std::int64_t words = 0;
    for (const Block& block : chapter.blocks)
        words += counting::words(QString::fromStdString(blockPlainText(block)));
    return words;
}

TextCounts countChapterText(const ChapterDocument& chapter)
{
    TextCounts counts;
    for (const Block& block : chapter.blocks)
        counts += countBlockText(QString::fromStdString(blockPlainText(block)));
    return counts;
}

std::int64_t countChapterWords(const ChapterNodes& chapter)
{
    std::int64_t words = 0;
    // Sums in 64 bits, without the int clamp of countBlockWords.
    forEachBlockText(chapter, [&](QStringView text) { words += counting::words(text); });
    return words;
}

Result<std::int64_t> countStoredChapterWords(std::string_view storedText)
{
    const Result<ChapterDocument> chapter = parseChapterDocument(storedText);
    if (!chapter)
        return fail(chapter.error());
    return countChapterWords(*chapter);
}

Result<TextCounts> countStoredChapterText(std::string_view storedText)
{
    const Result<ChapterDocument> chapter = parseChapterDocument(storedText);
    if (!chapter)
        return fail(chapter.error());
    return countChapterText(*chapter);
}

} // namespace fenn::document
