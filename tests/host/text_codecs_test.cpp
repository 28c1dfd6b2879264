/*
 * Checks UTF-8 handling on hand-written byte strings: the message that describes the first
 * malformed sequence, the repair that puts U+FFFD in place of bad bytes, and the decoding of a
 * single character at a byte offset.
 */
#include "host/utf8.h"

#include <gtest/gtest.h>

namespace fenn::host {
namespace {

TEST(Utf8ErrorTest, MatchesTheDecoderMessages)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::optional<std::string> error;
    };
    // The byte count covers the part that was still valid: in x F0 9F 98 ( three bytes fit before
    // the bracket breaks the sequence, hence 3 bytes from index 1. Input that merely ends too soon
    // is called incomplete instead.
    const Case cases[] = {
        {"ascii", "plain", std::nullopt},
        {"multibyte", "Grüße ✓ 𝄞", std::nullopt},
        {"lone continuation", "a\x80", "invalid utf-8 sequence of 1 bytes from index 1"},
        {"overlong two-byte lead", "\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"bad second byte", "ab\xE2(", "invalid utf-8 sequence of 1 bytes from index 2"},
        {"bad third byte", "\xE2\x82(", "invalid utf-8 sequence of 2 bytes from index 0"},
        {"surrogate", "\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"bad fourth byte", "x\xF0\x9F\x98(", "invalid utf-8 sequence of 3 bytes from index 1"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"truncated", "ok\xE2\x82", "incomplete utf-8 byte sequence from index 2"},
        {"truncated at lead", "\xF0", "incomplete utf-8 byte sequence from index 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8Error(c.bytes), c.error);
    }
}

TEST(ValidUtf8Test, EachMalformedSequenceBecomesOneReplacementCharacter)
{
    EXPECT_EQ(validUtf8("Grüße ✓"), "Grüße ✓");
    // The literal is split because a hex escape would otherwise take the b as another digit.
    EXPECT_EQ(validUtf8("a\x80" "b"), "a\uFFFDb");
    EXPECT_EQ(validUtf8("ab\xE2\x82(c"), "ab\uFFFD(c") << "a cut sequence counts once";
    // A0 may not follow ED, so each of the three bytes is malformed by itself.
    EXPECT_EQ(validUtf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD") << "surrogates are not UTF-8";
    EXPECT_EQ(validUtf8("end\xF0\x9F"), "end\uFFFD");
    // The second value is the length in bytes.
    EXPECT_EQ(decodeUtf8At("x𝄞", 1), (std::pair<char32_t, std::size_t>{U'𝄞', 4}));
    EXPECT_EQ(decodeUtf8At("\xC0\xAF", 0), std::nullopt);
}

} // namespace
} // namespace fenn::host
