/*
 * Collects entries in a libzip archive whose output goes to a memory buffer, then reads that
 * buffer back as a string. The add calls only register entries; the compressing and writing happen
 * when `finish` closes the archive, so the entry bytes are kept in `m_contents` until then. The
 * add calls return nothing: the first failure is remembered in `m_error`, and `finish` reports it
 * instead of an archive.
 */
#include "publishing/formats/zip_writer.h"

#include <fmt/format.h>
#include <zip.h>

namespace fenn::publishing {

void ZipWriter::Discard::operator()(zip* archive) const
{
    zip_discard(archive);
}

void ZipWriter::Free::operator()(zip_source* source) const
{
    zip_source_free(source);
}

ZipWriter::ZipWriter(std::time_t modified, int deflateLevel)
    : m_modified(modified), m_deflateLevel(deflateLevel)
{
    zip_error_t error;
    zip_error_init(&error);
    m_target.reset(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (m_target) {
        // Two references are needed because closing or discarding the archive drops one, and
        // `finish` still has to read the buffer through `m_target`.
        zip_source_keep(m_target.get()); // the archive's own reference goes with it at finish
        m_archive.reset(zip_open_from_source(m_target.get(), ZIP_TRUNCATE, &error));
        if (!m_archive)
            zip_source_free(m_target.get()); // drops the reference the archive did not take
    }
    if (!m_archive)
        failOnce(zip_error_strerror(&error));
    zip_error_fini(&error);
}

// Members are destroyed in reverse order of declaration, so an unfinished archive is discarded
// before the contents and the target it refers to.
ZipWriter::~ZipWriter() = default;

void ZipWriter::failOnce(std::string message)
{
    // Later errors are often consequences of the first, so they do not replace it.
    if (m_error.empty())
        m_error = std::move(message);
}

void ZipWriter::addFolder(std::string_view name)
{
    if (!m_archive)
        return;
    const zip_int64_t index =
        zip_dir_add(m_archive.get(), std::string(name).c_str(), ZIP_FL_ENC_UTF_8);
    if (index < 0 ||
        zip_file_set_mtime(m_archive.get(), static_cast<zip_uint64_t>(index), m_modified, 0) < 0)
        failOnce(zip_strerror(m_archive.get()));
}

void ZipWriter::addStored(std::string_view name, std::string bytes)
{
    addFile(name, std::move(bytes), false);
}

void ZipWriter::addDeflated(std::string_view name, std::string bytes)
{
    addFile(name, std::move(bytes), true);
}

void ZipWriter::addFile(std::string_view name, std::string bytes, bool deflated)
{
    if (!m_archive)
        return;
    // The format records a name's length in 16 bits; libzip would only fail at the end.
    if (name.size() > 0xFFFF) {
        failOnce(fmt::format("ZIP entry name too long: {} bytes", name.size()));
        return;
    }
    // The deque keeps earlier strings in place as it grows. In a vector, short strings would move
    // with their inline buffers and leave libzip with dangling pointers.
    const std::string& content = m_contents.emplace_back(std::move(bytes));
    zip_source_t* source = zip_source_buffer(m_archive.get(), content.data(), content.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(m_archive.get(), std::string(name).c_str(), source, ZIP_FL_ENC_UTF_8)
               : -1;
    if (index < 0) {
        // A successful `zip_file_add` takes over the source; after a failure it is still ours to
        // free.
        zip_source_free(source);
        failOnce(zip_strerror(m_archive.get()));
        return;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(m_archive.get(), at, deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 deflated ? static_cast<zip_uint32_t>(m_deflateLevel) : 0) < 0 ||
        zip_file_set_mtime(m_archive.get(), at, m_modified, 0) < 0)
        failOnce(zip_strerror(m_archive.get()));
}

Result<std::string> ZipWriter::finish()
{
    // Also covers a constructor that failed, so `m_archive` is not null below.
    if (!m_error.empty())
        return fail(m_error);
    if (zip_close(m_archive.get()) < 0)
        return fail(zip_strerror(m_archive.get()));
    // A successful `zip_close` has freed the archive, so the deleter must not run on it. After a
    // failed close it stays owned and is discarded later.
    m_archive.release(); // closed, and freed with it
    m_contents.clear();
    zip_source_t* target = m_target.get();
    zip_stat_t stat;
    if (zip_source_open(target) < 0)
        return fail(zip_error_strerror(zip_source_error(target)));
    std::string bytes;
    if (zip_source_stat(target, &stat) == 0) {
        bytes.resize(stat.size);
        if (zip_source_read(target, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            bytes.clear();
    }
    // Copied before the source is closed, while the error still describes the read.
    const std::string why = zip_error_strerror(zip_source_error(target));
    zip_source_close(target);
    // Even a ZIP without entries has an end record, so no bytes means the read failed.
    if (bytes.empty())
        return fail("cannot read the archive back: " + why);
    return bytes;
}

} // namespace fenn::publishing
