#include "document/edit_script.h"

#include <algorithm>
#include <dtl/dtl.hpp>
#include <numeric>

namespace fenn::document {
namespace {

constexpr std::size_t kNotKept = SIZE_MAX;

// dtl's comparison of two positions, counted. Once the budget is spent every pair compares
// equal, which ends dtl's search within one more round of it; the caller drops that result.
class CountedMatch final : public dtl::Compare<std::size_t>
{
public:
    CountedMatch(const ElementMatch* match, std::int64_t* left) : m_match(match), m_left(left) {}

    bool impl(const std::size_t& before, const std::size_t& after) const override
    {
        if (*m_left <= 0)
            return true;
        --*m_left;
        return (*m_match)(before, after);
    }

private:
    const ElementMatch* m_match;
    std::int64_t* m_left;
};

// The steps of an edit script with the given kept pairs (`keptAs[i]`: the element of the second
// sequence the i-th of the first is kept as). Kept pairs are in the same order on both sides, so
// whatever is not kept falls between them: removals first, then additions, then the next pair.
std::vector<EditStep> stepsKeeping(const std::vector<std::size_t>& keptAs, std::size_t afterSize)
{
    std::vector<bool> afterKept(afterSize);
    for (const std::size_t j : keptAs)
        if (j != kNotKept)
            afterKept[j] = true;
    std::vector<EditStep> steps;
    steps.reserve(keptAs.size() + afterSize);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < keptAs.size() || j < afterSize) {
        if (i < keptAs.size() && keptAs[i] == kNotKept)
            steps.push_back({EditKind::Remove, i++, 0});
        else if (j < afterSize && !afterKept[j])
            steps.push_back({EditKind::Add, 0, j++});
        else
            steps.push_back({EditKind::Keep, i++, j++});
    }
    return steps;
}

// `keptAs` for a shortest edit script; all not kept when the budget runs out.
std::vector<std::size_t> keptPairs(std::size_t beforeSize, std::size_t afterSize,
                                   const ElementMatch& match, std::int64_t& comparisonsLeft)
{
    std::vector<std::size_t> keptAs(beforeSize, kNotKept);
    if (beforeSize == 0 || afterSize == 0)
        return keptAs;
    std::vector<std::size_t> before(beforeSize);
    std::vector<std::size_t> after(afterSize);
    std::iota(before.begin(), before.end(), 0);
    std::iota(after.begin(), after.end(), 0);
    dtl::Diff<std::size_t, std::vector<std::size_t>, CountedMatch> diff(
        before, after, CountedMatch(&match, &comparisonsLeft));
    diff.compose();
    if (comparisonsLeft <= 0)
        return std::vector<std::size_t>(beforeSize, kNotKept);
    std::size_t i = 0;
    std::size_t j = 0;
    for (const auto& element : diff.getSes().getSequence()) {
        const dtl::edit_t type = element.second.type;
        if (type == dtl::SES_COMMON)
            keptAs[i] = j;
        i += type != dtl::SES_ADD;
        j += type != dtl::SES_DELETE;
    }
    return keptAs;
}

} // namespace

std::vector<EditStep> shortestEditScript(std::size_t beforeSize, std::size_t afterSize,
                                         const ElementMatch& match, std::int64_t& comparisonsLeft)
{
    return stepsKeeping(keptPairs(beforeSize, afterSize, match, comparisonsLeft), afterSize);
}

std::vector<EditStep> shortestEditScript(std::span<const int> before, std::span<const int> after,
                                         std::int64_t& comparisonsLeft)
{
    int top = 0;
    for (const int id : before)
        top = std::max(top, id);
    for (const int id : after)
        top = std::max(top, id);
    constexpr std::uint8_t kInBefore = 1, kInAfter = 2;
    std::vector<std::uint8_t> sides(std::size_t(top) + 1);
    for (const int id : before)
        sides[std::size_t(id)] |= kInBefore;
    for (const int id : after)
        sides[std::size_t(id)] |= kInAfter;
    const auto sharedAt = [&](std::span<const int> ids) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (sides[std::size_t(ids[i])] == (kInBefore | kInAfter))
                at.push_back(i);
        return at;
    };
    const std::vector<std::size_t> beforeAt = sharedAt(before);
    const std::vector<std::size_t> afterAt = sharedAt(after);
    const std::vector<std::size_t> sharedKept = keptPairs(
        beforeAt.size(), afterAt.size(),
        [&](std::size_t i, std::size_t j) { return before[beforeAt[i]] == after[afterAt[j]]; },
        comparisonsLeft);
    std::vector<std::size_t> keptAs(before.size(), kNotKept);
    for (std::size_t k = 0; k < sharedKept.size(); ++k)
        if (sharedKept[k] != kNotKept)
            keptAs[beforeAt[k]] = afterAt[sharedKept[k]];
    return stepsKeeping(keptAs, after.size());
}

} // namespace fenn::document
