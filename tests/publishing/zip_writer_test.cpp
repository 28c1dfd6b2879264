#include "publishing/zip_writer.h"
#include "zip_contents.h"

#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

TEST(ZipWriterTest, EntriesWrittenWholeInPlaceOrInPiecesReadBackTheSame)
{
    const std::string prose(300000, 'a');
    ZipWriter zip(std::time_t{1767225600}, 6);
    zip.addFolder("dir/");
    zip.addStored("dir/stored.txt", "stored");
    zip.beginStored("dir/in-place.txt") += "written in place";
    zip.endStored();
    zip.beginDeflated("dir/pieces.txt");
    zip.deflateMore(prose);
    zip.deflateMore("end");
    zip.endDeflated();
    zip.addDeflated("dir/empty.txt", "");
    zip.addStored("Förstå.txt", "ü");
    const auto archive = zip.finish();
    ASSERT_TRUE(archive.has_value()) << archive.error();
    EXPECT_LT(archive->size(), 10000u);

    const auto entries = test::zipEntries(*archive);
    EXPECT_EQ(test::zipNames(entries),
              (std::vector<std::string>{"dir/", "dir/stored.txt", "dir/in-place.txt",
                                        "dir/pieces.txt", "dir/empty.txt", "Förstå.txt"}));
    EXPECT_EQ(test::zipEntry(entries, "dir/in-place.txt"), "written in place");
    EXPECT_EQ(test::zipEntry(entries, "dir/pieces.txt"), prose + "end");
    EXPECT_EQ(test::zipEntry(entries, "dir/empty.txt"), "");
    EXPECT_EQ(test::zipEntry(entries, "Förstå.txt"), "ü");
    EXPECT_FALSE(entries.at(3).stored);
}

TEST(ZipWriterTest, WhatTheFormatCannotRecordFailsInsteadOfWritingABrokenArchive)
{
    ZipWriter zip(0, 6);
    zip.addStored(std::string(70000, 'n'), "x");
    const auto archive = zip.finish();
    ASSERT_FALSE(archive.has_value());
    EXPECT_NE(archive.error().find("ZIP entry name too long"), std::string::npos)
        << archive.error();
}

} // namespace
} // namespace fenn::publishing
