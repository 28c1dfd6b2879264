#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace fenn::host {

// The one UTF-8 decoder of the program: well-formed sequences only (no overlong forms, no
// surrogates, nothing above U+10FFFF).

// Checks that bytes are valid UTF-8. Returns nothing when they are, otherwise the decoder's
// message: "invalid utf-8 sequence of N bytes from index I" when a sequence is malformed, or
// "incomplete utf-8 byte sequence from index I" when the input ends inside a sequence.
std::optional<std::string> utf8Error(std::string_view bytes);

// `bytes` as valid UTF-8: each malformed sequence (as far as utf8Error would count it) becomes
// one U+FFFD.
std::string validUtf8(std::string_view bytes);

// The code point of the well-formed sequence starting at `at` and its length in bytes; nothing
// when none starts there.
std::optional<std::pair<char32_t, std::size_t>> decodeUtf8At(std::string_view bytes,
                                                             std::size_t at);

} // namespace fenn::host
