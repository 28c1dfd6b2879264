#include "document/chapter_comparison.h"

#include "document/edit_script.h"
#include "document/paragraph_words.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <span>
#include <unordered_map>

namespace fenn::document {
namespace {

// Stands for the break between two paragraphs where a stretch of paragraphs is compared as one
// sequence of words; no word has this id.
constexpr int kParagraphBreak = 0;
// The least share of words and neighbouring word pairs two stretches of text have in common for
// them to be compared word by word. Below it the text was rewritten, and marking the few common
// words ("the", "and") scattered through it would only make it harder to read.
constexpr double kComparableLikeness = 0.5;
// How many changed paragraphs ahead a changed paragraph looks for the edited version of itself.
constexpr std::size_t kPairingWindow = 4;
// Changed paragraphs between two unchanged ones, up to this many words in both versions
// together, are compared as one sequence of words, so that a paragraph split or joined shows as
// such; more are compared from each edited paragraph to the next, so that the work follows the
// changes rather than the length of the chapter.
constexpr std::size_t kComparedAsOneWords = 4000;
// The comparisons of words or paragraphs one comparison of two chapters may make, some tenths of
// a second's work: versions of 100,000 words that differ in 1 % of them need some 75,000, in
// 20 % some 160,000. Beyond it what is left reads as removed and added whole, so no pair of
// versions holds up the window.
constexpr std::int64_t kComparisonBudget = 1'500'000;

using Stretch = std::span<const ParagraphWords* const>;

// The share of words and of neighbouring word pairs (within a paragraph) two sorted lists of
// pieces have in common, counted as often as both have them; two empty lists are alike.
double likeness(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b)
{
    std::vector<std::uint64_t> shared;
    std::ranges::set_intersection(a, b, std::back_inserter(shared));
    const std::size_t total = a.size() + b.size();
    return total == 0 ? 1.0 : double(2 * shared.size()) / double(total);
}

double likeness(Stretch removed, Stretch added)
{
    if (removed.size() == 1 && added.size() == 1)
        return likeness(removed.front()->pieces, added.front()->pieces);
    const auto piecesOf = [](Stretch stretch) {
        std::vector<std::uint64_t> pieces;
        for (const ParagraphWords* paragraph : stretch)
            pieces.insert(pieces.end(), paragraph->pieces.begin(), paragraph->pieces.end());
        std::ranges::sort(pieces);
        return pieces;
    };
    return likeness(piecesOf(removed), piecesOf(added));
}

// Which paragraphs of the snapshot are kept as which of the current text: first the paragraphs
// found once in each version and unchanged, in order; then, between two of those, paragraphs
// unchanged or alike (an edited paragraph and its new version), in order. Paragraphs found more
// than once, like "* * *", are matched only in the second step, so that where every paragraph
// around them changed they cannot pull whole scenes out of place.
std::vector<EditStep> alignParagraphs(const std::vector<ParagraphWords>& before,
                                      const std::vector<ParagraphWords>& after,
                                      std::int64_t& budget)
{
    std::unordered_map<int, std::pair<int, int>> occurrences;
    for (const ParagraphWords& paragraph : before)
        ++occurrences[paragraph.id].first;
    for (const ParagraphWords& paragraph : after)
        ++occurrences[paragraph.id].second;
    int ownId = int(occurrences.size()) + 1; // paragraph ids are 1 up to the number of them
    const auto onceInEach = [&](const std::vector<ParagraphWords>& paragraphs) {
        std::vector<int> ids;
        for (const ParagraphWords& paragraph : paragraphs)
            ids.push_back(occurrences[paragraph.id] == std::pair(1, 1) ? paragraph.id : ownId++);
        return ids;
    };
    const std::vector<EditStep> anchors =
        shortestEditScript(onceInEach(before), onceInEach(after), budget);

    std::vector<EditStep> steps;
    std::vector<std::size_t> gapBefore;
    std::vector<std::size_t> gapAfter;
    const auto alignGap = [&] {
        const auto match = [&](std::size_t i, std::size_t j) {
            const ParagraphWords& b = before[gapBefore[i]];
            const ParagraphWords& a = after[gapAfter[j]];
            if (b.id == a.id)
                return true;
            if (b.words.empty() || a.words.empty())
                return false;
            // Telling how alike two paragraphs are costs about as much as a few of dtl's
            // comparisons of words.
            budget -= std::int64_t(b.pieces.size() + a.pieces.size()) / 64;
            return likeness(b.pieces, a.pieces) >= kComparableLikeness;
        };
        for (const EditStep& step :
             shortestEditScript(gapBefore.size(), gapAfter.size(), match, budget))
            steps.push_back({step.kind, step.kind == EditKind::Add ? 0 : gapBefore[step.before],
                             step.kind == EditKind::Remove ? 0 : gapAfter[step.after]});
        gapBefore.clear();
        gapAfter.clear();
    };
    for (const EditStep& step : anchors) {
        if (step.kind == EditKind::Remove) {
            gapBefore.push_back(step.before);
        } else if (step.kind == EditKind::Add) {
            gapAfter.push_back(step.after);
        } else {
            alignGap();
            steps.push_back(step);
        }
    }
    alignGap();
    return steps;
}

// Builds the compared paragraphs run by run, with the white-space rules of ComparedRun, and
// counts the words.
class ComparisonWriter
{
public:
    explicit ComparisonWriter(ChapterComparison& comparison) : m_comparison(comparison) {}

