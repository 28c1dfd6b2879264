#pragma once

#include <QStringView>
#include <QTextBoundaryFinder>
#include <optional>

namespace fenn::document {

// The code point that starts at `at` (a lone surrogate is itself).
char32_t codePointAt(QStringView text, qsizetype at);

// Where whole-word matching finds the edges of words in one paragraph's text: at the text's
// edges, next to a character that is no letter, digit or combining mark, and at a boundary of
// Unicode's word segmentation (QTextBoundaryFinder) between two such characters, as between two
// ideographs. So "Ann" has edges in "Ann's" but not in "Anne". The segmentation is only worked
// out, once, for a paragraph where two word characters meet at a position asked about.
class WordEdges
{
public:
    explicit WordEdges(QStringView text) : m_text(text) {}

    bool separates(qsizetype at);

private:
    QStringView m_text;
    std::optional<QTextBoundaryFinder> m_finder;
};

} // namespace fenn::document
