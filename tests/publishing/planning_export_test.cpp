// The plans in the workspace archive, and the series bible as a manuscript.

#include "../store/store_fixture.h"
#include "chapter_fixture.h"
#include "publishing/export/bible_export.h"
#include "publishing/export/book_export.h"
#include "publishing/export/plan_texts.h"
#include "publishing/export/workspace_archive.h"
#include "store/bible.h"
#include "store/notes.h"
#include "store/plans.h"
#include "store/structure_ops.h"
#include "zip_contents.h"

#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

using namespace fenn::test;
using store::ItemKind;

// Each test starts from the store the base fixture provides, which already holds series-1 with
// book-1 and chapter-1, and adds plans, notes and bible entries through the helpers below before
// exporting.
class PlanningExportTest : public store::StoreFixture
{
protected:
    // An empty series makes an entry that belongs to no series. The returned id is what ties notes
    // to the entry later, so tests keep it only where they add notes.
    std::int64_t entry(const std::string& series, const std::string& kind, const std::string& name,
                       std::vector<std::string> aliases = {}, const std::string& description = {})
    {
        return ok(
            store::addBibleEntry(store, {0, series, kind, name, std::move(aliases), description}));
    }
    // Wraps the text as a one-paragraph chapter document, since notes are stored in the same form
    // as chapter content and are parsed again on export.
    void notes(const store::NoteOwner& owner, const std::string& text)
    {
        ok(store::saveNotes(store, owner, chapterDocument({paragraph({textLeaf(text)})})));
    }
};

TEST_F(PlanningExportTest, TheArchiveHoldsEachPlanBesideItsItemAndTheBiblesByKind)
{
    // The new book gets the slug "empty" and a first chapter. Deleting that chapter leaves a book
    // with notes but no chapter files, whose folder must still appear in the archive.
    ok(store::addBook(store, "series-1", "Empty"));
    ok(store::deleteChapter(store, "series-1", "empty", "chapter-1"));
    const store::ItemAddress chapter{ItemKind::Chapter, "series-1", "book-1", "chapter-1"};
    ok(store::setItemPlanField(store, chapter, store::PlanField::Status, "Revised"));
    ok(store::setItemPlanField(store, chapter, store::PlanField::Synopsis, "They meet.\nRain."));
    notes({chapter}, "Check the date.");
    notes({{ItemKind::Book, "series-1", "empty", {}}}, "A book still to come.");
    ok(store::setItemPlanField(store, {ItemKind::Series, "series-1", {}, {}},
                               store::PlanField::Synopsis, "Five sisters."));
    const std::int64_t lizzy =
        entry("series-1", "Character", "Elizabeth", {"Lizzy", "Eliza"}, "The second sister.");
    // A bible entry's notes are owned through its id; the address carries only the kind, with its
    // slugs left empty.
    notes({{ItemKind::Entry, {}, {}, {}}, lizzy}, "Reads a great deal.");
    // A slash in a name would open another folder inside the archive, so the file is expected as
    // Long-bourn.txt.
    entry("series-1", "Place", "Long/bourn");
    entry("", "Note", "Regency dress");

    const auto archive = exportWorkspaceArchive(store);
    ASSERT_TRUE(archive.has_value()) << archive.error().message;
    EXPECT_TRUE(archive->leftOut.empty());
    const auto entries = zipEntries(archive->product.bytes);
    // The order is checked as well as the names: a chapter's text comes before its notes, a book's
    // or series' own notes follow its contents, then come the series bible, the bible of entries
    // without a series, and the manifest. Only kinds that have entries get a folder.
    EXPECT_EQ(zipNames(entries),
              (std::vector<std::string>{
                  "series-1/", "series-1/book-1/", "series-1/book-1/chapter-1.txt",
                  "series-1/book-1/chapter-1.notes.txt", "series-1/empty/",
                  "series-1/empty/notes.txt", "series-1/notes.txt", "series-1/bible/",
                  "series-1/bible/Character/", "series-1/bible/Character/Elizabeth.txt",
                  "series-1/bible/Place/", "series-1/bible/Place/Long-bourn.txt", "bible/",
                  "bible/Note/", "bible/Note/Regency dress.txt", "manifest.json"}));
    EXPECT_EQ(zipEntry(entries, "series-1/book-1/chapter-1.notes.txt"),
              "Status: Revised\n\nSynopsis\nThey meet.\nRain.\n\nNotes\nCheck the date.");
    // A section without content loses its heading too: this book has notes but neither status nor
    // synopsis, so the file starts at "Notes".
    EXPECT_EQ(zipEntry(entries, "series-1/empty/notes.txt"), "Notes\nA book still to come.");
    EXPECT_EQ(zipEntry(entries, "series-1/notes.txt"), "Synopsis\nFive sisters.");
    EXPECT_EQ(zipEntry(entries, "series-1/bible/Character/Elizabeth.txt"),
              "Elizabeth\nKind: Character\nAlso: Lizzy, Eliza\nThe second sister.\n\n"
              "Reads a great deal.");
    // Without aliases, description or notes the sheet ends after its kind, with no empty "Also:"
    // line.
    EXPECT_EQ(zipEntry(entries, "bible/Note/Regency dress.txt"), "Regency dress\nKind: Note");
}

