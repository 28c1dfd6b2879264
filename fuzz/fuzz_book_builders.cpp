// Reading and building DOCX and EPUB from any stored chapter content: the builders either fail
// with an error or return a package; neither may crash on what another person's workspace
// holds. Where the direct reader of stored text takes the text, it must read exactly what
// parsing the text gives.
#include "publishing/docx_writer.h"
#include "publishing/epub_writer.h"
#include "store/chapter_nodes_scan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fenn;
    const std::string stored(reinterpret_cast<const char*>(data), size);
    std::string json = stored;
    store::ChapterNodes scanned;
    if (store::scanChapterNodes(json, scanned)) {
        const auto parsed = store::ChapterContent::parse(stored, nullptr, false);
        if (parsed.is_discarded() || store::chapterNodesOf(parsed) != scanned)
            std::abort();
    } else if (json != stored) {
        std::abort(); // the parser must be given the text as it was
    }
    auto content = store::readChapterNodes(host::SqlValue(stored));
    if (!content)
        return 0;
    const std::vector<store::BookChapterRecord> chapters{
        {"Chapter <1> & \"one\"", "chapter-1", std::move(*content)}, {"Empty", "chapter-2", {}}};
    const publishing::ExportMetadata metadata = publishing::withWriterFallbacks({});
    const publishing::ExportTime time{};
    (void)publishing::buildManuscriptDocx("Book", metadata, chapters, time);
    (void)publishing::buildEpub(publishing::EpubBook{"Book", metadata, chapters, "urn:uuid:fuzz"},
                                time);
    return 0;
}
