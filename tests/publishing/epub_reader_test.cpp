#include "epub_fixture.h"
#include "publishing/epub_reader.h"
#include "publishing/zip_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

using namespace fenn::test;
using Paragraphs = std::vector<std::string>;

EpubContent readOk(const std::string& epub)
{
    auto content = readEpub(epub);
    EXPECT_TRUE(content.has_value()) << content.error();
    return content.value_or(EpubContent{});
}

TEST(EpubChapterTest, TitleAndParagraphRules)
{
    struct Case
    {
        const char* name;
        std::string document;
        EpubChapterText expected;
    };
    const Case cases[] = {
        {"heading replaces the title and is the first paragraph",
         xhtml("Doc", "<h1> Storm </h1><p>One <b>bold</b><br/>two</p><p>  </p>"),
         {"Storm", {"Storm", "One boldtwo"}}},
        {"an empty first heading keeps the title; later headings are not tried",
         xhtml(" Doc ", "<h2> </h2><h1>Late</h1>"),
         {"Doc", {"Late"}}},
        {"a div wrapping paragraphs is one paragraph keeping the space between them",
         xhtml("", "<div>\n    <p>First</p>\n    <p>Second</p>\n  </div>"),
         {"", {"First\n    Second"}}},
        {"only p, div and h1 to h3 count",
         xhtml("", "<ul><li>list</li></ul><blockquote><p>quote</p></blockquote><h4>deep</h4>"
                   "<p>kept</p>"),
         {"", {"kept"}}},
        {"text inside nested sections, in document order",
         xhtml("", "<section><h1>Title</h1><article><p>a</p><main><div>b</div></main></article>"
                   "<aside><p>skipped</p></aside><p>c</p></section><p>d</p>"),
         {"Title", {"Title", "a", "b", "c", "d"}}},
        {"heading found inside other markup names the chapter only",
         xhtml("Doc", "<blockquote><h3>Quoted</h3></blockquote><p>x</p>"),
         {"Quoted", {"x"}}},
        {"no body", "<html><head><title>Only</title></head></html>", {"Only", {}}},
        {"prefixed elements count by local name",
         "<x:html xmlns:x=\"http://www.w3.org/1999/xhtml\"><body><x:p>pre</x:p><x:h2>h</x:h2>"
         "</body></x:html>",
         {"h", {"pre", "h"}}},
        {"undefined entities keep the text around them",
         xhtml("", "<p>a&nbsp;b &amp; c&#233;</p>"),
         {"", {"a&nbsp;b & c\xC3\xA9"}}},
        {"malformed markup yields what was read",
         xhtml("", "<p>one</p><p>two</b></p><p>three"),
         {"", {"one", "two"}}},
        {"invalid UTF-8 is replaced",
         xhtml("", "<p>a\xFF"
                   "b</p>"),
         {"",
          {"a\xEF\xBF\xBD"
           "b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseEpubChapter(c.document), c.expected);
    }
}

TEST(EpubChapterTest, DeeplyNestedMarkupIsWalkedWithoutRecursion)
{
    constexpr int depth = 200000;
    std::string body;
    for (int i = 0; i < depth; ++i)
        body += "<section>";
    body += "<p>deep</p>";
    for (int i = 0; i < depth; ++i)
        body += "</section>";
    EXPECT_EQ(parseEpubChapter(xhtml("", body)).paragraphs, Paragraphs{"deep"});
}

TEST(EpubReaderTest, ResolvesChaptersFromAPackageInAFolderOrAtTheTop)
{
    const std::string chapter = xhtml("", "<h1>One</h1><p>Text</p>");
    for (const std::string& folder : {std::string("OPS/sub/"), std::string()}) {
        SCOPED_TRACE(folder.empty() ? "top level" : folder);
        const auto content = readOk(zipOf({
            {"META-INF/container.xml", containerXml(folder + "book.opf")},
            {folder + "book.opf", packageXml("", {{"c1", "text/chapter%20one.xhtml"}})},
            {folder + "text/chapter one.xhtml", chapter},
        }));
        ASSERT_EQ(content.chapters.size(), 1u);
        EXPECT_EQ(content.chapters[0], (EpubChapter{"One", {"One", "Text"}}));
    }
}

TEST(EpubReaderTest, ReadsMetadataByLocalNameFirstElementOnly)
{
    const auto content = readOk(zipOf({
        {"META-INF/container.xml", containerXml("p.opf")},
        {"p.opf", packageXml("<dc:rights>R</dc:rights><dc:creator> Ann </dc:creator>"
                             "<dc:creator>Bo</dc:creator><dc:title>  </dc:title><dc:title>Late"
                             "</dc:title><other:language xmlns:other=\"x\">fr</other:language>"
                             "<meta property=\"dcterms:modified\">2026</meta>",
                             {})},
    }));
    EXPECT_EQ(content.metadata, (std::vector<std::pair<std::string, std::string>>{
                                    {"creator", "Ann"}, {"language", "fr"}, {"rights", "R"}}));
    EXPECT_EQ(epubMetadata(content, "title"), nullptr);
    EXPECT_TRUE(content.chapters.empty());
}

TEST(EpubReaderTest, SkipsUnusableSpineEntriesAndNumbersFallbacksBySpinePosition)
{
    const std::string untitled = xhtml("", "<p>text</p>");
    const auto content = readOk(zipOf({
        {"META-INF/container.xml", containerXml("p.opf")},
        {"p.opf",
         "<package><manifest><item id=\"a\" href=\"a.xhtml\" media-type=\"text/html\"/>"
         "<item id=\"img\" href=\"a.xhtml\" media-type=\"image/png\"/>"
         "<item id=\"gone\" href=\"missing.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"empty\" href=\"empty.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"b\" href=\"old.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"b\" href=\"b.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<other><item id=\"stray\" href=\"b.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "</other></manifest>"
         "<spine><itemref idref=\"nothing\"/><itemref/><itemref idref=\"\"/><itemref "
         "idref=\"img\"/>"
         "<itemref idref=\"gone\"/><itemref idref=\"empty\"/><itemref idref=\"a\"/>"
         "<itemref idref=\"a\"/><itemref idref=\"stray\"/><itemref idref=\"b\"/></spine>"
         "</package>"},
        {"a.xhtml", untitled},
        {"empty.xhtml", ""},
        {"b.xhtml", xhtml("B", "")},
    }));
    EXPECT_EQ(content.chapters, (std::vector<EpubChapter>{
                                    {"Chapter 5", {"text"}}, {"Chapter 6", {"text"}}, {"B", {}}}));
}

std::string withRecordedSize(std::string archive, const std::string& name, std::uint32_t size)
{
    // The central directory record of `name`: its uncompressed size sits 24 bytes in.
    auto at = archive.find("PK\x01\x02");
    while (at != std::string::npos && archive.compare(at + 46, name.size(), name) != 0)
        at = archive.find("PK\x01\x02", at + 4);
    EXPECT_NE(at, std::string::npos);
    for (int i = 0; i < 4; ++i)
        archive[at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return archive;
}

TEST(EpubReaderTest, FailsWithAClearText)
{
    const std::string container = containerXml("p.opf");
    const std::string package = packageXml("", {{"c", "c%2.xhtml"}});
    const std::string good = zipOf({{"META-INF/container.xml", container}, {"p.opf", package}});
    struct Case
    {
        const char* name;
        std::string epub;
        std::string error;
    };
    const Case cases[] = {
        {"not a ZIP", "plain text", "Not a zip archive"},
        {"truncated", good.substr(0, good.size() / 2), "Not a zip archive"},
        {"no container", zipOf({{"p.opf", package}}), "META-INF/container.xml not found in EPUB"},
        {"empty container", zipOf({{"META-INF/container.xml", ""}}),
         "META-INF/container.xml not found in EPUB"},
        {"no rootfile", zipOf({{"META-INF/container.xml", "<container><rootfiles/></container>"}}),
         "rootfile not found in container.xml"},
        {"no full-path", zipOf({{"META-INF/container.xml", "<rootfile full-path=\"\"/>"}}),
         "full-path attribute missing on rootfile"},
        {"no package", zipOf({{"META-INF/container.xml", container}}),
         "OPF file 'p.opf' not found in EPUB"},
        {"bad escape", good, "malformed percent escape in 'c%2.xhtml'"},
        {"entry larger than allowed", withRecordedSize(good, "p.opf", 0x02000001),
         "'p.opf' in EPUB unzips to more than 32 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = readEpub(c.epub);
        ASSERT_FALSE(content.has_value());
        EXPECT_EQ(content.error(), c.error);
    }
}

// Small files that unzip to more work than any book holds fail with a clear text before they
// are parsed, instead of taking the machine's memory (a few hundred KB of EPUB can unzip to
// hundreds of MiB of tiny paragraphs, each a parsed node and a stored string).
TEST(EpubReaderTest, BooksBeyondTheImportBoundsFailBeforeTheyTakeTheMemory)
{
    const auto bookOf = [](const std::vector<std::string>& bodies) {
        std::vector<std::pair<std::string, std::string>> chapters;
        ZipFiles files{{"META-INF/container.xml", containerXml("p.opf")}};
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const std::string name = "c" + std::to_string(i) + ".xhtml";
            chapters.emplace_back("c" + std::to_string(i), name);
            files.emplace_back(name, xhtml("", bodies[i]));
        }
        files.insert(files.begin() + 1, {"p.opf", packageXml("", chapters)});
        return zipOf(files);
    };
    const auto paragraphs = [](std::size_t count) {
        std::string body;
        body.reserve(count * 8);
        for (std::size_t i = 0; i < count; ++i)
            body += "<p>x</p>";
        return body;
    };
    struct Case
    {
        const char* name;
        std::vector<std::string> bodies;
        std::string error;
    };
    const Case cases[] = {
        {"one document over 32 MiB",
         {paragraphs(4'400'000)},
         "'c0.xhtml' in EPUB unzips to more than 32 MiB"},
        {"over a million tags in one document",
         {paragraphs(600'000)},
         "'c0.xhtml' in EPUB holds more than 1000000 tags"},
        {"over half a million paragraphs in the book",
         {paragraphs(200'000), paragraphs(200'000), paragraphs(200'000)},
         "the EPUB is too large to import: more than 500000 paragraphs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = readEpub(bookOf(c.bodies));
        ASSERT_FALSE(content.has_value());
        EXPECT_EQ(content.error(), c.error);
    }
}

TEST(ZipReaderTest, RefusesEntriesBeyondTheLimitBeforeReadingThem)
{
    const std::string archive = zipOf({{"a", std::string(600, 'a')}, {"b", std::string(500, 'b')}});
    auto zip = ZipReader::open(archive, 1000);
    ASSERT_TRUE(zip.has_value()) << zip.error();
    EXPECT_EQ(zip->read("a").value(), std::string(600, 'a'));
    EXPECT_EQ(zip->read("b").error(),
              "EPUB entries unzip to more than 1000 bytes together (at 'b')");
    EXPECT_EQ(zip->read("missing").value(), std::nullopt);

    auto small = ZipReader::open(archive, 550);
    EXPECT_EQ(small->read("a").error(), "'a' in EPUB unzips to more than 550 bytes");
    EXPECT_EQ(small->read("b").value(), std::string(500, 'b'));
}

TEST(ZipReaderTest, ReportsDataThatDisagreesWithTheArchive)
{
    const std::string archive = zipOf({{"a", "hello, compressed world"}});
    std::string corrupted = archive;
    // Flip the stored checksum of the one entry in its central directory record.
    corrupted[corrupted.find("PK\x01\x02") + 16] ^= 0x01;
    auto zip = ZipReader::open(corrupted);
    ASSERT_TRUE(zip.has_value()) << zip.error();
    EXPECT_EQ(zip->read("a").error(), "cannot read 'a' in EPUB: CRC error");

    const std::string lying = withRecordedSize(archive, "a", 5);
    auto shorter = ZipReader::open(lying);
    EXPECT_THAT(shorter->read("a").error(), testing::StartsWith("cannot read 'a' in EPUB: "));
}

} // namespace
} // namespace fenn::publishing
