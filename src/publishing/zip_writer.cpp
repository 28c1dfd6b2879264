#include "publishing/zip_writer.h"


#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace fenn::publishing {
namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kUtf8NameFlag = 1 << 11;
constexpr std::uint16_t kMadeByUnix = (3 << 8) | 20;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kDeflateWindow = 256 * 1024;
constexpr std::uint64_t kMaxField = std::numeric_limits<std::uint32_t>::max();

void put16(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void put64(std::string& out, std::uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A value for a 32-bit field: the value itself, or all ones when it lives in a ZIP64 record.
std::uint32_t field32(std::uint64_t value)
{
    return static_cast<std::uint32_t>(std::min(value, kMaxField));
}

void patch32(std::string& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// zlib's CRC-32 of `bytes`, continued from `crc`.
std::uint32_t crc32Of(std::uint32_t crc, std::string_view bytes)
{
    return static_cast<std::uint32_t>(
        crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

bool isAscii(std::string_view name)
{
    return std::ranges::all_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::uint16_t flagsOf(std::string_view name)
{
    return isAscii(name) ? 0 : kUtf8NameFlag;
}

std::uint16_t versionNeeded(std::uint16_t method, bool folder, bool zip64 = false)
{
    if (zip64)
        return 45;
    return method == kDeflated || folder ? 20 : 10;
}

} // namespace

ZipWriter::ZipWriter(std::time_t modified, int deflateLevel) : m_deflateLevel(deflateLevel)
{
    std::tm local{};
    localtime_r(&modified, &local);
    if (local.tm_year < 80) { // the format counts from 1980: 1980-01-01 00:00:00
        local = std::tm{};
        local.tm_year = 80;
        local.tm_mday = 1;
    }
    m_dosTime = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                           (local.tm_sec / 2));
    m_dosDate = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                           local.tm_mday);
}

ZipWriter::~ZipWriter()
{
    if (m_streamReady)
        deflateEnd(&m_stream);
}

// Keeps the first message, since later failures may only follow from it.
void ZipWriter::failOnce(std::string message)
{
    if (m_error.empty())
        m_error = std::move(message);
}

void ZipWriter::beginEntry(std::string_view name, std::uint16_t method, bool folder)
{
    m_entries.push_back(Entry{std::string(name), method, 0, 0, 0, m_out.size(), folder});
    put32(m_out, 0x04034b50);
    put16(m_out, versionNeeded(method, folder));
    put16(m_out, flagsOf(name));
    put16(m_out, method);
    put16(m_out, m_dosTime);
    put16(m_out, m_dosDate);
    put32(m_out, 0); // CRC-32, compressed and uncompressed size: set by endEntry
    put32(m_out, 0);
    put32(m_out, 0);
    put16(m_out, static_cast<std::uint16_t>(std::min<std::size_t>(name.size(), 0xFFFF)));
    put16(m_out, 0);
    m_out += name;
    if (name.size() > 0xFFFF)
        failOnce(fmt::format("ZIP entry name too long: {} bytes", name.size()));
}

// Records the entry's sizes and checksum in its local header; its data ends where the output does.
void ZipWriter::endEntry()
{
    Entry& entry = m_entries.back();
    entry.compressedSize = m_out.size() - entry.headerOffset - kLocalHeaderSize - entry.name.size();
    if (entry.method == kStored)
        entry.size = entry.compressedSize;
    // An entry's own sizes sit in its local header, written before its data; no text the store
    // can hold comes near 4 GiB. Offsets beyond 4 GiB go to ZIP64 records at the end.
    if (entry.size >= kMaxField || entry.compressedSize >= kMaxField)
        failOnce(fmt::format("ZIP entry {} is too large: {} bytes", entry.name, entry.size));
    patch32(m_out, entry.headerOffset + 14, entry.crc);
    patch32(m_out, entry.headerOffset + 18, static_cast<std::uint32_t>(entry.compressedSize));
    patch32(m_out, entry.headerOffset + 22, static_cast<std::uint32_t>(entry.size));
}

void ZipWriter::reserve(std::size_t bytes)
{
    m_out.reserve(bytes);
}

void ZipWriter::addFolder(std::string_view name)
{
    beginEntry(name, kStored, true);
    endEntry();
}

void ZipWriter::addStored(std::string_view name, std::string_view bytes)
{
    beginStored(name) += bytes;
    endStored();
}

std::string& ZipWriter::beginStored(std::string_view name)
{
    beginEntry(name, kStored, false);
    return m_out;
}

void ZipWriter::endStored()
{
    Entry& entry = m_entries.back();
    const std::size_t dataStart = entry.headerOffset + kLocalHeaderSize + entry.name.size();
    entry.crc = crc32Of(0, std::string_view(m_out).substr(dataStart));
    endEntry();
}

void ZipWriter::addDeflated(std::string_view name, std::string_view bytes)
{
    beginDeflated(name);
    deflateMore(bytes);
    endDeflated();
}

void ZipWriter::beginDeflated(std::string_view name)
{
    beginEntry(name, kDeflated, false);
    const int status = m_streamReady ? deflateReset(&m_stream)
                                     : deflateInit2(&m_stream, m_deflateLevel, Z_DEFLATED,
                                                    -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (status != Z_OK) {
        failOnce(fmt::format("cannot start compressing {}: zlib error {}", name, status));
        return;
    }
    m_streamReady = true;
    m_deflated.resize(kDeflateWindow);
}

// Runs the compressor over its pending input, moving what it produces to the archive.
void ZipWriter::deflateInto(int flush)
{
    if (!m_streamReady)
        return;
    int status = Z_OK;
    do {
        m_stream.next_out = reinterpret_cast<Bytef*>(m_deflated.data());
        m_stream.avail_out = static_cast<uInt>(m_deflated.size());
        status = deflate(&m_stream, flush);
        if (status == Z_STREAM_ERROR) {
            failOnce("the compressor failed");
            return;
        }
        m_out.append(m_deflated.data(), m_deflated.size() - m_stream.avail_out);
    } while (m_stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void ZipWriter::deflateMore(std::string_view bytes)
{
    Entry& entry = m_entries.back();
    entry.size += bytes.size();
    entry.crc = crc32Of(entry.crc, bytes);
    // zlib counts input in 32-bit units; feed very large pieces in parts.
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), 1u << 30);
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_stream.avail_in = static_cast<uInt>(piece);
        deflateInto(Z_NO_FLUSH);
        bytes.remove_prefix(piece);
    }
}

void ZipWriter::endDeflated()
{
    m_stream.next_in = nullptr;
    m_stream.avail_in = 0;
    deflateInto(Z_FINISH);
    endEntry();
}

Result<std::string> ZipWriter::finish()
{
    const std::uint64_t directoryOffset = m_out.size();
    for (const Entry& entry : m_entries) {
        // A header beyond 4 GiB is found through the ZIP64 extra field of its directory record.
        const bool farOffset = entry.headerOffset >= kMaxField;
        put32(m_out, 0x02014b50);
        put16(m_out, kMadeByUnix);
        put16(m_out, versionNeeded(entry.method, entry.folder, farOffset));
        put16(m_out, flagsOf(entry.name));
        put16(m_out, entry.method);
        put16(m_out, m_dosTime);
        put16(m_out, m_dosDate);
        put32(m_out, entry.crc);
        put32(m_out, static_cast<std::uint32_t>(entry.compressedSize));
        put32(m_out, static_cast<std::uint32_t>(entry.size));
        put16(m_out, static_cast<std::uint16_t>(entry.name.size()));
        put16(m_out, farOffset ? 12 : 0); // extra field
        put16(m_out, 0);                  // comment
        put16(m_out, 0); // disk
        put16(m_out, 0); // internal attributes
        // Unix permissions: folders rwxr-xr-x and marked as directories, files rw-r--r--.
        put32(m_out, entry.folder ? (040755u << 16) | 0x10 : 0100644u << 16);
        put32(m_out, field32(entry.headerOffset));
        m_out += entry.name;
        if (farOffset) {
            put16(m_out, 0x0001); // ZIP64 extended information: the header's offset
            put16(m_out, 8);
            put64(m_out, entry.headerOffset);
        }
    }
    const std::uint64_t directorySize = m_out.size() - directoryOffset;
    const std::uint64_t count = m_entries.size();
    // More entries or bytes than the classic end record can count: the ZIP64 end record and its
    // locator come first, and the classic record's fields say to look there.
    if (count >= 0xFFFF || directoryOffset >= kMaxField || directorySize >= kMaxField) {
        const std::uint64_t zip64End = m_out.size();
        put32(m_out, 0x06064b50);
        put64(m_out, 44); // the size of the rest of this record
        put16(m_out, static_cast<std::uint16_t>((kMadeByUnix & 0xFF00) | 45));
        put16(m_out, 45);
        put32(m_out, 0); // this disk
        put32(m_out, 0); // the disk the directory starts on
        put64(m_out, count);
        put64(m_out, count);
        put64(m_out, directorySize);
        put64(m_out, directoryOffset);
        put32(m_out, 0x07064b50);
        put32(m_out, 0);
        put64(m_out, zip64End);
        put32(m_out, 1); // disks in all
    }
    const auto count16 = static_cast<std::uint16_t>(std::min<std::uint64_t>(count, 0xFFFF));
    put32(m_out, 0x06054b50);
    put16(m_out, 0);
    put16(m_out, 0);
    put16(m_out, count16);
    put16(m_out, count16);
    put32(m_out, field32(directorySize));
    put32(m_out, field32(directoryOffset));
    put16(m_out, 0); // no comment
    if (!m_error.empty())
        return fail(m_error);
    m_entries.clear();
    return std::move(m_out);
}

} // namespace fenn::publishing
