#pragma once

#include <string>
#include <string_view>

namespace fenn::host {

// RFC 4648 standard alphabet with "=" padding to a multiple of four characters.
std::string base64Encode(std::string_view bytes);

} // namespace fenn::host
