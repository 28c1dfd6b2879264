#pragma once

#include <QStringDecoder>
#include <string>
#include <string_view>

namespace fenn::publishing {

// A text file's bytes as UTF-8: after a UTF-8 byte order mark as UTF-8; after a UTF-32 or UTF-16
// one (either byte order) as that; without one, as UTF-32 or UTF-16 where the NULs fall as they
// do in those encodings (every unit's high bytes zero; every other byte zero in text of Latin
// letters); otherwise as UTF-8 when they are valid UTF-8, else as Windows-1252, the encoding of
// text saved on Windows in Western languages (which gives every byte a character). The byte
// order mark is not kept.
std::string decodedText(std::string_view bytes);

// Whether decoded text (UTF-8) reads as text: control characters other than tabs, line and page
// ends (NULs among them) and replaced bytes are at most a small share of its characters, as a
// stray one in a real file is and the bytes of an image or a program are not.
bool looksLikeText(std::string_view text);

// The bytes decoded with `decoder` (one of Qt's decoders, named or built in) into UTF-8.
std::string decodedWith(QStringDecoder decoder, std::string_view bytes);

} // namespace fenn::publishing