    void same(const ParagraphWords& before, const Word& word, const ParagraphWords& after,
              const Word& afterWord)
    {
        const QStringView space = before.spaceBefore(word);
        // After added words the space the current text puts before this one keeps them apart.
        if (m_last == Change::Added && space.isEmpty())
            append(Change::Added, after.spaceBefore(afterWord));
        else
            append(Change::Same, space);
        append(Change::Same, before.textOf(word));
        m_last = Change::Same;
        m_lastCounts = word.counts;
        m_hasSame = true;
    }

    void removed(const ParagraphWords& paragraph, const Word& word)
    {
        append(m_last == Change::Removed ? Change::Removed : Change::Same,
               paragraph.spaceBefore(word));
        append(Change::Removed, paragraph.textOf(word));
        m_comparison.wordsRemoved += word.counts;
        m_last = Change::Removed;
        m_lastCounts = word.counts;
    }

    void added(const ParagraphWords& paragraph, const Word& word)
    {
        const QStringView space = paragraph.spaceBefore(word);
        // A removed word and the added one replacing it are not run together, where the text
        // puts spaces between words.
        const bool separate = space.isEmpty() && m_last == Change::Removed && m_lastCounts &&
                              word.counts && paragraph.spaced;
        append(Change::Added, separate ? QStringView(u" ") : space);
        append(Change::Added, paragraph.textOf(word));
        m_comparison.wordsAdded += word.counts;
        m_last = Change::Added;
        m_lastCounts = word.counts;
    }

    void unchangedParagraph(const ParagraphWords& before, const ParagraphWords& after, bool moved)
    {
        if (!before.words.empty()) {
            const qsizetype end = before.words.back().end;
            append(Change::Same, QStringView(before.text).first(end));
            m_hasSame = true;
        }
        m_moved = moved;
        endParagraph(after.kind, Change::Same);
    }

    void endParagraph(BlockKind kind, Change end)
    {
        // A break that went or came with the whole paragraph before or after it is no join or
        // split; nothing is left of a paragraph that changed breaks close with no words in it.
        auto& paragraphs = m_comparison.paragraphs;
        if (!m_hasSame && !paragraphs.empty())
            paragraphs.back().end = Change::Same;
        if (!m_runs.empty() || end == Change::Same) {
            ComparedParagraph& paragraph = paragraphs.emplace_back();
            for (const auto& [change, text] : m_runs)
                paragraph.runs.push_back({change, text.toStdString()});
            paragraph.kind = kind;
            paragraph.moved = m_moved;
            paragraph.end = m_hasSame ? end : Change::Same;
        }
        m_runs.clear();
        m_moved = false;
        m_last = Change::Same;
        m_lastCounts = false;
        m_hasSame = false;
    }

private:
    void append(Change change, QStringView text)
    {
        if (text.isEmpty())
            return;
        if (m_runs.empty() || m_runs.back().first != change)
            m_runs.emplace_back(change, QString());
        m_runs.back().second += text;
    }

