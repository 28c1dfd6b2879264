#pragma once

#include "document/chapter_document.h"
#include "document/chapter_nodes.h"
#include "host/result.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fenn::document {

// The editor's document made from the nodes the reader read. Accepts any key order, ignores
// "version" and unknown keys, and fills missing keys with their defaults. The stored text null,
// any value that is not an object and an object without keys all give a chapter without text
// (one empty paragraph). Fails, with a message naming the cause, on an object without a root,
// a node type outside the six, a node in a place the fixed nesting does not allow, a root without
// children, a heading without "tag", a text leaf without "text", and a tab whose detail is not 2
// or whose mode is not "normal".
[[nodiscard]] Result<ChapterDocument> chapterDocumentOf(const ChapterNodes& nodes);

// Stored text read into the editor's document: readChapterNodes, then chapterDocumentOf; fails
// with the reader's message or chapterDocumentOf's, unchanged.
[[nodiscard]] Result<ChapterDocument> parseChapterDocument(std::string_view storedText);

// The stored object {"root": ...} with every node's keys in the written order.
nlohmann::ordered_json chapterDocumentToJson(const ChapterDocument& document);

// The stored text: compact JSON of `chapterDocumentToJson`.
std::string serializeChapterDocument(const ChapterDocument& document);

} // namespace fenn::document
