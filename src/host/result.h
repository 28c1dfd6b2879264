#pragma once

#include <expected>
#include <string>

namespace fenn {

// An operation that completes with a value or fails with one message text (UTF-8). Error
// texts are passed on unchanged from the layer that produced them.
template <typename T>
using Result = std::expected<T, std::string>;

using VoidResult = std::expected<void, std::string>;

inline std::unexpected<std::string> fail(std::string message)
{
    return std::unexpected<std::string>(std::move(message));
}

} // namespace fenn
