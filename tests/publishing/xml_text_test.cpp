/*
 * Runs xmlEscaped over a table of inputs and compares whole results, covering both the characters
 * it must escape and the bytes it must drop.
 */
#include "publishing/formats/xml_text.h"

#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

TEST(XmlTextTest, EscapesTheFiveCharactersAndLeavesOutWhatXmlForbids)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Bytes are dropped, not replaced, and what follows survives: in "\xC3z" the lead byte goes
    // but "z" stays. The NUL is appended with a count because a literal would end there. The long
    // run puts "<" at byte 19 and the control character at byte 33, so text has to be copied
    // correctly between them.
    const Case cases[] = {
        {"plain text", "Once upon a time", "Once upon a time"},
        {"the five specials", R"(a & b < c > d "e" 'f')",
         "a &amp; b &lt; c &gt; d &quot;e&quot; &apos;f&apos;"},
        {"an entity is escaped again", "&amp;", "&amp;amp;"},
        {"tab, line feed and carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"other C0 controls are left out",
         std::string("a\x01\x08\x0B\x0C\x1F", 6) + std::string(1, '\0') + "b", "ab"},
        {"accented, CJK and non-BMP characters stay", "é 日本 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBD",
         "é 日本 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBD"},
        {"U+FFFE and U+FFFF are left out, U+FFFD stays", "a\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBDz",
         "a\xEF\xBF\xBDz"},
        {"an encoded surrogate is left out", "a\xED\xA0\x80z", "az"},
        {"stray and truncated bytes are left out", "a\x80\xFF\xC3z\xE6\x97", "az"},
        {"long runs with specials at any offset",
         std::string(19, 'a') + "<" + std::string(13, 'b') + "\x01é" + "cccccccc'",
         std::string(19, 'a') + "&lt;" + std::string(13, 'b') + "é" + "cccccccc&apos;"},
        {"overlong encodings are left out", "a\xC0\xAF\xE0\x80\xAFz", "az"},
    };
    // The trace names the failing case, since all share one expectation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xmlEscaped(c.text), c.expected);
    }
}

} // namespace
} // namespace fenn::publishing
