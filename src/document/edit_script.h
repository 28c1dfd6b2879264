#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace fenn::document {

enum class EditKind : std::uint8_t { Keep, Remove, Add };

struct EditStep
{
    EditKind kind = EditKind::Keep;
    std::size_t before = 0; // index into the first sequence (Keep, Remove)
    std::size_t after = 0;  // index into the second sequence (Keep, Add)
    bool operator==(const EditStep&) const = default;
};

// Whether element `before` of the first sequence may be kept as element `after` of the second.
using ElementMatch = std::function<bool(std::size_t before, std::size_t after)>;

// A shortest edit script turning a sequence of `beforeSize` elements into one of `afterSize`, by
// dtl (Wu, Manber and Myers' O(NP) algorithm), in order; between two kept elements the removals
// come before the additions. Each comparison dtl makes is taken from `comparisonsLeft` (a match
// that costs more takes more itself); when it runs out, dtl's answer is dropped and the script
// removes every element and adds every one.
std::vector<EditStep> shortestEditScript(std::size_t beforeSize, std::size_t afterSize,
                                         const ElementMatch& match, std::int64_t& comparisonsLeft);

// The same for two sequences of ids (0 and up), elements matching when their ids are equal. Only
// the ids both sequences hold go to dtl: an id on one side only is never kept, so leaving it out
// changes no result but spares dtl the work, and a sentence or paragraph rewritten in new words
// costs nothing.
std::vector<EditStep> shortestEditScript(std::span<const int> before, std::span<const int> after,
                                         std::int64_t& comparisonsLeft);

} // namespace fenn::document
