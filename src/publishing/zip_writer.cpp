#include "publishing/zip_writer.h"

#include <fmt/format.h>
#include <memory>
#include <zip.h>

namespace fenn::publishing {
namespace {

std::string zipErrorText(zip_error_t* error)
{
    return fmt::format("cannot write the ZIP archive: {}", zip_error_strerror(error));
}

struct SourceRelease
{
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceRelease>;

// Reads the whole content of a buffer source the archive was written to.
Result<std::string> readSource(zip_source_t* source)
{
    if (zip_source_open(source) < 0)
        return fail(zipErrorText(zip_source_error(source)));
    std::string bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        bytes.resize(stat.size);
    const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    if (read < 0 || static_cast<std::size_t>(read) != bytes.size())
        return fail(zipErrorText(zip_source_error(source)));
    return bytes;
}

} // namespace

ZipWriter::ZipWriter(std::time_t modified, int deflateLevel)
    : m_modified(modified), m_deflateLevel(deflateLevel)
{
}

void ZipWriter::addFolder(std::string name)
{
    m_entries.push_back({std::move(name), {}, ZipMethod::Stored, true});
}

void ZipWriter::addFile(std::string name, std::string bytes, ZipMethod method)
{
    m_entries.push_back({std::move(name), std::move(bytes), method, false});
}

Result<std::string> ZipWriter::finish()
{
    zip_error_t error;
    zip_error_init(&error);
    SourceHandle output(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!output)
        return fail(zipErrorText(&error));
    zip_t* archive = zip_open_from_source(output.get(), ZIP_TRUNCATE, &error);
    if (!archive)
        return fail(zipErrorText(&error));
    zip_source_keep(output.get()); // the archive releases its reference on close

    const auto abandon = [&] {
        std::string message = zipErrorText(zip_get_error(archive));
        zip_discard(archive);
        return fail(std::move(message));
    };
    for (const Entry& entry : m_entries) {
        zip_int64_t index = -1;
        if (entry.folder) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* data =
                zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
            if (!data)
                return abandon();
            index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
            if (index < 0)
                zip_source_free(data);
        }
        if (index < 0)
            return abandon();
        const bool deflate = entry.method == ZipMethod::Deflated;
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                     deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     deflate ? static_cast<zip_uint32_t>(m_deflateLevel) : 0) < 0 ||
            zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), m_modified, 0) < 0)
            return abandon();
    }
    if (zip_close(archive) < 0)
        return abandon();
    m_entries.clear();
    return readSource(output.get());
}

} // namespace fenn::publishing
