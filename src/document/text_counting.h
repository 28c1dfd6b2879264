#pragma once

#include <QStringView>
#include <cstdint>

namespace fenn::document::counting {

// The workings of the one word rule (chapter_words.h), apart so that tests can hold the fast
// way of counting against the plain one.

// The words of `text`: its pieces between Unicode's word boundaries (ICU's, root locale) that
// hold a letter (L), a decimal digit (Nd) or a letter number (Nl), a piece holding Han, Hiragana
// or Katakana letters counting each of those as a word of its own (and once more when it holds
// another letter or digit besides). Counted fast where the text allows: runs of Latin text whose
// boundaries need no ICU (below), and every Han, Hiragana and Katakana letter, are counted
// without it, so that ICU's Chinese and Japanese dictionary never runs.
std::int64_t words(QStringView text);
// The same count made by ICU's word boundaries alone.
std::int64_t wordsByIcu(QStringView text);

// What a reader sees as one character (ICU's grapheme clusters), counted fast where the text
// allows; line breaks are no characters, nor are clusters of controls and format characters
// alone (a lone joiner, a zero-width space); spaces and tabs are characters, but not
// characters without spaces.
struct Characters
{
    std::int64_t withSpaces = 0;
    std::int64_t withoutSpaces = 0;
    bool operator==(const Characters&) const = default;
};
Characters characters(QStringView text);
// The same count made by ICU's grapheme clusters alone.
Characters charactersByIcu(QStringView text);

} // namespace fenn::document::counting
