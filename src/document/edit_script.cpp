#include "document/edit_script.h"

#include <algorithm>
#include <dtl/dtl.hpp>

namespace fenn::document {
namespace {

// dtl's comparison, counted. Once the budget is spent every pair compares equal, which ends
// dtl's search within one more round of it; the caller drops that result.
class CountedCompare final : public dtl::Compare<int>
{
public:
    explicit CountedCompare(std::int64_t* left) : m_left(left) {}

    bool impl(const int& a, const int& b) const override
    {
        if (*m_left <= 0)
            return true;
        --*m_left;
        return a == b;
    }

private:
    std::int64_t* m_left;
};

std::vector<EditStep> replaceAll(std::size_t before, std::size_t after)
{
    std::vector<EditStep> steps;
    steps.reserve(before + after);
    for (std::size_t i = 0; i < before; ++i)
        steps.push_back({EditKind::Remove, i, 0});
    for (std::size_t j = 0; j < after; ++j)
        steps.push_back({EditKind::Add, 0, j});
    return steps;
}

} // namespace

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
    const auto shared = [&](std::span<const int> ids, std::vector<int>& values,
                            std::vector<std::size_t>& at) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (sides[std::size_t(ids[i])] == (kInBefore | kInAfter)) {
                values.push_back(ids[i]);
                at.push_back(i);
            }
        }
    };
    std::vector<int> sharedBefore, sharedAfter;
    std::vector<std::size_t> beforeAt, afterAt;
    shared(before, sharedBefore, beforeAt);
    shared(after, sharedAfter, afterAt);

    // The element of `after` each kept element of `before` is kept as.
    constexpr std::size_t kNone = SIZE_MAX;
    std::vector<std::size_t> keptAs(before.size(), kNone);
    std::vector<bool> afterKept(after.size());
    if (!sharedBefore.empty()) {
        dtl::Diff<int, std::vector<int>, CountedCompare> diff(sharedBefore, sharedAfter,
                                                              CountedCompare(&comparisonsLeft));
        diff.compose();
        if (comparisonsLeft <= 0)
            return replaceAll(before.size(), after.size());
        std::size_t k = 0;
        std::size_t l = 0;
        for (const auto& element : diff.getSes().getSequence()) {
            if (element.second.type == dtl::SES_COMMON) {
                keptAs[beforeAt[k]] = afterAt[l];
                afterKept[afterAt[l]] = true;
            }
            k += element.second.type != dtl::SES_ADD;
            l += element.second.type != dtl::SES_DELETE;
        }
    }

    // Kept pairs are in the same order on both sides, so whatever is not kept falls between
    // them: removals first, then additions, then the next kept pair.
    std::vector<EditStep> steps;
    steps.reserve(before.size() + after.size());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() || j < after.size()) {
        if (i < before.size() && keptAs[i] == kNone)
            steps.push_back({EditKind::Remove, i++, 0});
        else if (j < after.size() && !afterKept[j])
            steps.push_back({EditKind::Add, 0, j++});
        else
            steps.push_back({EditKind::Keep, i++, j++});
    }
    return steps;
}

} // namespace fenn::document
