#include "utf8.h"

#include <cstdint>
#include <cstring>
#include <fmt/format.h>

namespace fenn::host {

namespace {

// The length a lead byte promises, or 0 when it cannot start a sequence: a continuation byte (0x80
// to 0xBF), 0xC0 and 0xC1, which could only begin overlong forms, and anything above 0xF4.
int sequenceWidth(std::uint8_t first)
{
    if (first < 0x80)
        return 1;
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

// What starts at `at`: a well-formed sequence of `length` bytes, or a malformed one whose first
// `length` bytes are to be skipped, or one the input ends inside of.
struct Sequence
{
    enum { Valid, Invalid, Incomplete } kind;
    std::size_t length;
};

// `at` must lie inside `bytes`, as the first byte is read without a check. The length returned is
// at least 1, so a loop that adds it moves forward.
Sequence sequenceAt(std::string_view bytes, std::size_t at)
{
    const auto first = static_cast<std::uint8_t>(bytes[at]);
    const int width = sequenceWidth(first);
    if (width == 0)
        return {Sequence::Invalid, 1};
    for (int i = 1; i < width; ++i) {
        if (at + i >= bytes.size())
            return {Sequence::Incomplete, bytes.size() - at};
        const auto byte = static_cast<std::uint8_t>(bytes[at + i]);
        // The faulty byte is not counted, since it may start a sequence of its own: E2 82 41 gives
        // Invalid with length 2, and 41 is then read as a letter.
        if (!(i == 1 ? secondByteAllowed(first, byte) : isContinuation(byte)))
            return {Sequence::Invalid, static_cast<std::size_t>(i)};
    }
    return {Sequence::Valid, static_cast<std::size_t>(width)};
}

// The end of the run of ASCII bytes from `at`, eight at a time: a workspace's text is mostly
// ASCII (its JSON throughout), and the check of every chapter read took a seventh of a search.
std::size_t asciiRunEnd(std::string_view bytes, std::size_t at)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    while (at + 8 <= bytes.size()) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if (word & kHighBits)
            break;
        at += 8;
    }
    while (at < bytes.size() && static_cast<std::uint8_t>(bytes[at]) < 0x80)
        ++at;
    return at;
}

} // namespace

std::optional<std::string> utf8Error(std::string_view bytes)
{
    for (std::size_t index = asciiRunEnd(bytes, 0); index < bytes.size();
         index = asciiRunEnd(bytes, index)) {
        const Sequence sequence = sequenceAt(bytes, index);
        if (sequence.kind == Sequence::Invalid)
            return fmt::format("invalid utf-8 sequence of {} bytes from index {}", sequence.length,
                               index);
        if (sequence.kind == Sequence::Incomplete)
            return fmt::format("incomplete utf-8 byte sequence from index {}", index);
        index += sequence.length;
    }
    return std::nullopt;
}

std::string validUtf8(std::string_view bytes)
{
    // Most text is valid: copy nothing until the first fault.
    std::size_t index = asciiRunEnd(bytes, 0);
    while (index < bytes.size()) {
        const Sequence sequence = sequenceAt(bytes, index);
        if (sequence.kind != Sequence::Valid)
            break;
        index = asciiRunEnd(bytes, index + sequence.length);
    }
    std::string valid(bytes.substr(0, index));
    while (index < bytes.size()) {
        const Sequence sequence = sequenceAt(bytes, index);
        if (sequence.kind == Sequence::Valid)
            valid.append(bytes.substr(index, sequence.length));
        else
            valid += "\xEF\xBF\xBD";
        index += sequence.length;
    }
    return valid;
}

std::optional<std::pair<char32_t, std::size_t>> decodeUtf8At(std::string_view bytes,
                                                             std::size_t at)
{
    const Sequence sequence = sequenceAt(bytes, at);
    if (sequence.kind != Sequence::Valid)
        return std::nullopt;
    const auto first = static_cast<std::uint8_t>(bytes[at]);
    static constexpr std::uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // The mask leaves the payload bits of the lead byte, and each later byte adds six more: E2 82
    // AC goes 0x2, 0x82, 0x20AC.
    char32_t value = first & kLeadMask[sequence.length];
    for (std::size_t i = 1; i < sequence.length; ++i)
        value = (value << 6) | (static_cast<std::uint8_t>(bytes[at + i]) & 0x3F);
    return std::pair{value, sequence.length};
}

} // namespace fenn::host
