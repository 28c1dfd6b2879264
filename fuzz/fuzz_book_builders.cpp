// Building DOCX and EPUB from any stored chapter content: the builders either fail with an error
// or return a package; neither may crash on what another person's workspace holds.
#include "publishing/docx_writer.h"
#include "publishing/epub_writer.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fenn;
    auto content = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (content.is_discarded())
        return 0;
    const std::vector<store::ChapterRecord> chapters{
        {"Chapter <1> & \"one\"", "chapter-1", content}, {"Empty", "chapter-2", nullptr}};
    const publishing::ExportMetadata metadata = publishing::withWriterFallbacks({});
    const publishing::ExportTime time{};
    (void)publishing::buildManuscriptDocx("Book", metadata, chapters, time);
    (void)publishing::buildEpub(publishing::EpubBook{"Book", metadata, chapters, "urn:uuid:fuzz"},
                                time);
    return 0;
}
