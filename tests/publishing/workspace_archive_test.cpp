/*
 * Checks how a chapter document becomes plain text and how a whole workspace becomes a ZIP archive
 * of text files plus a JSON manifest. The archive tests hand buildWorkspaceArchive a tree of names
 * and slugs and a callback that supplies each chapter's text by its slugs, then read the resulting
 * bytes back as ZIP entries. Entry paths are built from slugs, while names appear in the manifest
 * alone. The result must be tested for success before its bytes are read.
 */
#include "chapter_fixture.h"
#include "publishing/export/workspace_archive.h"
#include "zip_contents.h"

#include <gtest/gtest.h>
#include <map>
#include <ranges>

namespace fenn::publishing {
namespace {

using namespace fenn::test;

TEST(WorkspaceArchiveTest, PlainTextStartsALinePerParagraphAndHeading)
{
    struct Case
    {
        const char* name;
        std::string content;
        std::string expected;
    };
    // A block opens a new line except where it would be the first, so the text has no leading or
    // trailing newline. An empty paragraph still counts: "One", "" and "Three" give
    // "One\n\nThree". Content with no usable root gives an empty string rather than an error.
    const Case cases[] = {
        {"never saved", "null", ""},
        {"not an object", "[1]", ""},
        {"no root", R"({"other":1})", ""},
        {"root without children", R"({"root":{"type":"root"}})", ""},
        {"three paragraphs, the middle one empty",
         chapterDocument(
             {paragraph({textLeaf("One")}), paragraph({}), paragraph({textLeaf("Three")})}),
         "One\n\nThree"},
        {"opening tab, formats and a line break, which keeps the words apart",
         chapterDocument({heading({textLeaf("Foreword", 1)}),
                          paragraph({tabLeaf(), textLeaf("a", 2), lineBreak(), textLeaf("b")}),
                          paragraph({textLeaf("Foreword"), lineBreak(), textLeaf("Ravi")})}),
         "Foreword\n\ta\nb\nForeword\nRavi"},
        {"text before any block starts the first line",
         Node{{"root",
               Node{{"type", "root"},
                    {"children", Node::array({textLeaf("loose"), paragraph({textLeaf("p")})})}}}}
             .dump(),
         "loose\np"},
        {"other elements only pass their children on",
         Node{{"root",
               Node{{"type", "root"},
                    {"children", Node::array({Node{{"type", "quote"},
                                                   {"children", Node::array({textLeaf("q")})}},
                                              paragraph({textLeaf("p")})})}}}}
             .dump(),
         "q\np"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chapterPlainText(nodesOf(c.content)), c.expected);
    }
}

TEST(WorkspaceArchiveTest, ArchiveHoldsChaptersInFoldersAndTheManifestLast)
{
    // Book "Empty" and series "Bare" hold no chapters, so they get no folder entry below but still
    // appear in the manifest. The slugs "book-1" and "chapter-1" recur under two series and stay
    // unnumbered, since names need to differ only within one folder. The slash in "Första/Series"
    // and the quotes in the workspace name must reach the manifest without touching any path.
    const store::WorkspaceTree tree{
        "My Saga \"One\"",
        {{"Första/Series",
          "forsta",
          {{"Book 1", "book-1", {{"Chapter 1", "chapter-1"}, {"Unsaved", "unsaved"}}},
           {"Empty", "empty", {}}}},
         {"Series 2", "series-2", {{"Book 1", "book-1", {{"Chapter 1", "chapter-1"}}}}},
         {"Bare", "bare", {}}}};
    // "unsaved" has no text here, so the callback returns nullopt for it. It must still yield an
    // entry, with empty content.
    const std::map<std::string, std::string> texts{
        {"forsta/book-1/chapter-1", "First\nSecond"},
        {"series-2/book-1/chapter-1", "Other"},
    };
    const ExportTime exportTime =
        std::chrono::sys_days{std::chrono::year{2026} / 6 / 30} + std::chrono::hours{23};
    const auto archive = buildWorkspaceArchive(
        tree,
        [&](std::string_view series, std::string_view book,
            std::string_view chapter) -> std::optional<std::string> {
            // The key joins the three slugs with slashes, for example "forsta/book-1/chapter-1".
            // Each view is copied into a string first because a string_view cannot be joined with
            // +.
            const auto found = texts.find(std::string(series) + "/" + std::string(book) + "/" +
                                          std::string(chapter));
            return found == texts.end() ? std::nullopt : std::optional(found->second);
        },
        exportTime);
    ASSERT_TRUE(archive.has_value()) << archive.error().message;
    const auto entries = zipEntries(*archive);
    // The order is depth first: a folder comes before what it holds, and the manifest follows
    // everything.
    EXPECT_EQ(zipNames(entries), (std::vector<std::string>{
                                     "forsta/", "forsta/book-1/", "forsta/book-1/chapter-1.txt",
                                     "forsta/book-1/unsaved.txt", "series-2/", "series-2/book-1/",
                                     "series-2/book-1/chapter-1.txt", "manifest.json"}));
    // Folders and the manifest are held to the same rule as chapters: uncompressed, and stamped
    // with the export time rather than the time of the run.
    for (const ZipEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(entry.stored);
        EXPECT_EQ(entry.modified, std::chrono::system_clock::to_time_t(exportTime));
    }
    EXPECT_EQ(zipEntry(entries, "forsta/book-1/chapter-1.txt"), "First\nSecond");
    EXPECT_EQ(zipEntry(entries, "forsta/book-1/unsaved.txt"), "");
    EXPECT_EQ(zipEntry(entries, "series-2/book-1/chapter-1.txt"), "Other");
    // Compared as exact text, so indentation and key order matter: name, then slug, then the
    // children. Quotes are escaped, "å" is written as it is, and empty lists stay as [].
    EXPECT_EQ(zipEntry(entries, "manifest.json"), R"({
  "name": "My Saga \"One\"",
  "series": [
    {
      "name": "Första/Series",
      "slug": "forsta",
      "books": [
        {
          "name": "Book 1",
          "slug": "book-1",
          "chapters": [
            {
              "name": "Chapter 1",
              "slug": "chapter-1"
            },
            {
              "name": "Unsaved",
              "slug": "unsaved"
            }
          ]
        },
        {
          "name": "Empty",
          "slug": "empty",
          "chapters": []
        }
      ]
    },
    {
      "name": "Series 2",
      "slug": "series-2",
      "books": [
        {
          "name": "Book 1",
          "slug": "book-1",
          "chapters": [
            {
              "name": "Chapter 1",
              "slug": "chapter-1"
            }
          ]
        }
      ]
    },
    {
      "name": "Bare",
      "slug": "bare",
      "books": []
    }
  ]
})");
}

// Slugs come from the file and may have been written by anything: entry names are safe relative
// paths, unique within their folder even where letter case is ignored, and never the
// manifest's; the manifest keeps the slugs as they were.
TEST(WorkspaceArchiveTest, EntryNamesFromHostileSlugsStayInsideTheArchiveAndApart)
{
    // Longer than the 200 characters an entry name keeps; the ".txt" is added after the cut.
    const std::string longSlug(300, 'l');
    // Separators and the NUL byte each become a dash, so "../../x" gives "..-..-x". A slug that is
    // empty or just ".." becomes "untitled". "manifest.json" is taken from the start, so that
    // series gets "-2", and so do "C" beside "c" and "a" beside "A". The NUL slug needs its
    // explicit length of 3, or the string would end after "a".
    const store::WorkspaceTree tree{
        "W",
        {{"Up", "../../x", {{"Root", "/abs", {{"Nul", std::string("a\0b", 3)}, {"Dots", ".."}}}}},
         {"Manifest", "manifest.json", {{"Empty", "", {{"Back", "..\\win"}, {"Long", longSlug}}}}},
         {"Upper", "A", {{"B", "b", {{"C", "c"}, {"C again", "C"}}}}},
         {"Lower", "a", {{"B", "b", {{"C", "c"}}}}}}};
    // No chapter has text here, as only the entry names matter.
    const auto archive = buildWorkspaceArchive(
        tree, [](auto, auto, auto) { return std::optional<std::string>(); }, ExportTime{});
    ASSERT_TRUE(archive.has_value()) << archive.error().message;
    const auto names = zipNames(zipEntries(*archive));
    // The number goes before the extension, as in "C-2.txt". Book "b" needs none under "a-2/",
    // because its namesake lies in "A/".
    EXPECT_EQ(
        names,
        (std::vector<std::string>{
            "..-..-x/", "..-..-x/-abs/", "..-..-x/-abs/a-b.txt", "..-..-x/-abs/untitled.txt",
            "manifest.json-2/", "manifest.json-2/untitled/", "manifest.json-2/untitled/..-win.txt",
            "manifest.json-2/untitled/" + std::string(200, 'l') + ".txt", "A/", "A/b/", "A/b/c.txt",
            "A/b/C-2.txt", "a-2/", "a-2/b/", "a-2/b/c.txt", "manifest.json"}));
    // States the rule apart from the exact list above: no name is absolute and no whole path part
    // is "..". A part that merely begins with dots, such as "..-..-x", is allowed.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_NE(name.front(), '/');
        for (const auto part : std::views::split(name, '/'))
            EXPECT_NE(std::string_view(part), "..");
    }
    // The slugs come back unchanged from the manifest, even the one with a NUL byte, which is
    // again compared at its full length of 3.
    const auto manifest = nlohmann::json::parse(zipEntry(zipEntries(*archive), "manifest.json"));
    EXPECT_EQ(manifest["series"][0]["slug"], "../../x");
    EXPECT_EQ(manifest["series"][0]["books"][0]["chapters"][0]["slug"], std::string("a\0b", 3));
}

} // namespace
} // namespace fenn::publishing
