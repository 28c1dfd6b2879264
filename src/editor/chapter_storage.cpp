#include "editor/chapter_storage.h"

namespace fenn::editor {

ChapterAddress splitChapterKey(const std::string& key)
{
    ChapterAddress address;
    std::string* parts[] = {&address.seriesSlug, &address.bookSlug, &address.chapterSlug};
    std::size_t start = 0;
    // "a/b/" leaves start equal to the key's size, where substr still gives an empty chapter part.
    for (std::size_t i = 0; i < 3 && start <= key.size(); ++i) {
        // The chapter part takes the rest, so a stray extra "/" stays inside it.
        const std::size_t end = i == 2 ? std::string::npos : key.find('/', start);
        *parts[i] = key.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return address;
}

bool isChapterNotFound(const Error& error)
{
    return error.kind == ErrorKind::NotFound;
}

} // namespace fenn::editor
