#pragma once

#include "document/chapter_nodes.h"
#include "host/result.h"

#include <string_view>

namespace fenn::document {

// The one reader of stored chapter documents: reads the JSON text into its flat nodes without
// building a tree of its own, on simdjson's parser, and on nlohmann's event parser for the texts
// simdjson refuses (both give their values to the same builder). Any member order, white space,
// escape and repeated member (the last one counts) reads as a JSON parser reads it. Fails with
// nlohmann's own message for text that is not JSON, and with "JSON nested deeper than 256 levels"
// for a document nested deeper than any reader of JSON here allows.
[[nodiscard]] Result<ChapterNodes> readChapterNodes(std::string_view stored);

} // namespace fenn::document
