#include "json_text.h"

#include <fmt/format.h>

namespace fenn::host {

namespace {

struct TooDeep
{
};

} // namespace

Result<nlohmann::ordered_json> parseJsonText(std::string_view text)
{
    using Json = nlohmann::ordered_json;
    // The parser itself keeps its nesting on the heap; the callback stops it at the first
    // object or list that would open one level too many.
    const Json::parser_callback_t bound = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text, bound);
    } catch (const TooDeep&) {
        return fail(fmt::format("JSON nested deeper than {} levels", kMaxJsonDepth));
    } catch (const Json::exception& error) {
        // Not only parse errors: a number beyond the range of a double throws out_of_range.
        return fail(error.what());
    }
}

} // namespace fenn::host
