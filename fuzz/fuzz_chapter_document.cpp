// Reading a stored chapter document, which may come from someone else's workspace file: any
// bytes either fail with an error or give a document that writes back to text reading as the
// same document.
#include "document/chapter_document_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    const auto document = fenn::document::parseChapterDocument(stored);
    if (!document)
        return 0;
    const std::string written = fenn::document::serializeChapterDocument(*document);
    const auto reread = fenn::document::parseChapterDocument(written);
    if (!reread || fenn::document::serializeChapterDocument(*reread) != written)
        std::abort();
    return 0;
}
