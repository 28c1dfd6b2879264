#pragma once

#include "store/chapter_nodes.h"

#include <cstdint>
#include <string_view>

namespace fenn::store {

// Reads stored content text into `out` without building a JSON tree or copying the text: on
// success `out` takes over `json` as the buffer its texts are found in (escapes decoded in
// place), and `json` is left empty; on failure `json` is untouched. It reads the JSON the
// editor writes and anything like it (any member order, any whitespace, escapes, all of
// Unicode); it gives up, returning false, on anything it would have to judge more finely than a
// JSON parser does (numbers with fractions or exponents, escaped keys or type names, repeated
// members it reads, nesting deeper than a document needs, and all malformed text). The caller
// then parses the text. Where it returns true, `out` equals what parsing gives.
[[nodiscard]] bool scanChapterNodes(std::string& json, ChapterNodes& out);

// What both readers make of a node's members.
ChapterNodeType chapterNodeType(std::string_view name);
char headingLevel(std::string_view tag);        // '1' to '6' for "h1" to "h6", otherwise 0
std::uint8_t formatRunFlags(std::int64_t bits); // kNodeBold and kNodeItalic of format bits

} // namespace fenn::store
