/*
 * Decides whether a line holds nothing but ornament marks and blanks, by decoding it one code
 * point at a time and giving up at the first that is neither.
 */
#include "publishing/formats/scene_break.h"

#include "host/utf8.h"

#include <algorithm>
#include <iterator>

namespace fenn::publishing {
namespace {

// Marks writers set alone on a line between scenes.
bool isSceneBreakMark(char32_t c)
{
    constexpr char32_t marks[] = {U'*', U'#', U'~', U'§', U'⁂', U'•', U'·', U'◆', U'◇',
                                  U'❦', U'❧', U'☙', U'✻', U'✽', U'✱', U'⁕', U'※', U'°',
                                  U'○', U'●', U'◦', U'★', U'☆', U'♦', U'⸻'};
    return std::ranges::find(marks, c) != std::end(marks);
}

} // namespace

bool isSceneBreakText(std::string_view text)
{
    // Blanks alone are not enough: "* * *" sets this, while an empty text or one of spaces leaves
    // it false.
    bool marked = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto decoded = host::decodeUtf8At(text, at);
        if (!decoded)
            return false;
        const char32_t c = decoded->first;
        at += decoded->second;
        if (isSceneBreakMark(c))
            marked = true;
        else if (c != U' ' && c != U'\u00A0' && c != U'\t')
            return false;
    }
    return marked;
}

} // namespace fenn::publishing
