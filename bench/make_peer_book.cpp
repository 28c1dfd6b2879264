// Writes the side-by-side benchmark's book into OUTDIR: book.fenn (a workspace whose one book
// holds 1,000 chapters (or CHAPTERS) of about 1,000 words each, stored through the store as the
// app stores them), book.md (the same text as Markdown, one heading per chapter) and text/ (the
// chapters as plain-text files, the floor for the archive and for search).
//   fenn_make_peer_book OUTDIR [CHAPTERS] The prose is deterministic: sentences drawn from
// the words of a public-domain passage by a fixed generator, so every run times the same book.
#include "document/chapter_document_json.h"
#include "host/database.h"
#include "store/book_import.h"
#include "store/workspace_file.h"

#include <QDir>
#include <QString>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Jane Austen, "Pride and Prejudice" (1813), the opening paragraphs; public domain.
constexpr const char* kSource =
    "It is a truth universally acknowledged, that a single man in possession of a good fortune, "
    "must be in want of a wife. However little known the feelings or views of such a man may be "
    "on his first entering a neighbourhood, this truth is so well fixed in the minds of the "
    "surrounding families, that he is considered the rightful property of some one or other of "
    "their daughters. My dear Mr. Bennet, said his lady to him one day, have you heard that "
    "Netherfield Park is let at last? Mr. Bennet replied that he had not. But it is, returned "
    "she; for Mrs. Long has just been here, and she told me all about it. Mr. Bennet made no "
    "answer. Do you not want to know who has taken it? cried his wife impatiently. You want to "
    "tell me, and I have no objection to hearing it. This was invitation enough.";

constexpr int kWordsPerChapter = 1000;

class Prose
{
public:
    Prose()
    {
        std::istringstream words(kSource);
        for (std::string word; words >> word;) {
            while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back())))
                word.pop_back();
            m_words.push_back(word);
        }
    }

    // About `words` words in paragraphs of four to eight sentences.
    std::vector<std::string> paragraphs(int words)
    {
        std::vector<std::string> result;
        while (words > 0) {
            std::string paragraph;
            for (int sentence = 4 + static_cast<int>(next() % 5); sentence > 0 && words > 0;
                 --sentence) {
                const int length = 6 + static_cast<int>(next() % 15);
                for (int i = 0; i < length; ++i) {
                    std::string word = m_words[next() % m_words.size()];
                    if (i == 0)
                        word[0] =
                            static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
                    paragraph += (paragraph.empty() ? "" : " ") + word;
                }
                paragraph += next() % 7 == 0 ? "?" : ".";
                words -= length;
            }
            result.push_back(paragraph);
        }
        return result;
    }

private:
    std::uint64_t next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return m_state >> 33;
    }

    std::vector<std::string> m_words;
    std::uint64_t m_state = 20261215;
};

int failWith(const std::string& what)
{
    std::fprintf(stderr, "make_peer_book: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace fenn;
    if (argc != 2 && argc != 3)
        return failWith("usage: fenn_make_peer_book OUTDIR [CHAPTERS]");
    const std::string out = argv[1];
    const int chapters = argc == 3 ? std::atoi(argv[2]) : 1000;
    if (chapters < 1)
        return failWith("CHAPTERS must be a positive number");
    const std::string textDir = out + "/text/series-1/book-1";
    if (!QDir().mkpath(QString::fromStdString(textDir)))
        return failWith("cannot create " + textDir);
    host::Database database;
    store::Store store(database);
    auto tree = store::createWorkspace(store, out + "/book.fenn", "Peer Bench");
    if (!tree)
        return failWith(tree.error().message);
    // Only the generator skips the syncs; the timed programs use the file as the app left it.
    if (auto fast = store::storeRun(store, "PRAGMA synchronous = OFF"); !fast)
        return failWith(fast.error().message);
    // The chapters go in as an import adds a book's (in one transaction, in linear time), in
    // place of the new workspace's first chapter.
    auto book = store::storeQuery(store, "SELECT id FROM books WHERE slug = 'book-1'");
    if (!book || book->empty())
        return failWith(book ? "no book-1" : book.error().message);
    const std::int64_t bookId = book->front().front().get<std::int64_t>();
    for (const char* sql : {"BEGIN", "DELETE FROM chapters"})
        if (auto done = store::storeRun(store, sql); !done)
            return failWith(done.error().message);
    store::ChapterInserter inserter(store, bookId);
    Prose prose;
    std::ofstream markdown(out + "/book.md");
    markdown << "---\ntitle: Book 1\nauthor: Unknown\nlang: en\n---\n\n";
    for (int number = 1; number <= chapters; ++number) {
        const std::string name = fmt::format("Chapter {}", number);
        const std::vector<std::string> paragraphs = prose.paragraphs(kWordsPerChapter);
        document::ChapterDocument document;
        std::ofstream plain(textDir + "/chapter-" + std::to_string(number) + ".txt");
        markdown << "# " << name << "\n\n";
        for (const std::string& text : paragraphs) {
            document::Block block;
            document::TextLeaf leaf;
            leaf.text = text;
            block.children.emplace_back(std::move(leaf));
            document.blocks.push_back(std::move(block));
            markdown << text << "\n\n";
            plain << text << "\n";
        }
        if (auto added = inserter.add(name, document::serializeChapterDocument(document)); !added)
            return failWith(added.error().message);
    }
    if (auto committed = store::storeRun(store, "COMMIT"); !committed)
        return failWith(committed.error().message);
    return markdown.good() ? 0 : failWith("cannot write book.md");
}
