/*
 * Checks that NameMatcher, which looks for many groups of names in one text, agrees with
 * TextMatcher's whole-word, case-sensitive search and keeps its groups independent. A match pairs
 * the index of a group with a range given as start and length, and the tests compare either these
 * lists or totals per group. The counting tests go through one helper, which turns countIn's
 * filled vector into a return value.
 */
#include "document/name_matcher.h"

#include <gtest/gtest.h>
#include <numeric>

namespace fenn::document {
namespace {

using Match = NameMatcher::Match;

std::vector<std::int64_t> counts(const NameMatcher& matcher, const QString& text)
{
    // One zeroed slot per group, so a group without a mention reads 0 instead of being left out.
    std::vector<std::int64_t> counted(matcher.groupCount(), 0);
    matcher.countIn(text, counted);
    return counted;
}

// One name on its own is found exactly where the find bar finds it with "Match case" and
// "Whole words": the two never disagree about what a mention is.
TEST(NameMatcherTest, ANameAloneIsFoundWhereFindFindsIt)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"Ann", "Ann's hat, Anne, ANN, ann and Ann."},
        {"Mr. Darcy", "Mr. Darcy! Mr. Darcyish. Mr.  Darcy, (Mr. Darcy)"},
        {"C++", "C++ and C++11 and xC++ C++."},
        {".*", "a .* b .** .*"},
        {"(Ann)", "(Ann) (Ann)s x(Ann)"},
        {"a a", "a a a a"},
        {"\xF0\x9D\x94\x84lf", "\xF0\x9D\x94\x84lf \xF0\x9D\x94\x84lfs"},
        {"Élodie", "Élodie Élodies élodie"},
        {"the", "the Theatre the other; bathe the."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const QString text = QString::fromUtf8(c.text);
        const auto find = TextMatcher::create(name, {.matchCase = true, .wholeWords = true});
        ASSERT_TRUE(find.has_value());
        std::vector<Match> expected;
        const auto ranges = find->matchesIn(text);
        ASSERT_TRUE(ranges.has_value());
        // The matcher below holds a single group, so the expected matches carry index 0.
        for (const TextRange& range : *ranges)
            expected.push_back({0, range});
        EXPECT_EQ(NameMatcher({{name}}).matchesIn(text), expected);
    }
}

TEST(NameMatcherTest, GroupsAreFoundApartAndEachTakesItsLongestName)
{
    // 0: Ann, with an alias; 1: Ann Smith alone; 2: the same name as 0; 3: nothing to find.
    const NameMatcher matcher({{"Ann", "Ann Smith", ""}, {"Ann Smith"}, {"Ann"}, {"", QString()}});
    const QString text = "Ann Smith met Ann. Smith";
    // At offset 0 group 0 takes "Ann Smith" (length 9), not "Ann"; at 14 the full stop breaks the
    // longer name, leaving "Ann". Matches are ordered by group, then by position.
    EXPECT_EQ(
        matcher.matchesIn(text),
        (std::vector<Match>{{0, {0, 9}}, {0, {14, 3}}, {1, {0, 9}}, {2, {0, 3}}, {2, {14, 3}}}));
    EXPECT_EQ(counts(matcher, text), (std::vector<std::int64_t>{2, 1, 2, 0}));
    EXPECT_EQ(counts(matcher, ""), (std::vector<std::int64_t>{0, 0, 0, 0}));
}

TEST(NameMatcherTest, NamesThatShareTheirEndsAreAllFound)
{
    // Suffix links: "Bennet" ends inside "Elizabeth Bennet"'s path, "beth" inside "Elizabeth".
    const NameMatcher matcher({{"Elizabeth Bennet"}, {"Bennet"}, {"beth"}, {"Eliza"}});
    // The last "Elizabeth" adds nothing: "Eliza" and "beth" are only parts of that word.
    EXPECT_EQ(counts(matcher, "Elizabeth Bennet, Mrs Bennet, Eliza, beth, Elizabeth"),
              (std::vector<std::int64_t>{1, 2, 1, 1}));
}

TEST(NameMatcherTest, ManyNamesCostOnePass)
{
    std::vector<std::vector<QString>> groups;
    for (int i = 0; i < 10000; ++i)
        groups.push_back({QStringLiteral("Person %1").arg(i), QStringLiteral("P%1").arg(i)});
    const NameMatcher matcher(groups);
    const auto counted = counts(matcher, "Person 17 met P9999 and Person 170, and P17.");
    EXPECT_EQ(counted[17], 2);
    EXPECT_EQ(counted[170], 1);
    EXPECT_EQ(counted[9999], 1);
    // 2 + 1 + 1 is the whole total, so "Person 1" was not counted inside "Person 17" or "Person
    // 170".
    EXPECT_EQ(std::accumulate(counted.begin(), counted.end(), std::int64_t(0)), 4);
}

} // namespace
} // namespace fenn::document
