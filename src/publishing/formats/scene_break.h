#pragma once

#include <string_view>

namespace fenn::publishing {

// Whether a line of text is a scene break as writers set it: one or more of the marks writers put
// alone on a line between scenes ("* * *", "#", "~", "§", "⁂", ...), with spaces, no-break
// spaces or tabs between them and nothing else. Text that is not UTF-8 is not a scene break.
bool isSceneBreakText(std::string_view text);

} // namespace fenn::publishing
