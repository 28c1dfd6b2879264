#include "host/base64.h"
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

TEST(Base64Test, StandardAlphabetWithPadding)
{
    EXPECT_EQ(base64Encode(""), "");
    EXPECT_EQ(base64Encode("f"), "Zg==");
    EXPECT_EQ(base64Encode("fo"), "Zm8=");
    EXPECT_EQ(base64Encode("foo"), "Zm9v");
    EXPECT_EQ(base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(base64Encode(std::string("\xfb\xff\xbf", 3)), "+/+/");
}

} // namespace
} // namespace fenn::host