    ChapterComparison& m_comparison;
    // The paragraph being written.
    std::vector<std::pair<Change, QString>> m_runs;
    bool m_moved = false;
    Change m_last = Change::Same;
    bool m_lastCounts = false;
    bool m_hasSame = false;
};

// A paragraph found unchanged at another place, listed where the snapshot has it.
struct MovedParagraph
{
    const ParagraphWords* before;
    const ParagraphWords* after;
};
// For each removed paragraph of a stretch, the moved paragraphs that follow it in the snapshot.
using MovesAfter = std::span<const std::vector<MovedParagraph>>;

// Writes the comparison paragraph by paragraph, within what is left of the budget of work.
class ParagraphComparison
{
public:
    ParagraphComparison(ChapterComparison& comparison, std::int64_t budget)
        : m_writer(comparison), m_budget(budget)
    {
    }

    void unchanged(const ParagraphWords& before, const ParagraphWords& after)
    {
        m_writer.unchangedParagraph(before, after, false);
    }

    void moved(const std::vector<MovedParagraph>& paragraphs)
    {
        for (const MovedParagraph& paragraph : paragraphs)
            m_writer.unchangedParagraph(*paragraph.before, *paragraph.after, true);
    }

    // An edited paragraph and its new version (the first of each side) with the changed
    // paragraphs that follow them: compared as one where they are alike as a whole (a paragraph
    // split or joined), otherwise the pair alone and the rest as a stretch of their own.
    void edited(Stretch removed, MovesAfter movesAfter, Stretch added)
    {
        if (likeness(removed, added) >= kComparableLikeness) {
            words(removed, movesAfter, added);
            return;
        }
        words(removed.first(1), movesAfter.first(1), added.first(1));
        changed(removed.subspan(1), movesAfter.subspan(1), added.subspan(1));
    }

    // A stretch of changed paragraphs between unchanged ones. Edited text is compared word by
    // word; where the stretch as a whole was rewritten, each paragraph still finds its edited
    // version among the next few on the other side, and the rest reads as removed and added
    // whole.
    void changed(Stretch removed, MovesAfter movesAfter, Stretch added)
    {
        if (removed.empty() && added.empty())
            return;
        if (removed.empty() || added.empty() || likeness(removed, added) >= kComparableLikeness) {
            words(removed, movesAfter, added);
            return;
        }
        std::size_t nextRemoved = 0;
        std::size_t nextAdded = 0;
        const auto wholeUpTo = [&](std::size_t removedEnd, std::size_t addedEnd) {
            for (; nextRemoved < removedEnd; ++nextRemoved)
                words(removed.subspan(nextRemoved, 1), movesAfter.subspan(nextRemoved, 1), {});
            for (; nextAdded < addedEnd; ++nextAdded)
                words({}, {}, added.subspan(nextAdded, 1));
        };
        for (std::size_t r = 0; r < removed.size(); ++r) {
            const std::size_t windowEnd = std::min(added.size(), nextAdded + kPairingWindow);
            for (std::size_t a = nextAdded; a < windowEnd; ++a) {
                if (likeness(removed.subspan(r, 1), added.subspan(a, 1)) >= kComparableLikeness) {
                    wholeUpTo(r, a);
                    words(removed.subspan(r, 1), movesAfter.subspan(r, 1), added.subspan(a, 1));
                    nextRemoved = r + 1;
                    nextAdded = a + 1;
                    break;
                }
            }
        }
        wholeUpTo(removed.size(), added.size());
    }

private:
    struct Position
    {
        std::size_t paragraph;
        std::size_t word; // of the paragraph; its word count for the break after it
    };

