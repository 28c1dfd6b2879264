#pragma once

#include "document/chapter_nodes.h"
#include "host/result.h"

#include <string_view>

namespace fenn::document {

// The one reader of stored chapter documents: reads the JSON text as a stream (nlohmann's SAX
// interface) into its flat nodes, without building a JSON tree. Any member order, white space,
// escape and repeated member (the last one counts) reads as a JSON parser reads it. Fails with
// the JSON parser's own message for text that is not JSON, and with "JSON nested deeper than
// 256 levels" for a document nested deeper than any reader of JSON here allows.
[[nodiscard]] Result<ChapterNodes> readChapterNodes(std::string_view stored);

} // namespace fenn::document
