#pragma once

#include "document/text_matcher.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace fenn::document {

// Finds many names in one pass over a paragraph's visible text (the bible's entries, each with
// its name and aliases), for counting where each is named: the work grows with the text and the
// names found, not with how many names are looked for.
//
// Names are matched as written, letter case included ("Will" is not "will"), and as whole words
// by the rule of TextMatcher (word_edges.h): "Ann" is found in "Ann's" but not in "Anne". Any
// text is a name; characters a regular expression would read are ordinary ones. The names of one
// group are found from left to right without overlapping, at each place the longest, so a group
// with "Ann" and "Ann Smith" finds "Ann Smith" once; different groups are found independently,
// also where they overlap.
class NameMatcher
{
public:
    struct Match
    {
        std::size_t group = 0;
        TextRange range;
        bool operator==(const Match&) const = default;
    };

    // `groups[g]` holds the names of group g; empty names are never found.
    explicit NameMatcher(const std::vector<std::vector<QString>>& groups);
    ~NameMatcher();
    NameMatcher(NameMatcher&&) noexcept;
    NameMatcher& operator=(NameMatcher&&) noexcept;

    std::size_t groupCount() const { return m_groupCount; }

    // The matches in `text`, by group and then from left to right.
    std::vector<Match> matchesIn(QStringView text) const;
    // Adds each group's matches in `text` to `counts[group]` (sized to groupCount()).
    void countIn(QStringView text, std::vector<std::int64_t>& counts) const;

private:
    struct Automaton;
    std::unique_ptr<Automaton> m_automaton;
    std::size_t m_groupCount = 0;
};

} // namespace fenn::document
