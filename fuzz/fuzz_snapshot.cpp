// Reading a stored snapshot as the history does: listing it (its word count), restoring it (the
// parsed text is written back as the chapter's) and showing it (the editor's reading). Any bytes
// either fail with an error or read back the same after they are written.
#include "document/chapter_document_json.h"
#include "document/chapter_words.h"
#include "store/chapter_content.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fenn;
    const std::string text(reinterpret_cast<const char*>(data), size);
    static_cast<void>(document::countStoredChapterWords(text));
    const store::SqlValue stored(text);
    const auto content = store::parseChapterContent(stored);
    if (!content)
        return 0;
    const std::string restored = content->dump();
    const auto again = store::parseChapterContent(store::SqlValue(restored));
    if (!again || again->dump() != restored)
        std::abort();
    static_cast<void>(document::parseChapterDocument(restored));
    return 0;
}
