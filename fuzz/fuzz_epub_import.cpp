// libFuzzer target for the reading side of the EPUB import: the input is taken both as a whole
// EPUB and as one chapter document. Whatever a book holds, the editor must read every chapter the
// import would store. Built by fuzz/build.sh, run by fuzz/run.sh.

#include "document/chapter_document_json.h"
#include "publishing/import/epub_import.h"
#include "publishing/import/epub_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (auto content = fenn::publishing::readEpub(input)) {
        for (auto& chapter : content->chapters) {
            const std::string stored =
                fenn::publishing::importedChapterText(std::move(chapter.blocks));
            if (!fenn::document::parseChapterDocument(stored))
                __builtin_trap();
        }
    }
    static_cast<void>(fenn::publishing::parseEpubChapter(input));
    return 0;
}
