/*
 * Escapes text for XML in one pass, copying runs of acceptable bytes in bulk. A 256-entry table
 * sorts each byte into plain, entity, dropped or multi-byte, and two indexes mark the pending run:
 * `plainFrom` where it starts, `i` how far it has been accepted. Nothing is appended until a byte
 * needs replacing or dropping, or the text ends. Eight-byte words are tested first, and the table
 * and the UTF-8 check decide where that test fails.
 */
#include "publishing/formats/xml_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace fenn::publishing {
namespace {

enum ByteClass : std::uint8_t { kPlain, kEntity, kDropped, kMultiByte };

constexpr std::array<ByteClass, 256> makeByteClasses()
{
    // Value-initialised entries are `kPlain`, so only the exceptions are filled in. The three
    // permitted controls must be reset after the loop that drops everything below 0x20.
    std::array<ByteClass, 256> classes{};
    for (int byte = 0; byte < 0x20; ++byte)
        classes[byte] = kDropped;
    classes['\t'] = classes['\n'] = classes['\r'] = kPlain;
    for (unsigned char special : {'&', '<', '>', '"', '\''})
        classes[special] = kEntity;
    for (int byte = 0x80; byte < 0x100; ++byte)
        classes[byte] = kMultiByte;
    return classes;
}

constexpr std::array<ByteClass, 256> kByteClasses = makeByteClasses();

// Call it only for bytes the table marks `kEntity`: the default branch answers for the apostrophe,
// so a new special needs its own case here and a test in `isPlainWord`.
std::string_view entityOf(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return "&apos;";
    }
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t hasZeroByte(std::uint64_t word)
{
    // A zero byte borrows and sets its high bit, while `~word` rules out bytes whose high bit was
    // set already. A borrow can mark a higher byte wrongly, but only above a real zero, so the
    // result is good for a yes or no, not for a position.
    return (word - kOnes) & ~word & kHighBits;
}

std::uint64_t hasByte(std::uint64_t word, unsigned char byte)
{
    return hasZeroByte(word ^ (kOnes * byte));
}

// Whether eight bytes are all printable ASCII other than the five specials, so that they can be
// copied as they are. Prose is nearly all such bytes, so it is checked a word at a time.
bool isPlainWord(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    // The same trick with 0x20: a tab gives 0x09 - 0x20 = 0xE9, high bit set, while "A" gives
    // 0x21.
    const std::uint64_t belowSpace = (word - kOnes * 0x20) & ~word & kHighBits;
    return ((word & kHighBits) | belowSpace | hasByte(word, '&') | hasByte(word, '<') |
            hasByte(word, '>') | hasByte(word, '"') | hasByte(word, '\'')) == 0;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of a character XML allows that starts at `at`,
// or 0 when the bytes there are no such sequence.
std::size_t allowedSequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    // 0xC0 and 0xC1 could only begin overlong forms, so two-byte leads start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && isContinuation(byte(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(byte(1)) || !isContinuation(byte(2)))
            return 0;
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))
            return 0; // overlong, or a surrogate
        if (lead == 0xEF && byte(1) == 0xBF && (byte(2) == 0xBE || byte(2) == 0xBF))
            return 0; // U+FFFE, U+FFFF
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(byte(1)) || !isContinuation(byte(2)) ||
            !isContinuation(byte(3)))
            return 0;
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
            return 0; // overlong, or above U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

void appendXmlEscaped(std::string& out, std::string_view text)
{
    std::size_t plainFrom = 0;
    std::size_t i = 0;
    const auto flushPlain = [&] { out.append(text.data() + plainFrom, i - plainFrom); };
    while (i < text.size()) {
        while (i + 8 <= text.size() && isPlainWord(text.data() + i))
            i += 8;
        if (i == text.size())
            break;
        const ByteClass kind = kByteClasses[static_cast<unsigned char>(text[i])];
        if (kind == kPlain) {
            ++i;
            continue;
        }
        if (kind == kMultiByte) {
            if (const std::size_t length = allowedSequenceLength(text, i)) {
                i += length;
                continue;
            }
        }
        // Reached for entities, dropped controls and ill-formed multi-byte input; the run before
        // this byte must go out first to keep the order.
        flushPlain();
        if (kind == kEntity)
            out += entityOf(text[i]);
        // Only one byte is skipped, so a valid character right after a broken lead byte is still
        // found.
        plainFrom = ++i;
    }
    flushPlain();
}

std::string xmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    appendXmlEscaped(out, text);
    return out;
}

} // namespace fenn::publishing
