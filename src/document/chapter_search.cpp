#include "document/chapter_search.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace fenn::document {
namespace {

constexpr char16_t kLineSeparator = 0x2028;
const QString kEllipsis = QStringLiteral("\u2026");

// Characters of a text leaf that no line can hold inside it; the page shows them as a break.
bool breaksLine(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

QString qString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

bool mergeable(const TextLeaf& leaf)
{
    return (leaf.detail & kUnmergeable) == 0 && leaf.mode == TextMode::Normal;
}

bool alike(const TextLeaf& a, const TextLeaf& b)
{
    return a.format == b.format && a.detail == b.detail && a.mode == b.mode && a.style == b.style;
}

// A block's leaves rebuilt around its replacements, front to back. Each piece carries the index
// of the leaf it came from, so that the parts of one leaf join again as they do in the editor.
class BlockRebuilder
{
public:
    // Keeps a reference to the block, whose leaves must stay unchanged until the last copy or
    // insert. Leaves "ab", tab, "cd" give the starts 0, 2, 3 and then the length 5.
    explicit BlockRebuilder(const Block& block) : m_block(block)
    {
        qsizetype offset = 0;
        for (const Leaf& leaf : block.children) {
            const auto* run = std::get_if<TextLeaf>(&leaf);
            m_texts.push_back(run ? qString(run->text) : QString());
            m_starts.push_back(offset);
            offset += run ? m_texts.back().size() : 1;
        }
        m_starts.push_back(offset);
    }

    // Copies what the block holds in [from, to).
    void copy(qsizetype from, qsizetype to)
    {
        for (std::size_t i = leafAt(from); i < m_texts.size() && m_starts[i] < to; ++i) {
            const Leaf& leaf = m_block.children[i];
            const auto* run = std::get_if<TextLeaf>(&leaf);
            if (!run) {
                push(leaf, int(i));
                continue;
            }
            // Both ends are clipped to this leaf and counted from its start: copying [1, 4) from a
            // text leaf that covers 3 to 8 takes its first character only.
            const qsizetype begin = std::max(from, m_starts[i]) - m_starts[i];
            const qsizetype end = std::min(to, m_starts[i + 1]) - m_starts[i];
            TextLeaf part = *run;
            part.text = m_texts[i].sliced(begin, end - begin).toStdString();
            push(std::move(part), int(i));
        }
    }

    // Adds `text` in the format of the character at `at`.
    void insert(qsizetype at, const QString& text)
    {
        if (text.isEmpty())
            return;
        const auto [format, origin] = formatAt(leafAt(at));
        TextLeaf leaf = format;
        leaf.text = text.toStdString();
        push(std::move(leaf), origin);
    }

    qsizetype size() const { return m_starts.back(); }
    // Moves the leaves out, so it comes last, after the copy of the block's tail.
    std::vector<Leaf> take() { return std::move(m_leaves); }

private:
    // The last leaf that starts at or before `at`, so an empty leaf gives way to the one after it
    // at the same position. With starts 0, 2, 3 and length 5, position 2 gives leaf 1. The closing
    // length is left out of the search, which keeps position 5 in leaf 2. The block must have at
    // least one leaf.
    std::size_t leafAt(qsizetype at) const
    {
        const auto after = std::upper_bound(m_starts.begin(), m_starts.end() - 1, at);
        return std::size_t(after - m_starts.begin()) - 1;
    }

    // The format text takes on at leaf `index`, and the leaf it joins.
    std::pair<TextLeaf, int> formatAt(std::size_t index) const
    {
        // Walks back from `index` to leaf 0, past line breaks and empty text. The test comes
        // before the decrement, so the unsigned index ends the loop at 0 without wrapping into it.
        for (std::size_t i = index + 1; i-- > 0;) {
            const Leaf& leaf = m_block.children[i];
            if (const auto* run = std::get_if<TextLeaf>(&leaf); run && !run->text.empty())
                return {TextLeaf{{}, run->format, run->detail, run->mode, run->style}, int(i)};
            if (const auto* tab = std::get_if<TabLeaf>(&leaf))
                return {TextLeaf{{}, tab->format, 0, TextMode::Normal, tab->style}, int(i)};
        }
        return {TextLeaf{{}, m_block.textFormat, 0, TextMode::Normal, m_block.textStyle}, -1};
    }

    // Joins a text piece to the leaf before it, or adds it as a new leaf; empty pieces are
    // dropped. An unmergeable leaf "abc" whose "b" becomes "x" arrives as "a", "x" and "c" with
    // one origin, and ends as a single "axc". Two such leaves of different origin stay apart even
    // when alike. Testing `run` alone is enough, since alike leaves have equal detail and mode.
    void push(Leaf leaf, int origin)
    {
        auto* run = std::get_if<TextLeaf>(&leaf);
        if (run && run->text.empty())
            return;
        auto* last = m_leaves.empty() ? nullptr : std::get_if<TextLeaf>(&m_leaves.back());
        if (run && last && alike(*run, *last) && (mergeable(*run) || origin == m_lastOrigin)) {
            last->text += run->text;
            return;
        }
        m_leaves.push_back(std::move(leaf));
        m_lastOrigin = origin;
    }

    const Block& m_block;
    std::vector<QString> m_texts;    // each text leaf's text; empty for tabs and line breaks
    std::vector<qsizetype> m_starts; // where each leaf starts, and the block's length last
    std::vector<Leaf> m_leaves;
    int m_lastOrigin = -1;
};

QString flattened(QStringView text)
{
    QString flat = text.toString();
    for (QChar& c : flat)
        if (c == u'\t' || c == kLineSeparator)
            c = u' ';
    return flat;
}

} // namespace

QString visibleText(const Block& block)
{
    // A paragraph of one run, as most are, is taken as it is rather than copied first.
    const auto* only =
        block.children.size() == 1 ? std::get_if<TextLeaf>(&block.children[0]) : nullptr;
    const std::string joined = only ? std::string() : blockPlainText(block);
    const std::string_view utf8 = only ? std::string_view(only->text) : std::string_view(joined);
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // The characters that break a line all begin with one of these bytes in UTF-8 (U+2029 E2,
    // U+FDD0 and U+FDD1 EF); most paragraphs hold none, and then are not gone through again.
    if (std::ranges::none_of(std::string_view("\n\r\xE2\xEF"), [&](char c) {
            return std::memchr(utf8.data(), c, utf8.size()) != nullptr;
        }))
        return text;
    for (QChar& c : text)
        if (breaksLine(c.unicode()))
            c = QChar(kLineSeparator);
    return text;
}

Result<std::size_t> replaceInChapter(ChapterDocument& chapter, const TextMatcher& matcher,
                                     const QString& replacement)
{
    std::size_t replaced = 0;
    for (Block& block : chapter.blocks) {
        const QString text = visibleText(block);
        const auto found = matcher.matchesIn(text);
        if (!found)
            return fail(found.error());
        const std::vector<TextRange>& matches = *found;
        if (matches.empty())
            continue;
        BlockRebuilder rebuilt(block);
        qsizetype done = 0;
        for (const TextRange& match : matches) {
            rebuilt.copy(done, match.begin);
            rebuilt.insert(match.begin, matcher.replacementFor(text, match, replacement));
            done = match.end();
        }
        rebuilt.copy(done, rebuilt.size());
        block.children = rebuilt.take();
        replaced += matches.size();
    }
    return replaced;
}

MatchContext matchContext(QStringView paragraph, TextRange match, qsizetype around)
{
    // With a match at 100 and 40 around, the context starts at 60, or at 64 if the next space is
    // at 63, which drops the word cut in two. Without such a space, a start between the halves of
    // a surrogate pair moves past the pair.
    qsizetype from = std::max<qsizetype>(0, match.begin - around);
    if (from > 0) {
        const qsizetype space = paragraph.indexOf(u' ', from);
        if (space >= 0 && space < match.begin)
            from = space + 1;
        else if (paragraph[from].isLowSurrogate())
            ++from;
    }
    qsizetype to = std::min(paragraph.size(), match.end() + around);
    if (to < paragraph.size()) {
        // Searches back from the cut for a space beyond the match's end; a space right at the cut
        // leaves it where it is.
        const qsizetype space = paragraph.lastIndexOf(u' ', to);
        if (space > match.end())
            to = space;
        else if (paragraph[to - 1].isHighSurrogate())
            --to;
    }
    QStringView found = paragraph.sliced(match.begin, match.length);
    const bool cut = found.size() > 2 * around;
    if (cut)
        found = found.first(found[2 * around - 1].isHighSurrogate() ? 2 * around - 1 : 2 * around);
    // Tabs and line separators become spaces only here, after the cuts, so the searches above stop
    // at real spaces alone.
    return {(from > 0 ? kEllipsis : QString()) +
                flattened(paragraph.sliced(from, match.begin - from)),
            flattened(found) + (cut ? kEllipsis : QString()),
            flattened(paragraph.sliced(match.end(), to - match.end())) +
                (to < paragraph.size() ? kEllipsis : QString())};
}

} // namespace fenn::document