    static std::vector<int> sequenceOf(Stretch stretch, std::vector<Position>& positions)
    {
        std::vector<int> ids;
        for (std::size_t p = 0; p < stretch.size(); ++p) {
            if (p > 0) {
                ids.push_back(kParagraphBreak);
                positions.push_back({p - 1, stretch[p - 1]->words.size()});
            }
            for (std::size_t w = 0; w < stretch[p]->words.size(); ++w) {
                ids.push_back(stretch[p]->words[w].id);
                positions.push_back({p, w});
            }
        }
        return ids;
    }

    // One stretch of paragraphs against another as one sequence of words and paragraph breaks,
    // so that a paragraph split in two or two joined read as the break added or removed. The
    // moved paragraphs follow the removed paragraph they follow in the snapshot.
    void words(Stretch removed, MovesAfter movesAfter, Stretch added)
    {
        std::vector<Position> before;
        std::vector<Position> after;
        const std::vector<int> beforeIds = sequenceOf(removed, before);
        const std::vector<int> afterIds = sequenceOf(added, after);
        const auto paragraphOf = [](Stretch stretch, const std::vector<Position>& positions,
                                    std::size_t index) -> const ParagraphWords& {
            return *stretch[positions[index].paragraph];
        };
        const auto wordOf = [](Stretch stretch, const std::vector<Position>& positions,
                               std::size_t index) -> const Word& {
            return stretch[positions[index].paragraph]->words[positions[index].word];
        };

        // The paragraph of each side the words being written belong to.
        std::size_t beforeParagraph = 0;
        std::size_t afterParagraph = 0;
        bool hasCurrentText = false;
        const auto endParagraph = [&](Change end) {
            m_writer.endParagraph(hasCurrentText || removed.empty()
                                      ? added[afterParagraph]->kind
                                      : removed[beforeParagraph]->kind,
                                  end);
            hasCurrentText = false;
        };
        for (const EditStep& step : shortestEditScript(beforeIds, afterIds, m_budget)) {
            const bool isBreak = step.kind == EditKind::Add
                                     ? afterIds[step.after] == kParagraphBreak
                                     : beforeIds[step.before] == kParagraphBreak;
            if (isBreak) {
                endParagraph(step.kind == EditKind::Keep     ? Change::Same
                             : step.kind == EditKind::Remove ? Change::Removed
                                                             : Change::Added);
                if (step.kind != EditKind::Add)
                    moved(movesAfter[beforeParagraph++]);
                afterParagraph += step.kind != EditKind::Remove;
                continue;
            }
            switch (step.kind) {
            case EditKind::Remove:
                m_writer.removed(paragraphOf(removed, before, step.before),
                                 wordOf(removed, before, step.before));
                break;
            case EditKind::Keep:
                m_writer.same(
                    paragraphOf(removed, before, step.before), wordOf(removed, before, step.before),
                    paragraphOf(added, after, step.after), wordOf(added, after, step.after));
                hasCurrentText = true;
                break;
            case EditKind::Add:
                m_writer.added(paragraphOf(added, after, step.after),
                               wordOf(added, after, step.after));
                hasCurrentText = true;
                break;
            }
        }
        endParagraph(Change::Same);
        if (!removed.empty())
            moved(movesAfter[beforeParagraph]);
    }