TEST_F(PlanningExportTest, NotesThatCannotBeReadStopTheExportAndSayWhose)
{
    const std::int64_t id = entry("", "Place", "Bath");
    // Saving accepts text that is not a document, so the damage only shows when an export reads
    // it.
    ok(store::saveNotes(store, {{ItemKind::Entry, {}, {}, {}}, id}, "not json"));
    const auto archive = exportWorkspaceArchive(store);
    ASSERT_FALSE(archive.has_value());
    EXPECT_EQ(archive.error().kind, ErrorKind::Damaged);
    EXPECT_NE(archive.error().message.find("the notes of 'Bath' cannot be read"), std::string::npos)
        << archive.error().message;
    // Bath belongs to no series, yet its notes stop the export of series-1, because a series bible
    // takes in such entries too.
    EXPECT_EQ(exportSeriesBible(BookExportFormat::Docx, store, "series-1", "S", {}).error().kind,
              ErrorKind::Damaged);
}

TEST_F(PlanningExportTest, TheSeriesBibleIsAPartPerKindInTheListsOrder)
{
    ok(store::addSeries(store, "Other"));
    entry("series-1", "Ship", "Nautilus");
    const std::int64_t darcy = entry("series-1", "Character", "Darcy", {"Fitzwilliam"}, "Proud.");
    notes({{ItemKind::Entry, {}, {}, {}}, darcy}, "Ten thousand a year.");
    entry("", "Place", "Bath");
    entry("other", "Character", "Nemo");
    const auto all = ok(store::loadBibleEntries(store));
    std::vector<store::BibleEntry> shown;
    // Keeps the entries of series-1 and those with an empty slug, here Ship, Darcy and Bath.
    for (const auto& listed : all)
        if (listed.seriesSlug != "other")
            shown.push_back(listed);
    // Ship was added first but is not in this list, so its part comes last. Thing and Note are
    // listed but have no entries, so they give no part.
    const auto parts = bibleChapters(shown, ok(store::loadBibleEntryNotes(store)),
                                     {"Character", "Place", "Thing", "Note"});
    ASSERT_TRUE(parts.has_value()) << parts.error().message;
    std::vector<std::string> names;
    for (const BookChapter& part : *parts)
        names.push_back(part.name + ": " + chapterPlainText(part.content));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Character: Darcy\nAlso: Fitzwilliam\nProud.\nTen thousand a year.",
                         "Place: Bath", "Ship: Nautilus"}));

    struct Case
    {
        BookExportFormat format;
        const char* name;
        const char* start;
    };
    // The suggested name is built from the title "Pride", not from the slug series-1. A .docx is a
    // zip file, hence "PK".
    for (const Case& c : {Case{BookExportFormat::Docx, "pride-bible.docx", "PK"},
                          Case{BookExportFormat::Pdf, "pride-bible.pdf", "%PDF"}}) {
        SCOPED_TRACE(c.name);
        const auto product = exportSeriesBible(c.format, store, "series-1", "Pride", {});
        ASSERT_TRUE(product.has_value()) << product.error().message;
        EXPECT_EQ(product->suggestedName, c.name);
        EXPECT_TRUE(product->bytes.starts_with(c.start));
    }
    const auto docx = zipEntries(
        ok(exportSeriesBible(BookExportFormat::Docx, store, "series-1", "Pride", {})).bytes);
    const std::string body = zipEntry(docx, "word/document.xml");
    EXPECT_LT(body.find("Darcy"), body.find("Bath"));
    EXPECT_EQ(body.find("Nemo"), std::string::npos) << "another series' bible";
    EXPECT_EQ(exportSeriesBible(BookExportFormat::Epub, store, "series-1", "S", {}).error().kind,
              ErrorKind::Unsupported);
    EXPECT_EQ(exportSeriesBible(BookExportFormat::Pdf, store, "nowhere", "S", {}).error().kind,
              ErrorKind::NotFound);
}

} // namespace
} // namespace fenn::publishing
