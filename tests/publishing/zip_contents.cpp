/*
 * Reads an archive held in memory back through libzip, so that tests judge a writer's output with
 * an independent reader. zipEntries copies everything out before it closes the archive; the other
 * two functions work on those copies alone.
 */
#include "zip_contents.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace fenn::test {

std::vector<ZipEntry> zipEntries(const std::string& archive)
{
    std::vector<ZipEntry> entries;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes owned by the caller: libzip reads straight from `archive`, which must
    // stay alive until zip_close.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!zip) {
        ADD_FAILURE() << "not a readable ZIP archive: " << zip_error_strerror(&error);
        // Only a successful open takes over the source; after a failed one it is still ours to
        // free.
        if (source)
            zip_source_free(source);
        return entries;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        // The buffer gets its full size up front because zip_fread writes into it directly; a
        // short or failed read then shows as a count that differs from stat.size.
        ZipEntry entry{stat.name, stat.comp_method == ZIP_CM_STORE, std::string(stat.size, '\0'),
                       stat.mtime};
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        EXPECT_NE(file, nullptr) << stat.name;
        if (file) {
            EXPECT_EQ(zip_fread(file, entry.bytes.data(), entry.bytes.size()),
                      static_cast<zip_int64_t>(stat.size));
            zip_fclose(file);
        }
        entries.push_back(std::move(entry));
    }
    zip_close(zip);
    return entries;
}

std::vector<std::string> zipNames(const std::vector<ZipEntry>& entries)
{
    std::vector<std::string> names;
    for (const ZipEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

std::string zipEntry(const std::vector<ZipEntry>& entries, const std::string& name)
{
    for (const ZipEntry& entry : entries)
        if (entry.name == name)
            return entry.bytes;
    ADD_FAILURE() << "no entry " << name;
    return {};
}

} // namespace fenn::test
