/*
 * Checks one kind of record from end to end: the keys it is stored under, its JSON form, and the
 * merge of workspace, series and book records into the one a writer uses. The tests turn on the
 * difference between an unset field (nullopt) and a cleared one (an empty string). Resolution
 * passes over an empty series or book value but accepts an empty workspace one, and the writer
 * fallbacks run last and leave a cleared author empty.
 */
#include "publishing/formats/export_metadata.h"

#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

// A failed parse is reported and then yields an empty record, so the caller's own checks still
// run.
ExportMetadata parsed(std::string_view text)
{
    auto metadata = parseExportMetadata(text);
    EXPECT_TRUE(metadata.has_value()) << metadata.error().message;
    return metadata.value_or(ExportMetadata{});
}

TEST(ExportMetadataTest, KeysAreBuiltFromSlugs)
{
    EXPECT_EQ(seriesExportMetadataKey("saga"), "export-metadata:series:saga");
    EXPECT_EQ(bookExportMetadataKey("saga", "book-1"), "export-metadata:book:saga/book-1");
}

TEST(ExportMetadataTest, StoredRecordsKeepPresentFieldsAndOtherMembers)
{
    // The number in subject does not fit a text field, so it reads as unset and is not written
    // back. color and note are no known fields: they come back unchanged, even the null, after the
    // known ones.
    const ExportMetadata metadata = parsed(
        R"({"rights":"CC","color":{"a":[1]},"author":"","subject":7,"language":"de","note":null})");
    EXPECT_EQ(metadata.author, "");
    EXPECT_EQ(metadata.language, "de");
    EXPECT_EQ(metadata.rights, "CC");
    EXPECT_EQ(metadata.subject, std::nullopt);
    EXPECT_EQ(metadata.publisher, std::nullopt);
    EXPECT_EQ(serializeExportMetadata(metadata),
              R"({"author":"","language":"de","rights":"CC","color":{"a":[1]},"note":null})");
    EXPECT_EQ(serializeExportMetadata(ExportMetadata{}), "{}");

    // Valid JSON that is not an object is refused just like text that ends after its brace.
    for (const char* bad : {"[1]", "\"text\"", "null", "{"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseExportMetadata(bad).has_value());
    }
}

TEST(ExportMetadataTest, ResolutionTakesTheNearestNonEmptyValuePerField)
{
    ExportMetadata workspace;
    workspace.author = "Ann";
    workspace.publisher = "";
    workspace.rights = "All";
    ExportMetadata series;
    series.author = "Series Author";
    series.subject = "";
    series.rights = "";
    ExportMetadata book;
    book.subject = "Fantasy";
    book.author = "";
    book.language = "fr";

    const ExportMetadata resolved = resolveExportMetadata(workspace, series, book);
    EXPECT_EQ(resolved.author,
              "Series Author");        // the book's empty author lets the series show through
    EXPECT_EQ(resolved.publisher, ""); // an empty workspace value is a value
    EXPECT_EQ(resolved.language, "fr");
    EXPECT_EQ(resolved.description, std::nullopt);
    EXPECT_EQ(resolved.subject, "Fantasy");
    EXPECT_EQ(resolved.rights, "All");

    const ExportMetadata nothingStored = resolveExportMetadata({}, {}, {});
    EXPECT_EQ(nothingStored, defaultExportMetadata());
    // The fallbacks may differ from the defaults in the author alone.
    ExportMetadata expectedForWriters = defaultExportMetadata();
    expectedForWriters.author = "Unknown";
    EXPECT_EQ(withWriterFallbacks(nothingStored), expectedForWriters);

    ExportMetadata clearedWorkspace;
    clearedWorkspace.author = "";
    clearedWorkspace.language = "";
    const ExportMetadata forWriters =
        withWriterFallbacks(resolveExportMetadata(clearedWorkspace, {}, {}));
    EXPECT_EQ(forWriters.author, "");
    EXPECT_EQ(forWriters.language, "");
}

} // namespace
} // namespace fenn::publishing
