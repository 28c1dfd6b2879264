#pragma once

#include "result.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace fenn::host {

// The deepest nesting of objects and lists that JSON read from a file or the clipboard may
// have. Copying, comparing and writing a JSON value recurse once per level, so a value read
// without this bound could exhaust the stack long after it was read.
inline constexpr int kMaxJsonDepth = 256;

// Parses JSON text, members in the order written. Fails with the parser's own message for text
// that is not JSON, and with "JSON nested deeper than 256 levels" before a deeper value is built.
[[nodiscard]] Result<nlohmann::ordered_json> parseJsonText(std::string_view text);

} // namespace fenn::host
