#include "utf8.h"

#include <cstdint>
#include <fmt/format.h>

namespace fenn::host {

namespace {

int sequenceWidth(std::uint8_t first)
{
    if (first >= 0xC2 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xF0 && first <= 0xF4)
        return 4;
    return 0;
}

bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Whether the second byte is allowed after `first`: excludes overlong forms, surrogates and
// code points above U+10FFFF.
bool secondByteAllowed(std::uint8_t first, std::uint8_t second)
{
    switch (first) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return isContinuation(second);
    }
}

} // namespace

std::optional<std::string> utf8Error(std::string_view bytes)
{
    const std::size_t size = bytes.size();
    std::size_t index = 0;
    while (index < size) {
        const auto first = static_cast<std::uint8_t>(bytes[index]);
        if (first < 0x80) {
            ++index;
            continue;
        }
        const std::size_t start = index;
        const auto invalid = [start](int length) {
            return fmt::format("invalid utf-8 sequence of {} bytes from index {}", length, start);
        };
        const auto incomplete = [start] {
            return fmt::format("incomplete utf-8 byte sequence from index {}", start);
        };
        const int width = sequenceWidth(first);
        if (width == 0)
            return invalid(1);
        for (int i = 1; i < width; ++i) {
            if (start + i >= size)
                return incomplete();
            const auto byte = static_cast<std::uint8_t>(bytes[start + i]);
            const bool ok = i == 1 ? secondByteAllowed(first, byte) : isContinuation(byte);
            if (!ok)
                return invalid(i);
        }
        index = start + width;
    }
    return std::nullopt;
}

} // namespace fenn::host
