#pragma once

#include "host/result.h"
#include "store/chapter_records.h"

#include <string>

namespace fenn::test {

// The chapter as the kill-test writer stores it at write `number` (1 and on): deterministic
// prose that grows by one autosave-sized sentence per write, a new paragraph every fifth one,
// so the parent can tell which write a file holds.
std::string killTestText(int number);
std::string killTestDocument(int number);

// The plain text of a stored chapter document, paragraphs joined by line feeds; fails when the
// content is not a chapter document.
[[nodiscard]] Result<std::string> storedChapterText(const std::string& content);

} // namespace fenn::test
