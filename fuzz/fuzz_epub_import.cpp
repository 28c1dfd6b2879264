// libFuzzer target for the reading side of the EPUB import: the input is taken both as a whole
// EPUB and as one chapter document. Built by fuzz/build.sh, run by fuzz/run.sh.

#include "publishing/epub_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto content = fenn::publishing::readEpub(input)) {
        std::size_t paragraphs = 0;
        for (const auto& chapter : content->chapters)
            paragraphs += chapter.paragraphs.size();
        static_cast<void>(paragraphs);
    }
    static_cast<void>(fenn::publishing::parseEpubChapter(input));
    return 0;
}