    ComparisonWriter m_writer;
    std::int64_t m_budget;
};

} // namespace

ChapterComparison compareChapters(const ChapterDocument& snapshot, const ChapterDocument& current)
{
    WordIds ids;
    const std::vector<ParagraphWords> before = ids.read(snapshot);
    const std::vector<ParagraphWords> after = ids.read(current);
    std::int64_t budget = kComparisonBudget;
    const std::vector<EditStep> steps = alignParagraphs(before, after, budget);

    // A paragraph removed in one place and added unchanged in another was moved: it is listed
    // at its old place as moved, and left out at its new one. Paragraphs without words (blank
    // ones, "* * *") are not followed, as any of them matches any other.
    constexpr std::size_t kNotMoved = SIZE_MAX;
    std::vector<std::size_t> movedTo(before.size(), kNotMoved);
    std::vector<bool> movedAway(after.size());
    std::unordered_map<int, std::deque<std::size_t>> removedById;
    for (const EditStep& step : steps)
        if (step.kind == EditKind::Remove && before[step.before].counts)
            removedById[before[step.before].id].push_back(step.before);
    for (const EditStep& step : steps) {
        if (step.kind != EditKind::Add)
            continue;
        const auto found = removedById.find(after[step.after].id);
        if (found == removedById.end() || found->second.empty())
            continue;
        movedTo[found->second.front()] = step.after;
        found->second.pop_front();
        movedAway[step.after] = true;
    }

    // The changed paragraphs between two unchanged ones. The moved paragraphs among them keep
    // their place in the snapshot's order. Blank paragraphs are left out: only words are
    // compared, and a blank line that came or went is no join or split.
    ChapterComparison comparison;
    ParagraphComparison paragraphs(comparison, budget);
    std::vector<const ParagraphWords*> removed;
    std::vector<const ParagraphWords*> added;
    std::vector<MovedParagraph> movedFirst;
    std::vector<std::vector<MovedParagraph>> movesAfter;
    // Where each edited paragraph and its new version stand among `removed` and `added`.
    std::vector<std::pair<std::size_t, std::size_t>> editedAt;
    const auto writeChanged = [&] {
        paragraphs.moved(movedFirst);
        std::size_t words = 0;
        for (const auto* paragraph : removed)
            words += paragraph->words.size();
        for (const auto* paragraph : added)
            words += paragraph->words.size();
        if (editedAt.empty() || words <= kComparedAsOneWords) {
            paragraphs.changed(removed, movesAfter, added);
        } else {
            // From each edited paragraph to the next, so that the work follows the changes.
            editedAt.emplace_back(removed.size(), added.size());
            paragraphs.changed(Stretch(removed).first(editedAt.front().first),
                               MovesAfter(movesAfter).first(editedAt.front().first),
                               Stretch(added).first(editedAt.front().second));
            for (std::size_t e = 0; e + 1 < editedAt.size(); ++e) {
                const auto [r, a] = editedAt[e];
                const auto [nextR, nextA] = editedAt[e + 1];
                paragraphs.edited(Stretch(removed).subspan(r, nextR - r),
                                  MovesAfter(movesAfter).subspan(r, nextR - r),
                                  Stretch(added).subspan(a, nextA - a));
            }
        }
        removed.clear();
        added.clear();
        movedFirst.clear();
        movesAfter.clear();
        editedAt.clear();
    };
    for (const EditStep& step : steps) {
        switch (step.kind) {
        case EditKind::Remove: {
            const ParagraphWords& from = before[step.before];
            if (movedTo[step.before] != kNotMoved) {
                const MovedParagraph moved{&from, &after[movedTo[step.before]]};
                (removed.empty() ? movedFirst : movesAfter.back()).push_back(moved);
            } else if (!from.words.empty()) {
                removed.push_back(&from);
                movesAfter.emplace_back();
            }
            break;
        }
        case EditKind::Add:
            if (!after[step.after].words.empty() && !movedAway[step.after])
                added.push_back(&after[step.after]);
            break;
        case EditKind::Keep: {
            const ParagraphWords& from = before[step.before];
            const ParagraphWords& to = after[step.after];
            if (from.id == to.id) {
                writeChanged();
                paragraphs.unchanged(from, to);
                break;
            }
            editedAt.emplace_back(removed.size(), added.size());
            removed.push_back(&from);
            movesAfter.emplace_back();
            added.push_back(&to);
            break;
        }
        }
    }
    writeChanged();
    return comparison;
}

} // namespace fenn::document
