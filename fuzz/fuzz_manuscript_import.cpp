// libFuzzer target for the manuscript readers: the input is read as a DOCX, as Markdown and as
// plain text, and split by every chapter rule. Whatever a file holds, the editor must read every
// chapter the import would store. Built by fuzz/build.sh, run by fuzz/run.sh.

#include "document/chapter_document_json.h"
#include "publishing/import/epub_import.h"
#include "publishing/import/manuscript_import.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fenn::publishing;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const ManuscriptFormat format :
         {ManuscriptFormat::Docx, ManuscriptFormat::Markdown, ManuscriptFormat::Text}) {
        const auto manuscript = readManuscript(format, input);
        if (!manuscript)
            continue;
        for (const ChapterRule rule : {ChapterRule::Headings1, ChapterRule::Headings2,
                                       ChapterRule::ChapterLines, ChapterRule::OneChapter}) {
            for (const ManuscriptChapter& chapter : splitManuscript(*manuscript, rule).chapters)
                if (!fenn::document::parseChapterDocument(importedChapterText(chapter.blocks)))
                    __builtin_trap();
        }
    }
    return 0;
}
