// Reading and building DOCX and EPUB from any stored chapter content: the reader either fails
// with the parser's message or gives nodes, and the builders either fail with an error or return
// a package; neither may crash on what another person's workspace holds. What the reader reads
// as a document, the editor's writer writes to text that reads and writes back unchanged.
#include "document/chapter_document_json.h"
#include "document/chapter_reader.h"
#include "publishing/export/docx_writer.h"
#include "publishing/export/epub_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fenn;
    const std::string stored(reinterpret_cast<const char*>(data), size);
    auto content = document::readChapterNodes(stored);
    if (!content)
        return 0;
    if (const auto read = document::chapterDocumentOf(*content)) {
        const std::string written = document::serializeChapterDocument(*read);
        const auto again = document::parseChapterDocument(written);
        if (!again || document::serializeChapterDocument(*again) != written)
            std::abort();
    }
    const std::vector<publishing::BookChapter> chapters{
        {"Chapter <1> & \"one\"", std::move(*content)}, {"Empty", {}}};
    const publishing::ExportMetadata metadata = publishing::withWriterFallbacks({});
    const publishing::ExportTime time{};
    (void)publishing::buildManuscriptDocx("Book", metadata, chapters, time);
    (void)publishing::buildEpub(publishing::EpubBook{"Book", metadata, chapters, "urn:uuid:fuzz"},
                                time);
    return 0;
}
