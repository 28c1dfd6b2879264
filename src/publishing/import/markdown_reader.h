#pragma once

#include "publishing/import/manuscript.h"

#include <string_view>

namespace fenn::publishing {

// Reads a Markdown manuscript (CommonMark, parsed by md4c; its bytes decoded as decodedText says).
// "#" to "######" headings are headings of their level; `*`/`_` emphasis is italic, `**`/`__`
// bold; a thematic break (`***`, `* * *`, `---`) and an empty heading ("#" alone) are the scene
// break; a hard line break is a line break, a soft one a space; list items, block quotes and code
// blocks are paragraphs (code keeping its lines), a list item starting with its number and
// delimiter ("3.", "2)") or a bullet "•" and a tab, as DOCX lists are read. Raw HTML blocks keep
// their text, read as HTML with the tags dropped (an inline `<br>` is a line break); entity
// references are their characters everywhere, autolinks included. Image descriptions are left
// out.
// A YAML front matter block at the top is not text; its `title:` is the manuscript's title.
Manuscript readMarkdown(std::string_view bytes);

} // namespace fenn::publishing
