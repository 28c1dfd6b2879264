#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fenn::host {

// Checks that bytes are valid UTF-8. Returns nothing when they are, otherwise the decoder's
// message: "invalid utf-8 sequence of N bytes from index I" when a sequence is malformed, or
// "incomplete utf-8 byte sequence from index I" when the input ends inside a sequence.
std::optional<std::string> utf8Error(std::string_view bytes);

} // namespace fenn::host
