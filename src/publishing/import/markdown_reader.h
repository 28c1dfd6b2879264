#pragma once

#include "publishing/import/manuscript.h"

#include <string_view>

namespace fenn::publishing {

// Reads a Markdown manuscript (CommonMark, parsed by md4c; its bytes decoded as decodedText says).
// "#" to "######" headings are headings of their level; `*`/`_` emphasis is italic, `**`/`__`
// bold; a thematic break (`***`, `* * *`, `---`) and an empty heading ("#" alone) are the scene
// break; a hard line break is a line break, a soft one a space; list items, block quotes and code
// blocks are paragraphs (code keeping its lines). Raw HTML and image descriptions are left out.
// A YAML front matter block at the top is not text; its `title:` is the manuscript's title.
Manuscript readMarkdown(std::string_view bytes);

} // namespace fenn::publishing
