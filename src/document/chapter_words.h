#pragma once

#include "document/chapter_document.h"
#include "host/result.h"

#include <QStringView>
#include <cstdint>
#include <string_view>

namespace fenn::document {

// The words a writer sees counted: in one block's plain text, the pieces between runs of white
// space that hold at least one digit, basic Latin letter, accented Latin letter or Cyrillic
// letter. Pieces of punctuation or symbols only ("* * *") and words wholly in other scripts count
// nothing. The editor's live count and every count made from stored text follow this one rule.
int countBlockWords(QStringView blockText);

// The words of a whole chapter: the sum of its blocks' counts, tabs and line breaks standing
// between words.
std::int64_t countChapterWords(const ChapterDocument& chapter);

// The words of a chapter's stored text; fails with the reader's message when it cannot be read.
[[nodiscard]] Result<std::int64_t> countStoredChapterWords(std::string_view storedText);

} // namespace fenn::document
