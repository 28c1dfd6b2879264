#pragma once

#include "editor/document/chapter_document.h"
#include "host/result.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fenn::editor {

// Reading accepts any key order, ignores "version" and unknown keys, and fills missing keys with
// their defaults. The stored text null, any value that is not an object and an object without
// keys all read as a chapter without text (one empty paragraph). Fails, with a message naming
// the cause, on text that is not JSON, a node type outside the six, a node in a place the fixed
// nesting does not allow, a root without children, a heading without "tag", a text leaf without
// "text", and a tab whose detail is not 2 or whose mode is not "normal".
[[nodiscard]] Result<ChapterDocument> parseChapterDocument(std::string_view storedText);
[[nodiscard]] Result<ChapterDocument> chapterDocumentFromJson(const nlohmann::ordered_json& stored);

// The stored object {"root": ...} with every node's keys in the written order.
nlohmann::ordered_json chapterDocumentToJson(const ChapterDocument& document);

// The stored text: compact JSON of `chapterDocumentToJson`.
std::string serializeChapterDocument(const ChapterDocument& document);

} // namespace fenn::editor
