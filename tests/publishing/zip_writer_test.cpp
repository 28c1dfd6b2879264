/*
 * Builds archives in memory with ZipWriter and reads them back to check order, content and
 * compression, plus the limits of the format. Entries are added one after another, and finish()
 * then returns either the archive's bytes or an error.
 */
#include "publishing/formats/zip_writer.h"
#include "support/temp_dir.h"
#include "support/validators.h"
#include "zip_contents.h"

#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

TEST(ZipWriterTest, StoredAndDeflatedEntriesReadBackInTheirOrder)
{
    const std::string prose(300000, 'a');
    ZipWriter zip(std::time_t{1767225600}, 6);
    zip.addFolder("dir/");
    zip.addStored("dir/stored.txt", "stored");
    zip.addStored("dir/in-place.txt", "written in place");
    zip.addDeflated("dir/pieces.txt", prose + "end");
    zip.addDeflated("dir/empty.txt", "");
    zip.addStored("Förstå.txt", "ü");
    const auto archive = zip.finish();
    ASSERT_TRUE(archive.has_value()) << archive.error().message;
    // The 300,000 repeated letters fit under this bound only if they were really compressed.
    EXPECT_LT(archive->size(), 10000u);

    const auto entries = test::zipEntries(*archive);
    EXPECT_EQ(test::zipNames(entries),
              (std::vector<std::string>{"dir/", "dir/stored.txt", "dir/in-place.txt",
                                        "dir/pieces.txt", "dir/empty.txt", "Förstå.txt"}));
    EXPECT_EQ(test::zipEntry(entries, "dir/in-place.txt"), "written in place");
    EXPECT_EQ(test::zipEntry(entries, "dir/pieces.txt"), prose + "end");
    EXPECT_EQ(test::zipEntry(entries, "dir/empty.txt"), "");
    EXPECT_EQ(test::zipEntry(entries, "Förstå.txt"), "ü");
    // Index 3 is "dir/pieces.txt", following the order of the calls above.
    EXPECT_FALSE(entries.at(3).stored);
}

TEST(ZipWriterTest, WhatTheFormatCannotRecordFailsInsteadOfWritingABrokenArchive)
{
    ZipWriter zip(0, 6);
    // A ZIP header holds the name's length in 16 bits, so 65,535 is the most it can record. The
    // add call reports nothing here; the error surfaces from finish().
    zip.addStored(std::string(70000, 'n'), "x");
    const auto archive = zip.finish();
    ASSERT_FALSE(archive.has_value());
    EXPECT_NE(archive.error().message.find("ZIP entry name too long"), std::string::npos)
        << archive.error().message;
}

// 65,535 entries and more no longer fit the classic end record: the archive ends in ZIP64
// records that libzip and Info-ZIP's unzip both read. A small archive has none.
TEST(ZipWriterTest, ManyEntriesEndInZip64RecordsOthersInTheClassicOneOnly)
{
    // The signature that opens a ZIP64 end record. The small archive's name and content cannot
    // contain it by chance.
    const auto zip64EndSignature = std::string("PK\x06\x06", 4);
    ZipWriter small(0, 6);
    small.addStored("a.txt", "a");
    const auto plain = small.finish();
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->find(zip64EndSignature), std::string::npos);

    // Above 65,535, the largest count the classic record's 16-bit field can hold.
    constexpr int kEntries = 70000;
    ZipWriter zip(std::time_t{1767225600}, 6);
    for (int i = 0; i < kEntries; ++i)
        zip.addStored("chapters/" + std::to_string(i) + ".txt", std::to_string(i));
    const auto archive = zip.finish();
    ASSERT_TRUE(archive.has_value()) << archive.error().message;
    EXPECT_NE(archive->find(zip64EndSignature), std::string::npos);
    const auto entries = test::zipEntries(*archive);
    // Stops the test on a wrong count, so that back() is not called on an empty list.
    ASSERT_EQ(entries.size(), std::size_t(kEntries));
    EXPECT_EQ(entries.back().name, "chapters/69999.txt");
    EXPECT_EQ(entries.back().bytes, "69999");

    test::TempDir dir;
    test::writeFile(dir.path("many.zip"), *archive);
    // Runs only when runUnzip gives a result; without one, the checks above still stand.
    if (const auto unzip = test::runUnzip({"-tq", QString::fromStdString(dir.path("many.zip"))})) {
        EXPECT_EQ(unzip->exitCode, 0) << unzip->output;
    }
}

} // namespace
} // namespace fenn::publishing
