// Book writers on a long novel: 1,000 chapters, 1,000,000 words of prose in paragraphs of 50 to
// 150 words with bold and italic runs and scene breaks, all built in memory.
// DOCX: the whole package build against deflating its own main document part once at the same
// level (the floor every DOCX writer pays). EPUB and archive: output throughput, with the time of
// copying the EPUB's bytes once for scale: into a new buffer, as every writer's output lands in
// memory it has just been given (where page faults are slow, this bounds any writer's rate).

#include "publishing/docx_document.h"
#include "publishing/docx_writer.h"
#include "publishing/epub_writer.h"
#include "publishing/workspace_archive.h"
#include "store/chapter_nodes.h"
#include "timing.h"

#include <benchmark/benchmark.h>
#include <map>
#include <random>
#include <sstream>
#include <zlib.h>

namespace {

using namespace fenn;
using Node = nlohmann::ordered_json;
constexpr int kRuns = 5;
constexpr int kChapters = 1000;
constexpr int kWordsPerChapter = 1000;

constexpr const char* kProse =
    "The harbour lay quiet under a low grey sky and the boats rocked against their ropes while the "
    "gulls argued over what the night had left on the stones. Mara walked the length of the quay "
    "twice before she let herself look at the water, because looking meant remembering, and she "
    "had "
    "promised the old keeper that she would not spend another winter remembering. Somewhere behind "
    "the warehouses a bell began to ring, slow and uneven, as if whoever pulled the rope was "
    "thinking "
    "about something else entirely. She counted the strokes without meaning to, lost the count at "
    "nine, and started again from the beginning, the way her mother had taught her to count waves.";

// Splits at white space only, so punctuation stays on its word, as in "stones.", and the chapters
// read like prose.
std::vector<std::string> proseWords()
{
    std::vector<std::string> words;
    std::istringstream in(kProse);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Takes the text by value so that chapterContent can move each finished run into the node without
// copying it.
Node leaf(std::string text, int format)
{
    return Node{{"detail", 0}, {"format", format},        {"mode", "normal"},
                {"style", ""}, {"text", std::move(text)}, {"type", "text"},
                {"version", 1}};
}

// The alignment is empty for prose and "center" for a scene break. The nullptr becomes a JSON
// null.
Node block(Node children, const char* alignment)
{
    return Node{{"children", std::move(children)},
                {"direction", nullptr},
                {"format", alignment},
                {"indent", 0},
                {"type", "paragraph"},
                {"version", 1},
                {"textFormat", 0},
                {"textStyle", ""}};
}

// One chapter of `kWordsPerChapter` words: paragraphs of 50 to 150 words, where about one word
// run in twelve is bold, italic or both, and a scene break after every fourth paragraph.
store::ChapterContent chapterContent(std::mt19937& random, const std::vector<std::string>& words,
                                     std::size_t& next)
{
    std::uniform_int_distribution<int> paragraphLength(50, 150);
    std::uniform_int_distribution<int> runLength(3, 12);
    std::uniform_int_distribution<int> formatChoice(0, 11);
    Node blocks = Node::array();
    int written = 0;
    // `written` counts prose words only, so scene breaks come on top of the chapter's thousand.
    // Counting paragraphs from 1 puts the first break after the fourth one, not before any prose.
    for (int paragraphs = 1; written < kWordsPerChapter; ++paragraphs) {
        // The last paragraph is cut to what the chapter still lacks and may be shorter than 50
        // words: with 960 written, a draw of 120 becomes 40. Each chapter thus has exactly
        // kWordsPerChapter words, as the printed total assumes.
        const int length = std::min(paragraphLength(random), kWordsPerChapter - written);
        Node leaves = Node::array();
        for (int inParagraph = 0; inParagraph < length;) {
            // Cut in the same way at the paragraph's end: at word 50 of 52, a draw of 9 becomes 2.
            const int run = std::min(runLength(random), length - inParagraph);
            std::string text;
            for (int i = 0; i < run; ++i) {
                // `next` belongs to the caller and is never set back, so the prose runs on across
                // runs, paragraphs and chapters; the modulo starts the word list again at its end.
                text += words[next++ % words.size()];
                // The space after every word also parts this run from the next one, which starts
                // without a space.
                text += ' ';
            }
            // The draw is 0 to 11. Values 0, 1 and 2 give formats 1, 2 and 3, each about one time
            // in twelve; the other nine give 0, plain text.
            const int choice = formatChoice(random);
            leaves.push_back(leaf(std::move(text), choice < 3 ? choice + 1 : 0));
            inParagraph += run;
        }
        written += length;
        blocks.push_back(block(std::move(leaves), ""));
        if (paragraphs % 4 == 0)
            blocks.push_back(block(Node::array({leaf("* * *", 0)}), "center"));
    }
    return Node{{"root", Node{{"children", std::move(blocks)},
                              {"direction", nullptr},
                              {"format", ""},
                              {"indent", 0},
                              {"type", "root"},
                              {"version", 1}}}};
}

// One raw deflate of `data` into `out` at `level`, with the window and memory of the ZIP writer.
void deflateOnce(const std::string& data, std::string& out, int level)
{
    // The empty braces matter: null allocator fields tell zlib to use its own allocation
    // functions.
    z_stream stream{};
    // The negative window size asks for bare deflate data, without the zlib header and checksum,
    // which is the form ZIP entries hold.
    deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The const_cast only satisfies the type of zlib's field; deflate reads the input and does not
    // write to it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // One call with Z_FINISH can do the whole job only if `out` has room for all of the result,
    // which is why main sizes it with compressBound.
    deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    benchmark::DoNotOptimize(out.data());
}

void printThroughput(const char* what, std::size_t bytes, double seconds, double targetMbPerSecond)
{
    // A megabyte is 1,000,000 bytes here: 30,000,000 bytes in 0.05 s print as 600 MB/s. A missed
    // target is only printed and does not change the exit code.
    const double rate = static_cast<double>(bytes) / seconds / 1e6;
    std::printf("%-52s %10.3f ms %9.1f MB  %8.0f MB/s  (target >= %.0f MB/s) %s\n", what,
                seconds * 1e3, static_cast<double>(bytes) / 1e6, rate, targetMbPerSecond,
                rate >= targetMbPerSecond ? "ok" : "MISSED");
}

} // namespace

int main()
{
    const auto words = proseWords();
    // The fixed seed gives the same book on every run with one standard library; another library
    // may turn the same random numbers into other lengths.
    std::mt19937 random(20261215);
    // Passed by reference to each chapterContent call, so a chapter goes on where the one before
    // it stopped.
    std::size_t nextWord = 0;
    // The chapters as the store holds them (their documents' JSON text), and as the exports read
    // them from it.
    std::vector<std::string> storedTexts;
    std::vector<store::BookChapterRecord> chapters;
    store::WorkspaceTree tree{"Bench", {{"Series", "series", {{"Novel", "novel", {}}}}}};
    for (int i = 1; i <= kChapters; ++i) {
        const std::string slug = "chapter-" + std::to_string(i);
        // The node tree is written to text and read back, so the writers get what the store's own
        // reader produces and not the tree built above.
        storedTexts.push_back(chapterContent(random, words, nextWord).dump());
        chapters.push_back({"Chapter " + std::to_string(i), slug,
                            *store::readChapterNodes(host::SqlValue(storedTexts.back()))});
        tree.series[0].books[0].chapters.push_back({chapters.back().name, slug});
    }
    // Holds pointers into `chapters`, so it is filled only once that vector has stopped growing; a
    // later push_back could move the records and leave the pointers dangling. std::less<> lets the
    // lookup search by string_view without making a string.
    std::map<std::string, const store::ChapterNodes*, std::less<>> contents;
    for (const store::BookChapterRecord& chapter : chapters)
        contents.emplace(chapter.slug, &chapter.content);
    publishing::ExportMetadata metadata;
    metadata.author = "A. Writer";
    // Taken once, so that every build is given the same time.
    const auto now = std::chrono::system_clock::now();

    const std::string documentXml = publishing::manuscriptDocumentXml("Novel", metadata, chapters);
    // Allocated outside the timed callback, so the floor pays for deflating and not for its output
    // buffer.
    std::string deflated(compressBound(static_cast<uLong>(documentXml.size())), '\0');
    std::size_t docxBytes = 0;
    const auto [docx, deflateFloor] = bench::interleavedMedians(
        kRuns, nullptr,
        [&] {
            docxBytes = publishing::buildManuscriptDocx("Novel", metadata, chapters, now)->size();
        },
        nullptr, [&] { deflateOnce(documentXml, deflated, publishing::kDocxDeflateLevel); });

    // Built once ahead of the measurement so that the copy below has its bytes whichever of the
    // two callbacks runs first.
    std::string epub = *publishing::buildEpub(
        publishing::EpubBook{"Novel", metadata, chapters, std::nullopt}, now);
    const auto [epubSeconds, copySeconds] = bench::interleavedMedians(
        kRuns, nullptr,
        [&] {
            // Assigning to `epub` also frees the previous build's bytes, which falls within the
            // measured time.
            epub = *publishing::buildEpub(
                publishing::EpubBook{"Novel", metadata, chapters, std::nullopt}, now);
        },
        nullptr,
        [&] {
            // The copy is made and freed within the callback, so each run pays for a fresh buffer.
            std::string copy(epub);
            benchmark::DoNotOptimize(copy.data());
        });

    // Series and book are ignored, since the tree holds a single book and its slugs are distinct.
    // An unknown slug gives nullptr.
    const auto lookup = [&](std::string_view, std::string_view,
                            std::string_view slug) -> const store::ChapterNodes* {
        const auto found = contents.find(slug);
        return found == contents.end() ? nullptr : found->second;
    };
    std::size_t archiveBytes = 0;
    const double archive = bench::medianSeconds(kRuns, [&] {
        archiveBytes = publishing::buildWorkspaceArchive(tree, lookup, now)->size();
    });

    // What the exports do before building: read every chapter's stored text.
    std::size_t storedBytes = 0;
    // Summed outside the timed callback; the total serves only to turn the reading time into a
    // rate.
    for (const std::string& text : storedTexts)
        storedBytes += text.size();
    const double reading = bench::medianSeconds(kRuns, [&] {
        for (const std::string& text : storedTexts)
            benchmark::DoNotOptimize(store::readChapterNodes(host::SqlValue(text)));
    });

    std::printf("\nBook writers: %d chapters, %d words; word/document.xml %.1f MB, DOCX %.1f MB "
                "(deflate level %d)\n",
                kChapters, kChapters * kWordsPerChapter,
                static_cast<double>(documentXml.size()) / 1e6, static_cast<double>(docxBytes) / 1e6,
                publishing::kDocxDeflateLevel);
    bench::printHeader("DOCX build against deflating its own word/document.xml");
    bench::printRatio("buildManuscriptDocx / zlib deflate of document.xml", docx, deflateFloor,
                      1.3);
    std::printf("\nOutput throughput\n");
    printThroughput("buildEpub", epub.size(), epubSeconds, 300);
    printThroughput("buildWorkspaceArchive", archiveBytes, archive, 300);
    // The copy is there for scale and has no target, so it is printed here and not through
    // printThroughput.
    std::printf("%-52s %10.3f ms %9.1f MB  %8.0f MB/s\n",
                "copy of the EPUB's bytes into a new buffer", copySeconds * 1e3,
                static_cast<double>(epub.size()) / 1e6,
                static_cast<double>(epub.size()) / copySeconds / 1e6);
    std::printf("%-52s %10.2fx\n", "buildEpub / copy of its bytes", epubSeconds / copySeconds);
    std::printf("\nBefore any build: reading the chapters' stored text (as every export does)\n");
    std::printf("%-52s %10.3f ms %9.1f MB  %8.0f MB/s of stored text\n", "readChapterNodes",
                reading * 1e3, static_cast<double>(storedBytes) / 1e6,
                static_cast<double>(storedBytes) / reading / 1e6);
    // Reading and building follow each other, so their times are added before dividing the output
    // size: 20 MB read in 0.1 s and built in 0.1 s count as 100 MB/s.
    std::printf("%-52s %10.0f MB/s (reading and building)\n", "EPUB from stored text",
                static_cast<double>(epub.size()) / (reading + epubSeconds) / 1e6);
    std::printf("%-52s %10.0f MB/s (reading and building)\n", "archive from stored text",
                static_cast<double>(archiveBytes) / (reading + archive) / 1e6);
    return 0;
}
