#pragma once

#include "publishing/import/manuscript.h"

#include <string_view>

namespace fenn::publishing {

// Reads a plain-text manuscript (its bytes decoded as decodedText says). Paragraphs are separated
// by blank lines, their lines joined with a space, or, in a file without blank lines, each line
// is a paragraph. A chapter line (chapter_lines.h) is always a paragraph of its own, a line of
// "#" a divider; a line of only a scene-break mark is the scene break. Tabs inside a line are
// kept; white space at either end of a line is not.
Manuscript readPlainText(std::string_view bytes);

} // namespace fenn::publishing
