#include "text_decoding.h"

#include "host/utf8.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <tuple>

namespace fenn::publishing {

namespace {

// The encoding of UTF-32 or UTF-16 text without a byte order mark, told by its NULs in the
// first 64 KiB.
std::optional<QStringConverter::Encoding> unmarkedUnicode(std::string_view bytes)
{
    const std::string_view sample = bytes.substr(0, std::min<std::size_t>(bytes.size(), 65536));
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(sample[at]); };
    if (sample.size() >= 8 && sample.size() % 4 == 0 && bytes.size() % 4 == 0) {
        const std::size_t units = sample.size() / 4;
        // Code points go up to U+10FFFF: the top byte is zero, the next at most 0x10, and in
        // most text (all of it below U+10000) zero too.
        for (const auto& [encoding, top, next] : {std::tuple{QStringConverter::Utf32LE, 3, 2},
                                                  std::tuple{QStringConverter::Utf32BE, 0, 1}}) {
            std::size_t zeros = 0;
            bool valid = true;
            for (std::size_t unit = 0; unit < units && valid; ++unit) {
                valid = byte(unit * 4 + std::size_t(top)) == 0 &&
                        byte(unit * 4 + std::size_t(next)) <= 0x10;
                zeros += byte(unit * 4 + std::size_t(next)) == 0 ? 1 : 0;
            }
            if (valid && zeros * 2 >= units)
                return encoding;
        }
    }
    if (sample.size() >= 4 && sample.size() % 2 == 0) {
        // Latin letters, digits and punctuation have a zero high byte; text whose every other
        // byte is mostly zero, and whose others are not, is UTF-16 of that byte order.
        std::size_t even = 0, odd = 0;
        for (std::size_t at = 0; at < sample.size(); ++at)
            (at % 2 == 0 ? even : odd) += byte(at) == 0 ? 1 : 0;
        const std::size_t pairs = sample.size() / 2;
        if (odd * 10 >= pairs * 3 && even * 20 <= pairs)
            return QStringConverter::Utf16LE;
        if (even * 10 >= pairs * 3 && odd * 20 <= pairs)
            return QStringConverter::Utf16BE;
    }
    return std::nullopt;
}

} // namespace

std::string decodedText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return host::validUtf8(bytes.substr(3));
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)))
        return decodedWith(QStringDecoder(QStringConverter::Utf32LE), bytes.substr(4));
    if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return decodedWith(QStringDecoder(QStringConverter::Utf32BE), bytes.substr(4));
    if (bytes.starts_with("\xFF\xFE"))
        return decodedWith(QStringDecoder(QStringConverter::Utf16LE), bytes.substr(2));
    if (bytes.starts_with("\xFE\xFF"))
        return decodedWith(QStringDecoder(QStringConverter::Utf16BE), bytes.substr(2));
    if (const auto unicode = unmarkedUnicode(bytes))
        return decodedWith(QStringDecoder(*unicode), bytes);
    if (!host::utf8Error(bytes))
        return std::string(bytes);
    // Qt's own codecs lack Windows-1252 without ICU; Latin-1 differs from it only in the
    // printable characters at 0x80 to 0x9F (curly quotes, dashes), which it reads as controls.
    QStringDecoder windows1252("windows-1252");
    if (windows1252.isValid())
        return decodedWith(std::move(windows1252), bytes);
    return decodedWith(QStringDecoder(QStringConverter::Latin1), bytes);
}

bool looksLikeText(std::string_view text)
{
    std::size_t characters = 0, controls = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if ((c & 0xC0) == 0x80)
            continue;
        ++characters;
        const bool asciiControl =
            (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') ||
            c == 0x7F;
        // U+0080 to U+009F, and U+FFFD in place of bytes that were no text.
        const bool otherControl = (c == 0xC2 && at + 1 < text.size() &&
                                   static_cast<unsigned char>(text[at + 1]) < 0xA0) ||
                                  text.substr(at).starts_with("\xEF\xBF\xBD");
        controls += asciiControl || otherControl ? 1 : 0;
    }
    return controls * 100 <= characters;
}

std::string decodedWith(QStringDecoder decoder, std::string_view bytes)
{
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return text.toStdString();
}

} // namespace fenn::publishing
