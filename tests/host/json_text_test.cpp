#include "host/json_text.h"

#include <gtest/gtest.h>

namespace fenn::host {
namespace {

std::string nested(int depth, char open, char close)
{
    return std::string(std::size_t(depth), open) + std::string(std::size_t(depth), close);
}

// JSON from files and the clipboard is read up to 256 levels deep; anything deeper fails before
// it is built, so no later copy, comparison or dump of it can exhaust the stack.
TEST(JsonTextTest, NestingIsBoundedBeforeAnythingIsBuilt)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool readable;
    };
    const Case cases[] = {
        {"256 lists", nested(256, '[', ']'), true},
        {"257 lists", nested(257, '[', ']'), false},
        {"30,000 lists", nested(30000, '[', ']'), false},
        {"objects inside a member", R"({"a":)" + nested(300, '[', ']') + "}", false},
        {"deep objects",
         [] {
             std::string text;
             for (int i = 0; i < 30000; ++i)
                 text += R"({"a":)";
             return text + "1" + std::string(30000, '}');
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = parseJsonText(c.text);
        EXPECT_EQ(read.has_value(), c.readable);
        if (read) {
            EXPECT_EQ(read->dump(), c.text) << "what is read can be written back";
        } else {
            EXPECT_EQ(read.error().message, "JSON nested deeper than 256 levels");
        }
    }
}

TEST(JsonTextTest, KeepsMemberOrderAndPassesTheParsersMessagesOn)
{
    EXPECT_EQ(parseJsonText(R"({"b":1,"a":[true,null]})")->dump(), R"({"b":1,"a":[true,null]})");
    EXPECT_EQ(
        parseJsonText("{not json").error().message.rfind("[json.exception.parse_error.101]", 0),
        0u);
    EXPECT_EQ(parseJsonText("1e999").error().message.rfind("[json.exception.out_of_range.406]", 0),
              0u);
}

} // namespace
} // namespace fenn::host
