#pragma once

#include <QStringDecoder>
#include <string>
#include <string_view>

namespace fenn::publishing {

// A text file's bytes as UTF-8: after a UTF-8 byte order mark as UTF-8; after a UTF-16 one
// (either byte order) as UTF-16; otherwise as UTF-8 when they are valid UTF-8, else as
// Windows-1252, the encoding of text saved on Windows in Western languages (which gives every
// byte a character, so nothing is refused). The byte order mark is not kept.
std::string decodedText(std::string_view bytes);

// The bytes decoded with `decoder` (one of Qt's decoders, named or built in) into UTF-8.
std::string decodedWith(QStringDecoder decoder, std::string_view bytes);

} // namespace fenn::publishing
