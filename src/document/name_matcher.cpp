#include "document/name_matcher.h"

#include "document/word_edges.h"

#include <algorithm>
#include <deque>
#include <map>

namespace fenn::document {

// An Aho-Corasick automaton over UTF-16 code units: a trie of the names with, at each node, the
// longest proper suffix of its text that is also a trie node (`fail`), and the nearest such
// suffix that ends a name (`output`). The root's transitions are one table for all code units,
// since the scan spends most of its time there.
struct NameMatcher::Automaton
{
    struct Node
    {
        std::uint32_t edgesBegin = 0; // into `edges`, sorted by code unit
        std::uint32_t edgesEnd = 0;
        std::uint32_t fail = 0;
        std::uint32_t output = 0;     // node ending a name on the suffix chain; 0 for none
        std::uint32_t namesBegin = 0; // into `endingNames`: names that end here
        std::uint32_t namesEnd = 0;
    };
    struct Edge
    {
        char16_t unit;
        std::uint32_t to;
    };
    struct Name
    {
        std::uint32_t group;
        std::uint32_t length;
    };

    std::vector<Node> nodes;
    std::vector<Edge> edges;
    std::vector<std::uint32_t> endingNames;
    std::vector<Name> names;
    std::vector<std::uint32_t> root = std::vector<std::uint32_t>(0x10000, 0);

    std::uint32_t step(std::uint32_t state, char16_t unit) const
    {
        while (state != 0) {
            const Node& node = nodes[state];
            const auto first = edges.begin() + node.edgesBegin;
            const auto last = edges.begin() + node.edgesEnd;
            const auto found = std::lower_bound(
                first, last, unit, [](const Edge& edge, char16_t u) { return edge.unit < u; });
            if (found != last && found->unit == unit)
                return found->to;
            state = node.fail;
        }
        return root[unit];
    }

    // Calls `found(nameIndex, end)` for every name that ends at each position of `text`.
    template <typename Found> void scan(QStringView text, Found&& found) const
    {
        std::uint32_t state = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            state = step(state, text[i].unicode());
            for (std::uint32_t at =
                     nodes[state].namesEnd > nodes[state].namesBegin ? state : nodes[state].output;
                 at != 0; at = nodes[at].output)
                for (std::uint32_t n = nodes[at].namesBegin; n < nodes[at].namesEnd; ++n)
                    found(endingNames[n], i + 1);
        }
    }
};

NameMatcher::NameMatcher(const std::vector<std::vector<QString>>& groups)
    : m_automaton(std::make_unique<Automaton>()), m_groupCount(groups.size())
{
    Automaton& a = *m_automaton;
    // The trie, built with ordered children, then laid out flat.
    std::vector<std::map<char16_t, std::uint32_t>> children(1);
    std::vector<std::vector<std::uint32_t>> ending(1);
    for (std::size_t group = 0; group < groups.size(); ++group) {
        for (const QString& name : groups[group]) {
            if (name.isEmpty())
                continue;
            std::uint32_t node = 0;
            for (const QChar c : name) {
                auto [child, added] =
                    children[node].try_emplace(c.unicode(), std::uint32_t(children.size()));
                if (added) {
                    children.emplace_back();
                    ending.emplace_back();
                }
                node = child->second;
            }
            ending[node].push_back(std::uint32_t(a.names.size()));
            a.names.push_back({std::uint32_t(group), std::uint32_t(name.size())});
        }
    }
    a.nodes.resize(children.size());
    for (std::size_t node = 0; node < children.size(); ++node) {
        Automaton::Node& laid = a.nodes[node];
        laid.edgesBegin = std::uint32_t(a.edges.size());
        for (const auto& [unit, to] : children[node])
            a.edges.push_back({unit, to});
        laid.edgesEnd = std::uint32_t(a.edges.size());
        laid.namesBegin = std::uint32_t(a.endingNames.size());
        a.endingNames.insert(a.endingNames.end(), ending[node].begin(), ending[node].end());
        laid.namesEnd = std::uint32_t(a.endingNames.size());
    }
    for (const auto& [unit, to] : children[0])
        a.root[unit] = to;
    // Suffix links, breadth first: a node's are found from its parent's.
    std::deque<std::uint32_t> queue;
    for (const auto& [unit, to] : children[0])
        queue.push_back(to);
    while (!queue.empty()) {
        const std::uint32_t node = queue.front();
        queue.pop_front();
        for (const auto& [unit, to] : children[node]) {
            const std::uint32_t fail = a.step(a.nodes[node].fail, unit);
            a.nodes[to].fail = fail;
            const Automaton::Node& suffix = a.nodes[fail];
            a.nodes[to].output = suffix.namesEnd > suffix.namesBegin ? fail : suffix.output;
            queue.push_back(to);
        }
    }
}

NameMatcher::~NameMatcher() = default;
NameMatcher::NameMatcher(NameMatcher&&) noexcept = default;
NameMatcher& NameMatcher::operator=(NameMatcher&&) noexcept = default;

std::vector<NameMatcher::Match> NameMatcher::matchesIn(QStringView text) const
{
    std::vector<Match> candidates;
    if (!m_automaton || text.isEmpty())
        return candidates;
    WordEdges edges(text);
    m_automaton->scan(text, [&](std::uint32_t name, qsizetype end) {
        const Automaton::Name& found = m_automaton->names[name];
        const qsizetype begin = end - found.length;
        if (edges.separates(begin) && edges.separates(end))
            candidates.push_back({found.group, {begin, found.length}});
    });
    if (candidates.empty())
        return candidates;
    // Per group from the left, the longest at each place, none overlapping the one before.
    std::sort(candidates.begin(), candidates.end(), [](const Match& a, const Match& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.range.begin != b.range.begin)
            return a.range.begin < b.range.begin;
        return a.range.length > b.range.length;
    });
    std::vector<Match> matches;
    for (const Match& candidate : candidates) {
        if (!matches.empty() && matches.back().group == candidate.group &&
            candidate.range.begin < matches.back().range.end())
            continue;
        matches.push_back(candidate);
    }
    return matches;
}

void NameMatcher::countIn(QStringView text, std::vector<std::int64_t>& counts) const
{
    for (const Match& match : matchesIn(text))
        ++counts[match.group];
}

} // namespace fenn::document
