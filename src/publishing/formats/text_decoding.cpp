#include "text_decoding.h"

#include "host/utf8.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace fenn::publishing {

std::string decodedText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return host::validUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"))
        return decodedWith(QStringDecoder(QStringConverter::Utf16LE), bytes.substr(2));
    if (bytes.starts_with("\xFE\xFF"))
        return decodedWith(QStringDecoder(QStringConverter::Utf16BE), bytes.substr(2));
    if (!host::utf8Error(bytes))
        return std::string(bytes);
    // Qt's own codecs lack Windows-1252 without ICU; Latin-1 differs from it only in the
    // printable characters at 0x80 to 0x9F (curly quotes, dashes), which it reads as controls.
    QStringDecoder windows1252("windows-1252");
    if (windows1252.isValid())
        return decodedWith(std::move(windows1252), bytes);
    return decodedWith(QStringDecoder(QStringConverter::Latin1), bytes);
}

std::string decodedWith(QStringDecoder decoder, std::string_view bytes)
{
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return text.toStdString();
}

} // namespace fenn::publishing
