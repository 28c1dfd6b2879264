#include "zip_reader.h"

#include <algorithm>
#include <zip.h>

namespace fenn::publishing {

namespace {

// The kind of libzip's error `code` for an archive being read.
Error zipError(int code, std::string message)
{
    Error error{.message = std::move(message)};
    switch (code) {
    case ZIP_ER_NOZIP:
        error.kind = ErrorKind::Unsupported;
        error.format = FileFormat::Zip;
        break;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        error.kind = ErrorKind::Damaged;
        error.format = FileFormat::Zip;
        break;
    // Archives of a kind this build does not read: spanned, encrypted, oddly compressed.
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        error.kind = ErrorKind::Unsupported;
        break;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        error.kind = ErrorKind::CannotRead;
        break;
    case ZIP_ER_CANCELLED:
        error.kind = ErrorKind::Cancelled;
        break;
    default:
        break;
    }
    return error;
}

Error zipErrorOf(zip_error_t* error)
{
    Error described = zipError(zip_error_code_zip(error), zip_error_strerror(error));
    zip_error_fini(error);
    return described;
}

// A failure to read the entry `name` of an archive of `kind` ("EPUB"), for `reason`.
Error unreadable(const std::string& name, std::string_view kind, Error reason)
{
    reason.message = "cannot read '" + name + "' in " + std::string(kind) + ": " + reason.message;
    return reason;
}

// An entry whose data disagrees with the archive's directory.
Error damagedEntry(std::string message)
{
    return Error{
        .kind = ErrorKind::Damaged, .message = std::move(message), .format = FileFormat::Zip};
}

std::string sizeText(std::uint64_t bytes)
{
    constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
    return bytes % mebibyte == 0 ? std::to_string(bytes / mebibyte) + " MiB"
                                 : std::to_string(bytes) + " bytes";
}

struct FileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

void ZipReader::Closer::operator()(zip* archive) const
{
    zip_discard(archive);
}

Result<ZipReader> ZipReader::open(std::string_view archive, std::uint64_t limit,
                                  std::string_view kind)
{
    zip_error_t error;
    zip_error_init(&error);
    // The source neither copies nor frees the bytes; the caller keeps them alive.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source)
        return fail(zipErrorOf(&error));
    zip_t* opened = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!opened) {
        zip_source_free(source);
        return fail(zipErrorOf(&error));
    }
    zip_error_fini(&error);
    return ZipReader(opened, limit, kind);
}

std::vector<std::string> ZipReader::names() const
{
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index)
        if (const char* name = zip_get_name(m_archive.get(), static_cast<zip_uint64_t>(index), 0))
            names.emplace_back(name);
    return names;
}

Result<std::optional<std::string>> ZipReader::read(const std::string& name, std::uint64_t maxBytes)
{
    zip_t* archive = m_archive.get();
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0)
        return std::nullopt;
    const auto entry = static_cast<zip_uint64_t>(index);
    const auto archiveError = [archive] {
        zip_error_t* error = zip_get_error(archive);
        return zipError(zip_error_code_zip(error), zip_error_strerror(error));
    };

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, entry, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return fail(unreadable(name, m_kind, archiveError()));
    // Sizes come from the archive's directory and are checked against the data below, so the
    // refusal happens before anything of that size is allocated.
    if (const std::uint64_t limit = std::min(m_limit, maxBytes); stat.size > limit)
        return fail(ErrorKind::TooLarge,
                    "'" + name + "' in " + m_kind + " unzips to more than " + sizeText(limit));
    if (stat.size > m_limit - m_unzipped)
        return fail(ErrorKind::TooLarge, m_kind + " entries unzip to more than " +
                                             sizeText(m_limit) + " together (at '" + name + "')");

    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, entry, 0));
    if (!file)
        return fail(unreadable(name, m_kind, archiveError()));
    // The buffer grows with the data actually unzipped: a recorded size is trusted for the
    // reservation only as far as the compressed data could reach (deflate gives at most 1032
    // bytes per byte), so a header that lies costs no memory.
    std::string bytes;
    const std::uint64_t reachable =
        (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size * 1032 + 4096 : std::uint64_t{1} << 20;
    bytes.reserve(static_cast<std::size_t>(std::min(stat.size, reachable)));
    char chunk[1 << 16];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            zip_error_t* error = zip_file_get_error(file.get());
            return fail(unreadable(name, m_kind,
                                   zipError(zip_error_code_zip(error), zip_error_strerror(error))));
        }
        if (got == 0)
            break; // the end, where the checksum has been verified
        if (static_cast<std::uint64_t>(got) > stat.size - bytes.size())
            return fail(unreadable(name, m_kind,
                                   damagedEntry("the entry is longer than its recorded size")));
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (bytes.size() != stat.size)
        return fail(
            unreadable(name, m_kind, damagedEntry("the entry is shorter than its recorded size")));
    m_unzipped += stat.size;
    return bytes;
}

} // namespace fenn::publishing
